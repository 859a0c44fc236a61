// SPDX-License-Identifier: MIT
#include "imaging/GifImage.h"

#include "imaging/AppError.h"
#include "imaging/DecodeBudget.h"
#include "imaging/GifQuantizer.h"

#include <QPainter>
#include <algorithm>
#include <cstring>
#include <gif_lib.h>
#include <optional>
#include <utility>

namespace {

// GIF stores sizes and positions as 16-bit unsigned fields, so 65535 is the largest side.
constexpr int MaxGifSide = 65535; // sizes and positions are 16-bit fields

AppError GifError(const QString& what) {
    return AppError(QStringLiteral("Invalid GIF file: %1").arg(what));
}

QString LibraryMessage(int code) {
    // giflib may give no text for an unknown code; the number is shown instead.
    const char* text = GifErrorString(code);
    return text ? QString::fromLatin1(text) : QStringLiteral("error %1").arg(code);
}

// The file rows of a frame in the order they are stored: top to bottom, or the four passes
// of an interlaced frame (every 8th row from 0, every 8th from 4, every 4th from 2, every
// 2nd from 1).
std::vector<int> StoredRowOrder(int height, bool interlaced) {
    std::vector<int> order;
    order.reserve(size_t(height));
    if (!interlaced) {
        for (int y = 0; y < height; ++y)
            order.push_back(y);
        return order;
    }
    // For an interlaced frame of height 10 the order is 0, 8, 4, 2, 6, 1, 3, 5, 7, 9.
    constexpr int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = start[pass]; y < height; y += step[pass])
            order.push_back(y);
    return order;
}

QList<QRgb> ToPalette(const ColorMapObject* map) {
    QList<QRgb> palette;
    // A missing table gives an empty palette. For a frame this means it uses the global table.
    if (map && map->Colors)
        for (int i = 0; i < map->ColorCount; ++i)
            palette.append(qRgb(map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue));
    return palette;
}

// Colours for frames of a file that has no colour table at all.
QList<QRgb> GreyPalette() {
    QList<QRgb> palette;
    for (int i = 0; i < 256; ++i)
        palette.append(qRgb(i, i, i));
    return palette;
}

// ---- Reading ----

struct TMemoryReader {
    // A reference to the caller's bytes, which must outlive the reader.
    const QByteArray& data;
    qsizetype pos = 0;
    bool AtEnd() const { return pos >= data.size(); }
};

int ReadFromMemory(GifFileType* gif, GifByteType* out, int count) {
    auto* reader = static_cast<TMemoryReader*>(gif->UserData);
    // The count is clamped to what is left, so a read near the end returns fewer bytes and never
    // reads past the data. giflib then sees a short read and reports an error.
    const qsizetype n = std::clamp<qsizetype>(count, 0, reader->data.size() - reader->pos);
    std::memcpy(out, reader->data.constData() + reader->pos, size_t(n));
    reader->pos += n;
    return int(n);
}

struct TDecoderCloser {
    void operator()(GifFileType* gif) const {
        // The close result is dropped, since a deleter must not throw.
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};
using TDecoderPtr = std::unique_ptr<GifFileType, TDecoderCloser>;

// Reads every record of the file. With a non-empty `reduceInto` the result holds only the
// first frame, sampled (as the plain stretch does) onto a logical screen fitted into that
// box: every frame is still decoded, so damage anywhere is reported as by a full read, but
// rows pass through one row buffer and only the sampled pixels are kept.
class TGifReader {
public:
    explicit TGifReader(const QByteArray& data, QSize reduceInto = QSize())
        : reader_{data}, reduceInto_(reduceInto) {}

    // The logical screen as the file declares it, after Read.
    QSize DeclaredScreen() const { return declaredScreen_; }

