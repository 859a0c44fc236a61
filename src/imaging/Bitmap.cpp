// SPDX-License-Identifier: MIT
#include "imaging/Bitmap.h"

#include "imaging/AppError.h"
#include "imaging/DecodeBudget.h"

#include <QPainter>
#include <algorithm>
#include <bit>

namespace {

// Values of the info header's compression field that the reader accepts; 3 and 6 both mean 16 or
// 32-bit pixels split by colour masks, 6 with an alpha mask as well.
constexpr quint32 PlainPixels = 0;
constexpr quint32 Rle8 = 1;
constexpr quint32 Rle4 = 2;
constexpr quint32 ColourMasks = 3;
constexpr quint32 ColourMasksWithAlpha = 6;

// Little-endian reads with no bounds check of their own; every caller must first pass the bytes
// through Need.
quint16 U16(QByteArrayView d, qint64 at) {
    return quint16(uchar(d[at]) | uchar(d[at + 1]) << 8);
}
quint32 U32(QByteArrayView d, qint64 at) {
    return quint32(uchar(d[at])) | quint32(uchar(d[at + 1])) << 8 |
           quint32(uchar(d[at + 2])) << 16 | quint32(uchar(d[at + 3])) << 24;
}
// Little-endian writes into a buffer already sized to hold them.
void Put16(QByteArray& d, qint64 at, quint16 v) {
    d[at] = char(v & 0xff);
    d[at + 1] = char(v >> 8);
}
void Put32(QByteArray& d, qint64 at, quint32 v) {
    for (int i = 0; i < 4; ++i)
        d[at + i] = char((v >> (8 * i)) & 0xff);
}

AppError Fault(const QString& what, const QString& why) {
    return AppError(what + QStringLiteral(": ") + why);
}

// Throws unless `count` bytes from `at` lie inside the data.
void Need(QByteArrayView d, qint64 at, qint64 count, const QString& what) {
    // Never forms at + count, so huge values from a header cannot overflow; count is compared with
    // the room left after at.
    if (at < 0 || count < 0 || at > d.size() || count > d.size() - at)
        throw Fault(what, QStringLiteral("the data is truncated"));
}

QImage Allocate(int width, int height, QImage::Format format, const QString& what) {
    return AllocateDecoderImage(width, height, format, what);
}

// One colour channel of a 16 or 32-bit pixel, scaled to 0..255.
struct Channel {
    quint32 mask = 0;
    int shift = 0;
    quint32 max = 0;

