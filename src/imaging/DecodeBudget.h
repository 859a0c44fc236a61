// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// What the decoders set aside for pixels and working rows, counted per thread, so that tests
// can bound what one load costs whatever the file declares. Every buffer whose size follows
// the file's declared dimensions goes through NoteDecoderAllocation (or AllocateDecoderImage).
struct DecoderAllocations {
    qint64 total = 0;   // bytes noted since the last reset
    qint64 largest = 0; // the largest single allocation since then
};
void ResetDecoderAllocations();
DecoderAllocations CurrentDecoderAllocations();
void NoteDecoderAllocation(qint64 bytes);

// An image of width x height in `format`, noted above; throws AppError naming `what` when
// the memory cannot be had.
QImage AllocateDecoderImage(int width, int height, QImage::Format format, const QString& what);

// The most a decoder may set aside for one block it must hold whole, whatever it is asked to
// make of it (a compressed TIFF strip, a lossless WebP picture), for a file of `fileSize`
// bytes: what a real file of this size can fill, with room for good compression, and never less
// than a large photograph needs.
qint64 WholeBlockLimit(qint64 fileSize);

// The most pixels a thumbnail may have a library decode whole when it cannot decode a reduced
// picture (HEIF, AVIF), for a file of `fileSize` bytes: far more than a real photograph of
// that size holds (512 pixels a byte is under 0.02 bits a pixel), and never less than 64
// megapixels, so that every large photograph still gets its thumbnail.
qint64 WholePictureLimit(qint64 fileSize);

// The size a reduced load decodes to: `full` scaled into `box` keeping the aspect ratio,
// never enlarged, at least 1 x 1 when `full` is not empty. The same rule as the fitting of
// the loaded picture, so the reduced picture is drawn at its own size.
QSize ReducedSize(QSize full, QSize box);

// Nearest-pixel sampling of a picture of `full` size into `out` (no larger in either
// direction): output column ox shows source column SourceColumn(ox), the pixel under its
// centre, as the plain stretch does. Each source column or row feeds at most one output one.
class TSampleGrid {
public:
    TSampleGrid(QSize full, QSize out) : full_(full), out_(out) {}

    QSize Out() const { return out_; }
    int SourceColumn(int ox) const { return Source(ox, full_.width(), out_.width()); }
    int SourceRow(int oy) const { return Source(oy, full_.height(), out_.height()); }
    // The output column that shows source column x, or -1 when none does.
    int OutColumn(int x) const { return Inverse(x, full_.width(), out_.width()); }
    int OutRow(int y) const { return Inverse(y, full_.height(), out_.height()); }

private:
    static int Source(int o, int full, int out) {
        return int((2 * qint64(o) + 1) * full / (2 * qint64(out)));
    }
    static int Inverse(int s, int full, int out) {
        if (s < 0 || s >= full || out <= 0)
            return -1;
        const int guess = int(qint64(s) * out / full);
        for (int o = qMax(guess - 1, 0); o <= qMin(guess + 1, out - 1); ++o)
            if (Source(o, full, out) == s)
                return o;
        return -1;
    }

    QSize full_;
    QSize out_;
};