    TGifAnimation Read() {
        int error = 0;
        // reader_ is passed as giflib's user data, and ReadFromMemory pulls bytes from it on each
        // request.
        gif_.reset(DGifOpen(&reader_, ReadFromMemory, &error));
        if (!gif_)
            throw Failure(error, QStringLiteral("in the header"));
        anim_.screen = QSize(gif_->SWidth, gif_->SHeight);
        // A zero screen is allowed at this point; the first frame's extent replaces it in
        // ReadFrame.
        if (!anim_.screen.isEmpty())
            CheckImageDimensions(anim_.screen.width(), anim_.screen.height(),
                                 QStringLiteral("GIF logical screen"));
        anim_.globalPalette = ToPalette(gif_->SColorMap);
        anim_.backgroundIndex = gif_->SBackGroundColor;

        for (;;) {
            GifRecordType type = UNDEFINED_RECORD_TYPE;
            if (DGifGetRecordType(gif_.get(), &type) == GIF_ERROR) {
                // A file that stops cleanly after a complete frame only lacks its trailer.
                if (!anim_.frames.empty() && reader_.AtEnd())
                    break;
                throw Failure(gif_->Error, QStringLiteral("between records"));
            }
            if (type == TERMINATE_RECORD_TYPE)
                break;
            if (type == IMAGE_DESC_RECORD_TYPE)
                ReadFrame();
            else if (type == EXTENSION_RECORD_TYPE)
                ReadExtension();
            else
                throw GifError(QStringLiteral("unknown record type"));
        }
        if (anim_.frames.empty())
            throw GifError(QStringLiteral("the file holds no image"));
        // The file's screen is saved before a reduced read replaces it with the sampled size.
        declaredScreen_ = anim_.screen;
        if (grid_) {
            // In a reduced read every frame was decoded, but only the sampled first frame is kept.
            anim_.frames.resize(1);
            anim_.screen = grid_->Out();
        }
        return std::move(anim_);
    }

private:
    AppError Failure(int code, const QString& where) const {
        // When every byte has been consumed, truncation is a clearer report than giflib's code.
        if (reader_.AtEnd())
            return GifError(QStringLiteral("the file is truncated (%1)").arg(where));
        return GifError(QStringLiteral("%1 (%2)").arg(LibraryMessage(code), where));
    }

    // The frame being read is not yet stored, so the first frame is named "frame 1".
    QString FrameName() const { return QStringLiteral("frame %1").arg(anim_.frames.size() + 1); }

    void ReadExtension() {
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(gif_.get(), &code, &block) == GIF_ERROR)
            throw Failure(gif_->Error, QStringLiteral("in an extension block"));
        bool loopBlock = false;
        // A graphics control block has a 4-byte payload. Its settings wait in pending_ for the
        // next image.
        if (block && code == GRAPHICS_EXT_FUNC_CODE && block[0] == 4) {
            GraphicsControlBlock control{};
            if (DGifExtensionToGCB(4, block + 1, &control) == GIF_OK) {
                pending_ = control;
                hasPending_ = true;
            }
        } else if (block && code == APPLICATION_EXT_FUNC_CODE && block[0] == 11) {
            // Both application names carry the same loop sub-block.
            loopBlock = std::memcmp(block + 1, "NETSCAPE2.0", 11) == 0 ||
                        std::memcmp(block + 1, "ANIMEXTS1.0", 11) == 0;
        }
        // Every extension is a chain of sub-blocks ending in an empty one.
        while (block) {
            if (DGifGetExtensionNext(gif_.get(), &block) == GIF_ERROR)
                throw Failure(gif_->Error, QStringLiteral("in an extension block"));
            // The loop sub-block is length 3 or more, id 1, then a little-endian count: 0A 00
            // gives 10. Only the first such sub-block counts.
            if (loopBlock && block && block[0] >= 3 && block[1] == 1) {
                anim_.loopCount = block[2] | (block[3] << 8);
                loopBlock = false;
            }
        }
    }