    // shift is the position of the mask's lowest set bit and max the mask moved down to bit 0,
    // e.g. 0x03e0 gives shift 5 and max 31.
    explicit Channel(quint32 m) : mask(m) {
        if (m) {
            shift = std::countr_zero(m);
            max = m >> shift;
        }
    }
    // A missing mask yields `absent`, so a pixel with no alpha mask reads as 255. Otherwise scales
    // v * 255 / max: a 5-bit value of 16 gives 4080 / 31 = 131. The 64-bit product keeps a full
    // 32-bit mask from overflowing.
    int Value(quint32 pixel, int absent) const {
        if (!mask)
            return absent;
        const quint32 v = (pixel & mask) >> shift;
        return max == 255 ? int(v) : int(quint64(v) * 255 / max);
    }
};

class PaletteLookup {
public:
    explicit PaletteLookup(const QList<QRgb>& palette) : palette_(palette) {}
    // An index past a short palette gives black instead of reading outside the list; indexes come
    // from unsigned bytes, so they are never negative.
    QRgb operator()(int index) const {
        return index < palette_.size() ? palette_[index] : qRgb(0, 0, 0);
    }

private:
    // Only a reference: the palette, the header's, must outlive the lookup.
    const QList<QRgb>& palette_;
};

QImage DecodePlain(const DibHeader& h, QByteArrayView d, qint64 offset, const QString& what,
                   const TSampleGrid* grid) {
    // Rows are padded to four bytes, e.g. width 3 at 24 bits: (72 + 31) / 32 * 4 = 12 bytes.
    const qint64 stride = DibRowStride(h.width, h.bitCount);
    // Every row must be in the data before anything is set aside for it.
    Need(d, offset, stride * h.height, what);
    // Alpha is only possible with a nonzero fourth mask on 16 or 32-bit pixels; all other pixels
    // decode opaque into RGB32.
    const bool maskedAlpha = (h.bitCount == 16 || h.bitCount == 32) && h.masks[3] != 0;
    // With a grid each output pixel takes one source pixel, with no averaging, so the reduced
    // picture matches the plain stretch.
    const QSize out = grid ? grid->Out() : QSize(h.width, h.height);
    QImage image = Allocate(out.width(), out.height(),
                            maskedAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32, what);
    const PaletteLookup colour(h.palette);
    const Channel red(h.masks[0]), green(h.masks[1]), blue(h.masks[2]), alpha(h.masks[3]);
    bool anyAlpha = false;
    const auto pixel = [&](const uchar* src, int x) -> QRgb {
        switch (h.bitCount) {
        case 1:
            // The most significant bit is the leftmost pixel: x = 10 reads byte 1, bit 5.
            return colour((src[x >> 3] >> (7 - (x & 7))) & 1);
        case 4:
            // The high nibble holds the even pixel, the low nibble the odd one.
            return colour((x & 1) ? src[x >> 1] & 0x0f : src[x >> 1] >> 4);
        case 8:
            return colour(src[x]);
        case 24:
            // 24-bit pixels are stored blue, green, red.
            return qRgb(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
        default: {
            // 16 and 32-bit pixels are read as little-endian words and then split by the masks.
            const quint32 p = h.bitCount == 16
                                  ? quint32(src[2 * x] | src[2 * x + 1] << 8)
                                  : quint32(src[4 * x]) | quint32(src[4 * x + 1]) << 8 |
                                        quint32(src[4 * x + 2]) << 16 |
                                        quint32(src[4 * x + 3]) << 24;
            const int a = alpha.Value(p, 255);
            // Only pixels actually sampled count; with a grid a pixel the grid skips never sets
            // anyAlpha.
            anyAlpha = anyAlpha || a != 0;
            return qRgba(red.Value(p, 0), green.Value(p, 0), blue.Value(p, 0), a);
        }
        }
    };
    const auto* base = reinterpret_cast<const uchar*>(d.data()) + offset;
    for (int oy = 0; oy < out.height(); ++oy) {
        const int y = grid ? grid->SourceRow(oy) : oy; // picture row, top first
        // A bottom-up file stores the last picture row first: with height 4, picture row 0 is data
        // row 3.
        const uchar* src = base + qint64(h.topDown ? y : h.height - 1 - y) * stride;
        auto* dst = reinterpret_cast<QRgb*>(image.scanLine(oy));
        for (int ox = 0; ox < out.width(); ++ox)
            dst[ox] = pixel(src, grid ? grid->SourceColumn(ox) : ox);
    }
    if (maskedAlpha && !anyAlpha) {
        // An alpha mask that leaves every pixel at zero is a writer's mistake: show it opaque.
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                line[x] |= 0xff000000u;
        }
        // The bytes stay as they are; the alpha bytes are already ff, so the RGB32 view agrees
        // with them.
        image.reinterpretAsFormat(QImage::Format_RGB32);
    }
    return image;
}

// Where the pixels of a run-length stream go: nowhere (a dry run that only checks the
// stream), the full picture, or the reduced one through a sample grid. Rows count from the
// bottom, as the stream gives them.
class RleTarget {
public:
    // height_ is the source height, used to turn the stream's bottom-up row numbers into picture
    // rows.
    RleTarget(QImage* image, const TSampleGrid* grid, int height, const PaletteLookup& colour)
        : image_(image), grid_(grid), height_(height), colour_(colour) {}

