// SPDX-License-Identifier: MIT
#include "imaging/TiffReduced.h"

#include "imaging/AppError.h"
#include "imaging/DecodeBudget.h"
#include "imaging/Graphic.h"
#include "imaging/Orientation.h"
#include "imaging/ReadOnlyRaster.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <tiffio.h>
#include <vector>

namespace {

// Starts every message that Fault builds, so each error thrown from this file begins with the same
// "TIFF image: " prefix.
const QString What = QStringLiteral("TIFF image");

// libtiff reads the file from memory through these; the bytes are handed over as a read-only
// mapping, so strip data is never copied.
struct MemoryFile {
    // Only a reference: the caller's bytes must outlive the TIFF handle. ReadTiffReduced keeps
    // both alive for the whole decode.
    const QByteArray& data;
    // The read position. SeekMemory may move it past the end; ReadMemory then copies nothing.
    toff_t at = 0;
};

// Copies at most what lies after the position. With 100 bytes, position 90 and 32 asked, 10 are
// copied and the position ends at 100. A negative request counts as zero.
tmsize_t ReadMemory(thandle_t handle, void* buffer, tmsize_t size) {
    auto* file = static_cast<MemoryFile*>(handle);
    const toff_t left = toff_t(file->data.size()) - std::min(file->at, toff_t(file->data.size()));
    const tmsize_t count = tmsize_t(std::min(toff_t(std::max<tmsize_t>(size, 0)), left));
    if (count > 0)
        std::memcpy(buffer, file->data.constData() + file->at, size_t(count));
    file->at += toff_t(count);
    return count;
}

// The file is opened "r", so any write libtiff attempts is answered with zero bytes written.
tmsize_t WriteNothing(thandle_t, void*, tmsize_t) {
    return 0;
}

// SEEK_SET and any other whence count from zero. An offset that would wrap past the largest toff_t
// returns -1 and leaves the position unchanged.
toff_t SeekMemory(thandle_t handle, toff_t offset, int whence) {
    auto* file = static_cast<MemoryFile*>(handle);
    const toff_t base = whence == SEEK_CUR   ? file->at
                        : whence == SEEK_END ? toff_t(file->data.size())
                                             : 0;
    if (offset > std::numeric_limits<toff_t>::max() - base)
        return toff_t(-1);
    file->at = base + offset;
    return file->at;
}

int CloseNothing(thandle_t) {
    return 0;
}

toff_t MemorySize(thandle_t handle) {
    return toff_t(static_cast<MemoryFile*>(handle)->data.size());
}

// Returning 1 tells libtiff that the whole file is mapped at the start of the caller's bytes, so
// it can read strips from there directly.
int MapMemory(thandle_t handle, void** base, toff_t* size) {
    auto* file = static_cast<MemoryFile*>(handle);
    *base = const_cast<char*>(file->data.constData());
    *size = toff_t(file->data.size());
    return 1;
}

// Nothing to unmap: the bytes belong to the caller.
void UnmapNothing(thandle_t, void*, toff_t) {
}

// The first error libtiff reports, for the message; warnings are not the user's business.
int KeepFirstError(TIFF*, void* userData, const char*, const char* format, va_list arguments) {
    // userData is the QString in ReadTiffReduced. Once that string holds a message, later errors
    // are dropped. vsnprintf cuts a longer message to 511 characters.
    auto* message = static_cast<QString*>(userData);
    if (message->isEmpty()) {
        char text[512];
        std::vsnprintf(text, sizeof text, format, arguments);
        *message = QString::fromLocal8Bit(text);
    }
    return 1;
}

int IgnoreWarning(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

AppError Fault(const QString& why) {
    return AppError(What + QStringLiteral(": ") + why);
}

// Uses libtiff's first error when it reported one, otherwise the fixed text.
AppError Fault(const QString& libraryMessage, const char* otherwise) {
    return Fault(libraryMessage.isEmpty() ? QString::fromLatin1(otherwise) : libraryMessage);
}

// Deleters that release the handle and the open options on every path out, throws included.
struct CloseTiff {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};
struct FreeOptions {
    void operator()(TIFFOpenOptions* options) const { TIFFOpenOptionsFree(options); }
};

// The rows one strip, or one row of tiles, holds: the least libtiff decodes at a time.
uint32_t BandRows(TIFF* tiff, uint32_t height) {
    // The value is clamped to 1..height: a tag larger than the picture gives the whole height, and
    // zero gives single rows. Bands are always decoded at full width, so for tiles only the tile
    // height matters.
    uint32_t rows = height;
    if (TIFFIsTiled(tiff))
        TIFFGetField(tiff, TIFFTAG_TILELENGTH, &rows);
    else
        TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &rows);
    return std::clamp<uint32_t>(rows, 1, height);
}

} // namespace