    void ReadFrame() {
        if (DGifGetImageDesc(gif_.get()) == GIF_ERROR)
            throw Failure(gif_->Error, QStringLiteral("in ") + FrameName());
        // The frame count is checked before any of this frame's pixels are read.
        if (anim_.frames.size() >= size_t(TGIFImage::MaxFrames))
            throw GifError(QStringLiteral("more than %1 frames").arg(TGIFImage::MaxFrames));
        const GifImageDesc& desc = gif_->Image;
        if (desc.Width <= 0 || desc.Height <= 0)
            throw GifError(QStringLiteral("%1 is empty").arg(FrameName()));
        CheckImageDimensions(desc.Width, desc.Height, QStringLiteral("GIF frame"));
        const QRect declared(desc.Left, desc.Top, desc.Width, desc.Height);
        if (anim_.screen.isEmpty()) {
            // Some writers leave the screen size out; the first frame's extent stands in.
            anim_.screen = QSize(qMin(declared.right() + 1, MaxGifSide),
                                 qMin(declared.bottom() + 1, MaxGifSide));
            CheckImageDimensions(anim_.screen.width(), anim_.screen.height(),
                                 QStringLiteral("GIF logical screen"));
        }
        const qint64 screenPixels = qint64(anim_.screen.width()) * anim_.screen.height();
        // The limit covers a full screen for every frame so far. Frame n is refused once n x
        // screen pixels exceeds MaxAnimationPixels, before its pixels are read.
        if (qint64(anim_.frames.size() + 1) * screenPixels > TGIFImage::MaxAnimationPixels)
            throw GifError(QStringLiteral("%1 frames of %2 x %3 pixels exceed the limit of %4 "
                                          "megapixels for an animation")
                               .arg(anim_.frames.size() + 1)
                               .arg(anim_.screen.width())
                               .arg(anim_.screen.height())
                               .arg(TGIFImage::MaxAnimationPixels / 1'000'000));

        TGifFrame frame;
        frame.interlaced = desc.Interlace;
        frame.palette = ToPalette(desc.ColorMap);
        // The grey table is used only when neither the frame nor the file has a colour table.
        if (frame.palette.isEmpty() && anim_.globalPalette.isEmpty())
            frame.palette = GreyPalette();
        // A control block applies only to the next image, so it is cleared after use. Frames
        // without one keep TGifFrame's defaults.
        if (hasPending_) {
            frame.delayCs = pending_.DelayTime;
            frame.disposal = pending_.DisposalMode;
            frame.transparentIndex = pending_.TransparentColor;
            hasPending_ = false;
        }
        // Parts outside the logical screen are never shown: keep only the visible part.
        frame.rect = declared & QRect(QPoint(0, 0), anim_.screen);
        // There are three paths: a full read, the sampled first frame of a reduced read, or a
        // later frame of a reduced read, which is only decoded past.
        if (reduceInto_.isEmpty()) {
            ReadPixels(declared, frame);
        } else if (anim_.frames.empty()) {
            grid_.emplace(anim_.screen, ReducedSize(anim_.screen, reduceInto_));
            ReadSampledPixels(declared, frame);
        } else {
            SkipPixels(declared);
            // These placeholder frames are cut off by the resize in Read.
            frame.rect = QRect(); // dropped after reading
        }
        anim_.frames.push_back(std::move(frame));
    }

    // Decodes every row (the whole frame has to be read to reach the next record) and keeps
    // the visible part. Rows are collected as they are decoded, so memory follows the data
    // actually present rather than the declared size.
    void ReadPixels(const QRect& declared, TGifFrame& frame) {
        const QRect& visible = frame.rect;
        std::vector<GifPixelType> row = RowBuffer(declared.width());
        // The visible part's bytes are noted before decoding, at one byte an index.
        NoteDecoderAllocation(qint64(visible.width()) * visible.height());
        std::vector<int> keptRows;
        for (int fileRow : StoredRowOrder(declared.height(), frame.interlaced)) {
            ReadRow(row);
            const int y = declared.top() + fileRow;
            // Rows above or below the screen are decoded and then dropped.
            if (visible.isEmpty() || y < visible.top() || y > visible.bottom())
                continue;
            frame.indices.append(reinterpret_cast<const char*>(row.data()) +
                                     (visible.left() - declared.left()),
                                 visible.width());
            // The screen row of each kept row is recorded in stored order, for the interlace
            // reordering below.
            keptRows.push_back(y - visible.top());
        }
        if (!frame.interlaced)
            return;
        // Interlaced rows were appended in pass order. Each block is copied to its screen row: the
        // second row appended from height 10 goes to row 8.
        QByteArray ordered(frame.indices.size(), Qt::Uninitialized);
        for (size_t i = 0; i < keptRows.size(); ++i)
            std::memcpy(ordered.data() + qsizetype(keptRows[i]) * visible.width(),
                        frame.indices.constData() + qsizetype(i) * visible.width(),
                        size_t(visible.width()));
        frame.indices = ordered;
    }