    void SetRow(int y) {
        line_ = nullptr;
        // Rows past the picture, as after the last end of row, go nowhere; a run on such a row is
        // rejected by WalkRle.
        if (!image_ || y < 0 || y >= height_)
            return;
        // Stream row 0 is the bottom one: with height 10, stream row 0 is picture row 9.
        const int row = height_ - 1 - y;
        const int out = grid_ ? grid_->OutRow(row) : row;
        // A negative row from the grid means it drops that row, so the row's pixels are skipped.
        if (out >= 0)
            line_ = reinterpret_cast<QRgb*>(image_->scanLine(out));
    }
    // False when the current row's pixels go nowhere (a dry run, or a row the grid skips).
    bool TakesRow() const { return line_ != nullptr; }
    void Put(int x, int index) {
        if (!line_)
            return;
        const int out = grid_ ? grid_->OutColumn(x) : x;
        // Columns the grid drops map to a negative value and are skipped.
        if (out >= 0)
            line_[out] = colour_(index);
    }

private:
    QImage* image_;
    const TSampleGrid* grid_;
    int height_;
    const PaletteLookup& colour_;
    QRgb* line_ = nullptr;
};

// Walks the stream, handing its pixels to `target`.
void WalkRle(const DibHeader& h, QByteArrayView d, qint64 offset, const QString& what,
             RleTarget& target) {
    const bool rle8 = h.compression == Rle8;
    const auto bad = [&](const char* why) { return Fault(what, QString::fromLatin1(why)); };
    const auto* bytes = reinterpret_cast<const uchar*>(d.data());
    qint64 p = offset;
    qint64 x = 0; // runs without an end of row can count far past any row
    int y = 0;    // counted from the bottom row
    // The stream starts at column 0 of the bottom row.
    target.SetRow(0);
    // Hands the `n` pixels of a run to the target, `pixel(i)` giving the i-th. Pixels past the
    // end of a row are dropped, as other readers do, and a row that goes nowhere is not walked
    // pixel by pixel: a short stream can describe a great many pixels.
    const auto putRun = [&](int n, const auto& pixel) {
        if (target.TakesRow()) {
            // Only the part inside the row is written: width 10, x 8 and n 5 write 2 pixels, and x
            // becomes 13.
            const int inside = int(std::clamp<qint64>(h.width - x, 0, n));
            for (int i = 0; i < inside; ++i)
                target.Put(int(x) + i, pixel(i));
        }
        x += n;
    };
    for (;;) {
        // Every instruction is a count byte and a value byte.
        if (p + 2 > d.size()) {
            if (y >= h.height)
                return; // every row is there; only the end marker is missing
            throw bad("the compressed data ends before the picture is complete");
        }
        const int count = bytes[p];
        const int value = bytes[p + 1];
        p += 2;
        if (count > 0) {
            // A run is only allowed while y still names a row of the picture.
            if (y >= h.height)
                throw bad("the compressed data runs past the last row");
            putRun(count, [&](int i) {
                // An RLE4 run alternates the high and low nibble of its value: 0x12 with count 3
                // gives 1, 2, 1.
                return rle8 ? value : (i & 1) ? value & 0x0f : value >> 4;
            });
            continue;
        }
        switch (value) {
        case 0: // end of row
            x = 0;
            // y may reach the height here; the row then goes nowhere, and only a delta, a short
            // end of stream or the end marker can follow without an error.
            target.SetRow(++y);
            break;
        case 1: // end of picture
            return;
        case 2: // move right and up
            if (p + 2 > d.size())
                throw bad("the compressed data ends before the picture is complete");
            // A delta moves x right by the first byte and y up by the second; landing exactly on
            // the width or height edge is still allowed.
            x += bytes[p];
            y += bytes[p + 1];
            p += 2;
            if (x > h.width || y > h.height)
                throw bad("the compressed data moves outside the picture");
            target.SetRow(y);
            break;
        default: { // a run of literal pixels, padded to an even byte count
            const int n = value;
            // RLE4 packs two pixels a byte, and the run is padded to an even byte count: n = 5
            // uses 3 bytes and takes 4.
            const qint64 used = rle8 ? n : (n + 1) / 2;
            // The whole padded run must be in the data before any of it is read.
            if (p + ((used + 1) & ~qint64(1)) > d.size())
                throw bad("the compressed data ends before the picture is complete");
            if (y >= h.height)
                throw bad("the compressed data runs past the last row");
            putRun(n, [&](int i) {
                return rle8      ? bytes[p + i]
                       : (i & 1) ? bytes[p + i / 2] & 0x0f
                                 : bytes[p + i / 2] >> 4;
            });
            p += (used + 1) & ~qint64(1);
        }
        }
    }
}

QImage DecodeRle(const DibHeader& h, QByteArrayView d, qint64 offset, const QString& what,
                 const TSampleGrid* grid) {
    const PaletteLookup colour(h.palette);
    // With a grid the output is only the reduced size, so it is set aside at once, and the single
    // walk both checks and fills it.
    if (!grid) {
        // A short stream can describe a huge picture, and a broken one is only found at its
        // end: walk it once without pixels so that the full-size picture is set aside only
        // for a stream that is whole.
        RleTarget dryRun(nullptr, nullptr, h.height, colour);
        WalkRle(h, d, offset, what, dryRun);
    }
    const QSize out = grid ? grid->Out() : QSize(h.width, h.height);
    QImage image = Allocate(out.width(), out.height(), QImage::Format_RGB32, what);
    // Pixels the stream skips keep the first palette colour.
    image.fill(colour(0));
    RleTarget target(&image, grid, h.height, colour);
    // The second walk takes the same path as the dry run, so it cannot fail where the dry run
    // passed.
    WalkRle(h, d, offset, what, target);
    return image;
}

// Tests the pixels, not the format: an alpha format whose pixels are all opaque gives false, so
// EncodeBmp writes it as 24-bit.
bool HasTranslucentPixel(const QImage& image) {
    if (!image.hasAlphaChannel())
        return false;
    // Converting first lets every alpha format be read the same way, as 32-bit words.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(line[x]) != 255)
                return true;
    }
    return false;
}

} // namespace