ReducedTiff ReadTiffReduced(const QByteArray& data, QSize box) {
    // The cap on any single block, derived from the file's size. It serves both libtiff's own
    // allocations and the band checks below.
    const qint64 blockLimit = WholeBlockLimit(data.size());
    QString libraryMessage;
    const std::unique_ptr<TIFFOpenOptions, FreeOptions> options(TIFFOpenOptionsAlloc());
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), tmsize_t(blockLimit));
    // Handlers set through the open options get this call's own string, so concurrent decodes
    // never mix their messages.
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), KeepFirstError, &libraryMessage);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), IgnoreWarning, nullptr);
    // Declared before tiff, so the handle is closed before the MemoryFile it reads from goes away.
    MemoryFile file{data};
    const std::unique_ptr<TIFF, CloseTiff> tiff(
        TIFFClientOpenExt("TIFF image", "r", &file, ReadMemory, WriteNothing, SeekMemory,
                          CloseNothing, MemorySize, MapMemory, UnmapNothing, options.get()));
    if (!tiff)
        throw Fault(libraryMessage, "the file is damaged or not of this format");

    uint32_t width = 0;
    uint32_t height = 0;
    // The value used when the tag is absent: rows top to bottom, columns left to right.
    uint16_t orientationTag = ORIENTATION_TOPLEFT;
    TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height);
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_ORIENTATION, &orientationTag);
    // Also catches missing size tags, since both fields start at zero.
    if (width == 0 || height == 0)
        throw Fault(QStringLiteral("invalid header (no picture size)"));
    CheckImageDimensions(width, height, What);
    const QSize stored{int(width), int(height)};
    const Orientation turn = Orientation::FromExif(orientationTag);
    ReducedTiff result;
    // declared is upright. The reduced size is fitted in upright terms and then turned back,
    // because rows are sampled in stored order.
    result.declared = turn.Apply(stored);
    const QSize out = turn.Apply(CoveredSizeForBox(result.declared, box)); // as stored

    char message[1024] = "";
    // For a layout the RGBA converter rejects, the function returns with a null image and declared
    // set.
    if (!TIFFRGBAImageOK(tiff.get(), message))
        return result; // a layout the converter does not handle
    TIFFRGBAImage decoder{};
    // The 1 makes the converter stop at its first error.
    if (!TIFFRGBAImageBegin(&decoder, tiff.get(), 1, message))
        throw Fault(QString::fromLocal8Bit(message));
    // Ends the converter on every return or throw. It is declared after tiff, so it runs before
    // TIFFClose.
    const std::unique_ptr<TIFFRGBAImage, void (*)(TIFFRGBAImage*)> ending(&decoder,
                                                                          TIFFRGBAImageEnd);
    // Rows come as stored; the Orientation tag is applied to the small picture afterwards.
    decoder.req_orientation = decoder.orientation;

    // bandBytes is one band in RGBA and libraryBlock is libtiff's raw strip or tile. For example,
    // 6000 pixels wide with 16-row strips gives 384000 RGBA bytes. If either is over the limit,
    // the file is refused before anything large is allocated.
    const uint32_t band = BandRows(tiff.get(), height);
    const qint64 bandBytes = qint64(band) * width * 4;
    const qint64 libraryBlock =
        TIFFIsTiled(tiff.get()) ? TIFFTileSize64(tiff.get()) : TIFFStripSize64(tiff.get());
    if (bandBytes > blockLimit || libraryBlock > blockLimit)
        throw Fault(QStringLiteral("its strips or tiles are larger than the file can fill"));
    NoteDecoderAllocation(bandBytes + libraryBlock);
    // One band of packed pixels, unpacked by TIFFGetR and its siblings. The same buffer is reused
    // for every band.
    std::vector<uint32_t> pixels(size_t(band) * width);
    QImage reduced = AllocateDecoderImage(
        out.width(), out.height(),
        decoder.alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32, What);

    // Only the bands that hold a sampled row are decoded.
    const TSampleGrid grid(stored, out);
    // At full size, columns map one to one and the grid lookup is skipped.
    const bool whole = out == stored;
    int outRow = 0;
    // outRow only advances, so each band is decoded at most once and the loop ends after the last
    // sampled row. With sampled rows 40 apart and 16-row bands, rows 0, 40 and 80 fall in bands 1,
    // 3 and 6. Three bands in five are never decoded.
    for (uint32_t top = 0; top < height && outRow < out.height(); top += band) {
        const uint32_t rows = std::min(band, height - top);
        if (uint32_t(grid.SourceRow(outRow)) >= top + rows)
            continue;
        // Decoding starts at the band's top row and column zero. rows is shorter than band only
        // for the last band.
        decoder.row_offset = int(top);
        decoder.col_offset = 0;
        if (!TIFFRGBAImageGet(&decoder, pixels.data(), width, rows))
            throw Fault(libraryMessage, "the picture data is damaged");
        // Takes every output row whose source row lies in this band. source points at that row
        // within the band buffer.
        for (; outRow < out.height() && uint32_t(grid.SourceRow(outRow)) < top + rows; ++outRow) {
            const uint32_t* source = pixels.data() + size_t(grid.SourceRow(outRow) - top) * width;
            auto* target = reinterpret_cast<QRgb*>(reduced.scanLine(outRow));
            for (int x = 0; x < out.width(); ++x) {
                const uint32_t p = source[whole ? x : grid.SourceColumn(x)];
                // A picture without alpha is forced opaque, matching the Format_RGB32 chosen for
                // it.
                target[x] = qRgba(int(TIFFGetR(p)), int(TIFFGetG(p)), int(TIFFGetB(p)),
                                  decoder.alpha ? int(TIFFGetA(p)) : 255);
            }
        }
    }
    // The orientation is applied once, to the small picture rather than to the whole page.
    result.image = turn.IsIdentity() ? std::move(reduced) : turn.Apply(reduced);
    return result;
}