    std::vector<GifPixelType> RowBuffer(int width) const {
        // The row buffer counts towards the decode budget as well.
        NoteDecoderAllocation(width);
        return std::vector<GifPixelType>(size_t(width));
    }

    void ReadRow(std::vector<GifPixelType>& row) {
        // DGifGetLine decodes the next stored row. Row placement is left to the caller.
        if (DGifGetLine(gif_.get(), row.data(), int(row.size())) == GIF_ERROR)
            throw Failure(gif_->Error, QStringLiteral("in ") + FrameName());
    }

    // Every row must be decoded to reach the next record, even though nothing is kept.
    void SkipPixels(const QRect& declared) {
        std::vector<GifPixelType> row = RowBuffer(declared.width());
        for (int y = 0; y < declared.height(); ++y)
            ReadRow(row);
    }

    // The first frame of a reduced read: its rectangle becomes the range of output pixels whose
    // source pixels it covers, and only those pixels are kept, whatever order the rows come in.
    void ReadSampledPixels(const QRect& declared, TGifFrame& frame) {
        const TSampleGrid& grid = *grid_;
        const QRect& visible = frame.rect;
        QRect out;
        if (!visible.isEmpty()) {
            // Each side is moved inwards until its output pixel samples inside the visible
            // rectangle. For a 400-wide screen sampled to 100 with visible columns 100 to 199,
            // SourceColumn(o) is 4o + 2, so the output columns are 25 (source 102) to 49 (source
            // 198).
            int left = 0, top = 0, right = grid.Out().width() - 1, bottom = grid.Out().height() - 1;
            while (left <= right && grid.SourceColumn(left) < visible.left())
                ++left;
            while (right >= left && grid.SourceColumn(right) > visible.right())
                --right;
            while (top <= bottom && grid.SourceRow(top) < visible.top())
                ++top;
            while (bottom >= top && grid.SourceRow(bottom) > visible.bottom())
                --bottom;
            out = QRect(QPoint(left, top), QPoint(right, bottom));
        }
        NoteDecoderAllocation(qint64(out.width()) * out.height());
        QByteArray indices(qsizetype(out.width()) * out.height(), '\0');
        std::vector<GifPixelType> row = RowBuffer(declared.width());
        for (int fileRow : StoredRowOrder(declared.height(), frame.interlaced)) {
            ReadRow(row);
            // OutRow gives -1 for a row that no output row samples; that row falls outside out and
            // is skipped.
            const int oy = grid.OutRow(declared.top() + fileRow);
            if (out.isEmpty() || oy < out.top() || oy > out.bottom())
                continue;
            char* target = indices.data() + qsizetype(oy - out.top()) * out.width();
            for (int ox = out.left(); ox <= out.right(); ++ox)
                target[ox - out.left()] =
                    char(row[size_t(grid.SourceColumn(ox) - declared.left())]);
        }
        frame.rect = out;
        frame.indices = std::move(indices);
        // The sampled rows are already written at their screen positions.
        frame.interlaced = false; // the rows are in place now
    }

    TMemoryReader reader_;
    QSize reduceInto_;
    // Built for the first frame of a reduced read. Read takes its presence to mean the result is
    // reduced.
    std::optional<TSampleGrid> grid_;
    QSize declaredScreen_;
    TDecoderPtr gif_;
    TGifAnimation anim_;
    // The last graphics control block read, used by the next frame only while hasPending_ is set.
    GraphicsControlBlock pending_{};
    bool hasPending_ = false;
};