qint64 DibRowStride(qint64 width, int bitCount) {
    // Bits per row rounded up to whole 32-bit words: width 5 at 4 bits gives (20 + 31) / 32 * 4 =
    // 4 bytes.
    return (width * bitCount + 31) / 32 * 4;
}

DibHeader ReadDibHeader(QByteArrayView d, qint64 offset, bool iconEntry, const QString& what) {
    Need(d, offset, 4, what);
    const quint32 size = U32(d, offset);
    // A 12-byte header is the core kind, with 16-bit sizes, no compression field and 3-byte
    // palette entries.
    const bool core = size == 12;
    if (!core && size != 40 && size != 52 && size != 56 && size != 64 && size != 108 && size != 124)
        throw Fault(what, QStringLiteral("unsupported header size %1").arg(size));
    // The whole header must be present before any field past the size is read.
    Need(d, offset, size, what);

    DibHeader h;
    qint64 width = 0;
    qint64 height = 0;
    quint32 colorsUsed = 0;
    if (core) {
        width = U16(d, offset + 4);
        height = U16(d, offset + 6);
        h.bitCount = U16(d, offset + 10);
    } else {
        // Sizes are signed 32-bit; a negative height marks top-down rows.
        width = qint32(U32(d, offset + 4));
        height = qint32(U32(d, offset + 8));
        h.bitCount = U16(d, offset + 14);
        h.compression = U32(d, offset + 16);
        colorsUsed = U32(d, offset + 32);
    }
    if (iconEntry) {
        if (height <= 0)
            throw Fault(what, QStringLiteral("invalid height %1").arg(height));
        // A declared height of 64 gives 32 colour rows. Heights of zero and below are refused
        // first, so an icon entry is never top-down.
        height /= 2; // colour rows, then as many mask rows
    }
    h.topDown = height < 0;
    height = qAbs(height);
    if (width <= 0 || height <= 0)
        throw Fault(what, QStringLiteral("invalid size %1 x %2").arg(width).arg(height));
    CheckImageDimensions(width, height, what);
    h.width = int(width);
    h.height = int(height);

    const int bits = h.bitCount;
    bool valid = false;
    switch (h.compression) {
    case PlainPixels:
        valid = bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
        break;
    case Rle8:
        // Run-length data counts rows from the bottom, so it is accepted only with bottom-up rows.
        valid = bits == 8 && !h.topDown;
        break;
    case Rle4:
        valid = bits == 4 && !h.topDown;
        break;
    case ColourMasks:
    case ColourMasksWithAlpha:
        valid = (bits == 16 || bits == 32) && size != 64; // 64: OS/2 header, 3 means Huffman
        break;
    }
    if (!valid)
        throw Fault(what, QStringLiteral("unsupported format: %1 bits per pixel, compression %2")
                              .arg(bits)
                              .arg(h.compression));

    qint64 at = offset + size;
    if (h.compression == ColourMasks || h.compression == ColourMasksWithAlpha) {
        const int count = h.compression == ColourMasksWithAlpha ? 4 : 3;
        // Headers of 52 bytes or more hold the masks at offset 40, three for 52 and four from 56
        // on. Shorter headers are followed by three or four masks, chosen by the compression, and
        // the palette starts after them.
        if (size >= 52) {
            for (int i = 0; i < (size >= 56 ? 4 : 3); ++i)
                h.masks[i] = U32(d, offset + 40 + 4 * i);
        } else {
            Need(d, at, 4 * count, what);
            for (int i = 0; i < count; ++i)
                h.masks[i] = U32(d, at + 4 * i);
            at += 4 * count;
        }
    } else if (bits == 16) {
        // Default masks: 16 bits as 5-5-5 and 32 bits as 8-8-8, with alpha in the top byte only
        // for an icon entry.
        h.masks[0] = 0x7c00;
        h.masks[1] = 0x03e0;
        h.masks[2] = 0x001f;
    } else if (bits == 32) {
        h.masks[0] = 0x00ff0000;
        h.masks[1] = 0x0000ff00;
        h.masks[2] = 0x000000ff;
        h.masks[3] = iconEntry ? 0xff000000 : 0;
    }

    const int entrySize = core ? 3 : 4;
    qint64 entries = colorsUsed;
    // For 8 bits and less a count of 0 means the full 2^bits palette. Above 8 bits the count still
    // sizes a colour table, which is checked and skipped.
    if (bits <= 8) {
        if (colorsUsed > 256)
            throw Fault(what, QStringLiteral("invalid palette size %1").arg(colorsUsed));
        if (entries == 0)
            entries = qint64(1) << bits;
    }
    // The whole declared table must be in the data, even the part that is not kept.
    Need(d, at, entries * entrySize, what);
    if (bits <= 8) {
        // Entries past 2^bits are never looked up; they are dropped, but end still skips them.
        const qint64 kept = qMin(entries, qint64(1) << bits);
        h.palette.reserve(kept);
        for (qint64 i = 0; i < kept; ++i) {
            const qint64 e = at + i * entrySize;
            // Entries are stored blue, green, red; the fourth byte of a 4-byte entry is ignored.
            h.palette.append(qRgb(uchar(d[e + 2]), uchar(d[e + 1]), uchar(d[e])));
        }
    }
    h.end = at + entries * entrySize;
    return h;
}