// ---- Writing ----

int WriteToMemory(GifFileType* gif, const GifByteType* data, int count) {
    // Everything giflib hands over is appended to the output, so the full count is always reported
    // as written.
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), count);
    return count;
}

struct TMapFreer {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};
using TMapPtr = std::unique_ptr<ColorMapObject, TMapFreer>;

// A colour table for the encoder, padded to a power of two entries as GIF requires.
TMapPtr MakeColorMap(const QList<QRgb>& palette) {
    if (palette.isEmpty())
        return nullptr;
    // 5 colours give 8 entries and 1 colour gives 2. The padding entries are black.
    int size = 2;
    while (size < palette.size())
        size *= 2;
    std::vector<GifColorType> colours(size_t(size), GifColorType{0, 0, 0});
    for (int i = 0; i < palette.size(); ++i)
        colours[size_t(i)] = {GifByteType(qRed(palette[i])), GifByteType(qGreen(palette[i])),
                              GifByteType(qBlue(palette[i]))};
    TMapPtr map(GifMakeMapObject(size, colours.data()));
    if (!map)
        throw AppError(QStringLiteral("Cannot write the GIF image: out of memory"));
    return map;
}

class TGifWriter {
public:
    QByteArray Write(const TGifAnimation& anim) {
        int error = 0;
        gif_ = EGifOpen(&out_, WriteToMemory, &error);
        if (!gif_)
            throw Failure(error);
        // true selects GIF89, which the control and application extensions need.
        EGifSetGifVersion(gif_, true);
        const TMapPtr global = MakeColorMap(anim.globalPalette);
        if (EGifPutScreenDesc(gif_, anim.screen.width(), anim.screen.height(),
                              global ? global->BitsPerPixel : 8, anim.backgroundIndex,
                              global.get()) == GIF_ERROR)
            throw Failure(gif_->Error);
        // A negative loop count writes no loop extension.
        if (anim.loopCount >= 0)
            PutLoopCount(anim.loopCount);
        for (const TGifFrame& frame : anim.frames)
            PutFrame(frame);
        // gif_ is cleared before closing, so the destructor never closes the same handle again,
        // whatever the close returns.
        GifFileType* gif = std::exchange(gif_, nullptr);
        if (EGifCloseFile(gif, &error) == GIF_ERROR)
            throw Failure(error);
        return out_;
    }

    // This runs only when an exception left the encoder open; the result is ignored.
    ~TGifWriter() {
        if (gif_) {
            int error = 0;
            EGifCloseFile(gif_, &error);
        }
    }

private:
    static AppError Failure(int code) {
        return AppError(QStringLiteral("Cannot write the GIF image: %1").arg(LibraryMessage(code)));
    }

    void PutLoopCount(int loopCount) {
        // The NETSCAPE sub-block is id 1 and then the count low byte first: 300 is written as 1,
        // 0x2C, 0x01.
        const GifByteType loop[3] = {1, GifByteType(loopCount & 0xFF),
                                     GifByteType((loopCount >> 8) & 0xFF)};
        if (EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
            EGifPutExtensionBlock(gif_, 11, "NETSCAPE2.0") == GIF_ERROR ||
            EGifPutExtensionBlock(gif_, 3, loop) == GIF_ERROR ||
            EGifPutExtensionTrailer(gif_) == GIF_ERROR)
            throw Failure(gif_->Error);
    }

    void PutFrame(const TGifFrame& stored) {
        TGifFrame frame = stored;
        // An empty rectangle comes from reading a frame that lay wholly off the screen.
        if (frame.rect.isEmpty()) {
            // A frame that lay wholly outside the screen still takes its time: write it as
            // one transparent pixel that changes nothing.
            frame.transparentIndex = frame.transparentIndex >= 0 ? frame.transparentIndex : 0;
            frame.rect = QRect(0, 0, 1, 1);
            frame.indices = QByteArray(1, char(frame.transparentIndex));
            frame.disposal = GifDisposeKeep;
        }
        GraphicsControlBlock control{};
        control.DisposalMode = frame.disposal;
        control.UserInputFlag = false;
        control.DelayTime = frame.delayCs;
        control.TransparentColor = frame.transparentIndex;
        GifByteType extension[4];
        // The control block is packed into the 4-byte extension, and its length is returned for
        // the write.
        const size_t length = EGifGCBToExtension(&control, extension);
        if (EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, int(length), extension) == GIF_ERROR)
            throw Failure(gif_->Error);

        const TMapPtr local = MakeColorMap(frame.palette);
        if (!local && gif_->Image.ColorMap) {
            // The encoder drops its copy of the previous frame's local palette without freeing
            // it when the next frame has none.
            GifFreeMapObject(gif_->Image.ColorMap);
            gif_->Image.ColorMap = nullptr;
        }
        const QRect& r = frame.rect;
        if (EGifPutImageDesc(gif_, r.left(), r.top(), r.width(), r.height(), frame.interlaced,
                             local.get()) == GIF_ERROR)
            throw Failure(gif_->Error);
        // The encoder masks the line in place, so it gets a copy.
        std::vector<GifPixelType> row(size_t(r.width()));
        // Rows are written in the same stored order the reader uses. The indices are held top to
        // bottom, so an interlaced frame picks its rows pass by pass.
        for (int y : StoredRowOrder(r.height(), frame.interlaced)) {
            const char* source = frame.indices.constData() + qsizetype(y) * r.width();
            std::memcpy(row.data(), source, row.size());
            if (EGifPutLine(gif_, row.data(), r.width()) == GIF_ERROR)
                throw Failure(gif_->Error);
        }
    }

    QByteArray out_;
    GifFileType* gif_ = nullptr;
};

void ValidatePalette(const QList<QRgb>& palette, const QString& what) {
    // Only the upper bound is checked here. An empty palette is checked against the global one by
    // the caller.
    if (palette.size() > 256)
        throw AppError(QStringLiteral("%1 has more than 256 colours").arg(what));
}

void ValidateAnimation(const TGifAnimation& anim) {
    const QSize& screen = anim.screen;
    if (screen.isEmpty() || screen.width() > MaxGifSide || screen.height() > MaxGifSide)
        throw AppError(
            QStringLiteral("A GIF image must be between 1 x 1 and %1 x %1 pixels").arg(MaxGifSide));
    CheckImageDimensions(screen.width(), screen.height(), QStringLiteral("GIF image"));
    if (anim.frames.empty() || anim.frames.size() > size_t(TGIFImage::MaxFrames))
        throw AppError(QStringLiteral("A GIF image must have between 1 and %1 frames")
                           .arg(TGIFImage::MaxFrames));
    ValidatePalette(anim.globalPalette, QStringLiteral("The global palette"));
    // The loop count must fit the 16-bit field.
    if (anim.loopCount < TGIFImage::NoLoopExtension || anim.loopCount > 0xFFFF)
        throw AppError(QStringLiteral("GIF loop count %1 is out of range").arg(anim.loopCount));
    const QRect screenRect(QPoint(0, 0), screen);
    for (size_t i = 0; i < anim.frames.size(); ++i) {
        const TGifFrame& frame = anim.frames[i];
        const QString name = QStringLiteral("GIF frame %1").arg(i + 1);
        // Every frame must be non-empty and lie wholly on the screen, unlike frames the reader
        // stores.
        if (frame.rect.isEmpty() || !screenRect.contains(frame.rect))
            throw AppError(QStringLiteral("%1 does not lie on the screen").arg(name));
        if (frame.indices.size() != qsizetype(frame.rect.width()) * frame.rect.height())
            throw AppError(QStringLiteral("%1 has %2 pixels for a %3 x %4 rectangle")
                               .arg(name)
                               .arg(frame.indices.size())
                               .arg(frame.rect.width())
                               .arg(frame.rect.height()));
        ValidatePalette(frame.palette, name);
        if (frame.palette.isEmpty() && anim.globalPalette.isEmpty())
            throw AppError(QStringLiteral("%1 has no colours").arg(name));
        // These are the GIF fields' ranges: transparent -1 (none) to 255, a 16-bit delay and a
        // 3-bit disposal.
        if (frame.transparentIndex < -1 || frame.transparentIndex > 255 || frame.delayCs < 0 ||
            frame.delayCs > 0xFFFF || frame.disposal < 0 || frame.disposal > 7)
            throw AppError(QStringLiteral("%1 has settings out of range").arg(name));
    }
}

} // namespace