QImage DecodeDibPixels(const DibHeader& header, QByteArrayView data, qint64 offset,
                       const QString& what, const TSampleGrid* grid) {
    if (header.compression == Rle8 || header.compression == Rle4)
        return DecodeRle(header, data, offset, what, grid);
    return DecodePlain(header, data, offset, what, grid);
}

QImage DecodeBmp(QByteArrayView d, QSize reduceInto, QSize* declaredSize) {
    const QString what = QStringLiteral("Bitmap");
    if (d.size() < 2 || d[0] != 'B' || d[1] != 'M')
        throw Fault(what, QStringLiteral("not a BMP file"));
    Need(d, 0, 14, what);
    const DibHeader h = ReadDibHeader(d, 14, false, what);
    // Bytes 10..13 of the file header give the offset of the pixel data.
    const quint32 declared = U32(d, 10);
    // Some writers leave the pixel offset at zero; the pixels then follow the palette.
    const qint64 pixels = declared == 0 ? h.end : declared;
    // The pixels must start past the file header and the smallest info header.
    if (pixels < 14 + 12)
        throw Fault(what, QStringLiteral("invalid pixel data offset %1").arg(declared));
    if (declaredSize)
        *declaredSize = QSize(h.width, h.height);
    if (reduceInto.isEmpty())
        return DecodeDibPixels(h, d, pixels, what);
    // The grid maps each pixel of the fitted output to one source pixel.
    const TSampleGrid grid(QSize(h.width, h.height),
                           ReducedSize(QSize(h.width, h.height), reduceInto));
    return DecodeDibPixels(h, d, pixels, what, &grid);
}