std::unique_ptr<TGraphic> TGIFImage::Clone() const {
    return std::make_unique<TGIFImage>(*this);
}

void TGIFImage::LoadFromBytes(const QByteArray& data) {
    // Everything is cleared first, so a Read that throws leaves an empty picture rather than the
    // previous one.
    anim_ = TGifAnimation();
    declared_ = QSize();
    ResetComposition();
    anim_ = TGifReader(data).Read();
}

void TGIFImage::LoadReducedFromBytes(const QByteArray& data, QSize box) {
    anim_ = TGifAnimation();
    declared_ = QSize();
    ResetComposition();
    TGifReader reader(data, box);
    anim_ = reader.Read();
    // A reduced load keeps the file's own screen size, since anim_.screen now holds the sampled
    // size. A full load leaves it empty.
    declared_ = reader.DeclaredScreen();
}

QByteArray TGIFImage::SaveToBytes() const {
    if (anim_.frames.empty())
        throw AppError(QStringLiteral("An empty picture cannot be saved as a GIF image"));
    return TGifWriter().Write(anim_);
}

bool TGIFImage::Transparent() const {
    // True when any frame declares a transparent index, whether or not it uses it.
    return std::any_of(anim_.frames.begin(), anim_.frames.end(),
                       [](const TGifFrame& frame) { return frame.transparentIndex >= 0; });
}

void TGIFImage::ResetComposition() {
    canvas_ = QImage();
    saved_ = QImage();
    // -1 means no frame has been composed, so the next Frame starts from a blank canvas.
    composed_ = -1;
    first_ = QImage();
}

void TGIFImage::PaintFrame(QImage& canvas, const TGifFrame& frame) const {
    // A frame's own table takes precedence over the global one.
    const QList<QRgb>& palette = frame.palette.isEmpty() ? anim_.globalPalette : frame.palette;
    const QRect& r = frame.rect;
    for (int y = 0; y < r.height(); ++y) {
        const auto* source =
            reinterpret_cast<const uchar*>(frame.indices.constData()) + qsizetype(y) * r.width();
        auto* target = reinterpret_cast<QRgb*>(canvas.scanLine(r.top() + y)) + r.left();
        for (int x = 0; x < r.width(); ++x) {
            const int index = source[x];
            // A transparent index leaves whatever earlier frames put there.
            if (index == frame.transparentIndex)
                continue;
            // Indices beyond the palette show black.
            target[x] = index < palette.size() ? palette[index] | 0xFF000000 : 0xFF000000;
        }
    }
}

void TGIFImage::Dispose(const TGifFrame& frame) const {
    const QRect& r = frame.rect;
    if (r.isEmpty())
        return;
    // Background disposal clears the frame's rectangle to fully transparent.
    if (frame.disposal == GifDisposeBackground) {
        // Browsers show the background as transparent; so does this program.
        for (int y = r.top(); y <= r.bottom(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(canvas_.scanLine(y)) + r.left();
            std::fill(line, line + r.width(), 0);
        }
    } else if (frame.disposal == GifDisposePrevious && !saved_.isNull()) {
        for (int y = 0; y < r.height(); ++y)
            std::memcpy(reinterpret_cast<QRgb*>(canvas_.scanLine(r.top() + y)) + r.left(),
                        saved_.constScanLine(y), size_t(r.width()) * sizeof(QRgb));
    }
}

namespace {
QImage BlankCanvas(QSize size) {
    // 4 bytes a pixel are noted before the canvas is made.
    NoteDecoderAllocation(qint64(size.width()) * size.height() * 4);
    QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
    if (canvas.isNull())
        throw AppError(QStringLiteral("Not enough memory to show a GIF image of %1 x %2 pixels")
                           .arg(size.width())
                           .arg(size.height()));
    canvas.fill(0);
    return canvas;
}
} // namespace

QImage TGIFImage::Frame(int index) const {
    if (index < 0 || index >= FrameCount())
        return QImage();
    // Disposal cannot be undone, so going back to an earlier frame starts again from blank. Going
    // forward continues from the last frame composed.
    if (composed_ < 0 || index < composed_) {
        composed_ = -1;
        canvas_ = BlankCanvas(anim_.screen);
    }
    while (composed_ < index) {
        // Disposal takes effect after a frame has been shown, so the previous frame is disposed
        // just before the next one is painted.
        if (composed_ >= 0)
            Dispose(anim_.frames[size_t(composed_)]);
        const TGifFrame& frame = anim_.frames[size_t(++composed_)];
        // A copy is kept only for Previous disposal; otherwise the old copy is dropped.
        saved_ = frame.disposal == GifDisposePrevious ? canvas_.copy(frame.rect) : QImage();
        PaintFrame(canvas_, frame);
    }
    // A QImage shares its data, so later composition detaches canvas_ and the returned image stays
    // as it was.
    return canvas_;
}

int TGIFImage::FrameDelayMs(int index) const {
    if (index < 0 || index >= FrameCount())
        return 0;
    // Delays are stored in hundredths of a second: 7 gives 70 ms.
    return anim_.frames[size_t(index)].delayCs * 10;
}

QImage TGIFImage::ToImage() const {
    if (anim_.frames.empty())
        return QImage();
    // The first frame alone on a blank canvas is cached, apart from the canvas that Frame composes
    // on.
    if (first_.isNull()) {
        QImage canvas = BlankCanvas(anim_.screen);
        PaintFrame(canvas, anim_.frames.front());
        first_ = canvas;
    }
    return first_;
}

void TGIFImage::Draw(QPainter& painter, QPoint at) const {
    painter.drawImage(at, ToImage());
}

void TGIFImage::StretchDraw(QPainter& painter, const QRect& rect) const {
    painter.save();
    // Smoothing is turned off, so enlarged pixels stay sharp. save and restore keep the painter's
    // own setting.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(rect, ToImage());
    painter.restore();
}

void TGIFImage::SetAnimation(TGifAnimation animation) {
    // Validation comes before anything is replaced, so a rejected animation leaves the current one
    // in place.
    ValidateAnimation(animation);
    anim_ = std::move(animation);
    declared_ = QSize();
    ResetComposition();
}

void TGIFImage::Assign(const TGraphic& source) {
    if (source.Kind() == GraphicKind::Gif) {
        // Assigning a GIF to itself does nothing.
        if (&source != this)
            *this = static_cast<const TGIFImage&>(source);
        return;
    }
    if (source.Kind() != GraphicKind::Bitmap)
        throw ConvertError(QStringLiteral("A GIF image can only be made from a GIF image or a "
                                          "bitmap"));
    const QImage image = source.ToImage();
    // An empty bitmap gives an empty GIF picture.
    if (image.isNull()) {
        anim_ = TGifAnimation();
        ResetComposition();
        return;
    }
    if (image.width() > MaxGifSide || image.height() > MaxGifSide)
        throw AppError(
            QStringLiteral("A GIF image cannot be larger than %1 x %1 pixels").arg(MaxGifSide));
    // The bitmap is reduced to a palette and one index per pixel for a single full-screen frame.
    TQuantizedImage reduced = QuantizeImage(image, true);
    TGifAnimation animation;
    animation.screen = image.size();
    animation.globalPalette = std::move(reduced.palette);
    TGifFrame frame;
    frame.rect = QRect(QPoint(0, 0), image.size());
    frame.indices = std::move(reduced.indices);
    frame.transparentIndex = reduced.transparentIndex;
    animation.frames.push_back(std::move(frame));
    // Going through SetAnimation validates the result and resets any composed frames.
    SetAnimation(std::move(animation));
}