QByteArray EncodeBmp(const QImage& source) {
    if (source.isNull())
        throw AppError(QStringLiteral("Cannot save an empty bitmap"));
    const bool alpha = HasTranslucentPixel(source);
    const int bits = alpha ? 32 : 24;
    // 32 bits needs masks, and the 108-byte header holds them along with the alpha mask.
    const int headerSize = alpha ? 108 : 40;
    const qint64 w = source.width();
    const qint64 h = source.height();
    const qint64 stride = DibRowStride(w, bits);
    const qint64 pixelOffset = 14 + headerSize;
    const qint64 total = pixelOffset + stride * h;
    // The file size field is 32 bits, so a larger file cannot be written.
    if (total > qint64(0xffffffffu))
        throw AppError(QStringLiteral("Bitmap: the picture is too large for a BMP file"));

    // Filled with zeros, so the row padding and the header fields left unwritten are zero.
    QByteArray out(total, '\0');
    out[0] = 'B';
    out[1] = 'M';
    Put32(out, 2, quint32(total));
    Put32(out, 10, quint32(pixelOffset));
    Put32(out, 14, quint32(headerSize));
    Put32(out, 18, quint32(w));
    Put32(out, 22, quint32(h)); // positive: rows stored bottom-up
    Put16(out, 26, 1);
    Put16(out, 28, quint16(bits));
    // The 32-bit form uses compression 3, with the masks written inside the 108-byte header.
    Put32(out, 30, alpha ? ColourMasks : PlainPixels);
    Put32(out, 34, quint32(stride * h));
    // The resolution is stored in pixels per metre.
    Put32(out, 38, 2835); // 72 pixels per inch
    Put32(out, 42, 2835);
    if (alpha) {
        Put32(out, 54, 0x00ff0000);
        Put32(out, 58, 0x0000ff00);
        Put32(out, 62, 0x000000ff);
        Put32(out, 66, 0xff000000);
        Put32(out, 70, 0x73524742); // 'sRGB'
    }

    const QImage image =
        source.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (qint64 y = 0; y < h; ++y) {
        const auto* src = reinterpret_cast<const QRgb*>(image.constScanLine(int(y)));
        // The output is bottom-up: picture row y goes to data row h - 1 - y.
        char* dst = out.data() + pixelOffset + (h - 1 - y) * stride;
        for (qint64 x = 0; x < w; ++x) {
            *dst++ = char(qBlue(src[x]));
            *dst++ = char(qGreen(src[x]));
            *dst++ = char(qRed(src[x]));
            if (alpha)
                *dst++ = char(qAlpha(src[x]));
        }
    }
    return out;
}

std::unique_ptr<TGraphic> TBitmap::Clone() const {
    return std::make_unique<TBitmap>(*this);
}

void TBitmap::LoadFromBytes(const QByteArray& data) {
    // Clears everything first, so a decode that throws leaves an empty bitmap with no stale size
    // or metadata.
    image_ = QImage();
    declared_ = QSize();
    SetOrigin(nullptr, std::nullopt);
    image_ = DecodeBmp(data);
}

void TBitmap::LoadReducedFromBytes(const QByteArray& data, QSize box) {
    image_ = QImage();
    declared_ = QSize();
    SetOrigin(nullptr, std::nullopt);
    QSize declared;
    image_ = DecodeBmp(data, box, &declared);
    // Set only after a decode that succeeded; this is the file's size, while image_ holds the
    // reduced one.
    declared_ = declared;
}

QByteArray TBitmap::SaveToBytes() const {
    return EncodeBmp(image_);
}

QImage TBitmap::ToImage() const {
    // Converted each time; image_ itself keeps its own format.
    return image_.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void TBitmap::Draw(QPainter& painter, QPoint at) const {
    painter.drawImage(at, image_);
}

void TBitmap::StretchDraw(QPainter& painter, const QRect& rect) const {
    PlainStretch(painter, rect, image_);
}

void PlainStretch(QPainter& painter, const QRect& rect, const QImage& image) {
    painter.save();
    // Nearest-pixel scaling; save and restore keep the caller's render hints.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(rect, image);
    painter.restore();
}

void TBitmap::Assign(const TGraphic& source) {
    if (source.Kind() != GraphicKind::Bitmap)
        throw ConvertError(QStringLiteral("Cannot assign this picture to a bitmap"));
    const auto& bitmap = static_cast<const TBitmap&>(source);
    // Copies every field, including the photograph origin, so the copy saves and displays like the
    // source.
    image_ = bitmap.image_;
    declared_ = bitmap.declared_;
    metadata_ = bitmap.metadata_;
    lossless_ = bitmap.lossless_;
}

void TBitmap::SetSize(int width, int height) {
    CheckImageDimensions(width, height, QStringLiteral("Bitmap"));
    SetOrigin(nullptr, std::nullopt);
    // The dimensions are checked first; a zero in either one empties the bitmap.
    if (width == 0 || height == 0) {
        image_ = QImage();
        declared_ = QSize();
        return;
    }
    // The allocation comes before image_ is replaced, so a throw keeps the old pixels, though the
    // origin is already cleared.
    QImage image = Allocate(width, height, QImage::Format_RGB32, QStringLiteral("Bitmap"));
    image.fill(Qt::white);
    image_ = std::move(image);
    declared_ = QSize();
}
