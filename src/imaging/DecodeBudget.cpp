// SPDX-License-Identifier: MIT
#include "imaging/DecodeBudget.h"

#include "imaging/AppError.h"
#include "imaging/PictureLoading.h"

#include <algorithm>

namespace {
// A separate record for each thread, so loads that run at the same time on different threads count
// only their own buffers. It starts at zero, and Reset puts it back there.
thread_local DecoderAllocations allocations;
} // namespace

void ResetDecoderAllocations() {
    allocations = DecoderAllocations();
}

DecoderAllocations CurrentDecoderAllocations() {
    return allocations;
}

void NoteDecoderAllocation(qint64 bytes) {
    allocations.total += bytes;
    allocations.largest = qMax(allocations.largest, bytes);
}

QImage AllocateDecoderImage(int width, int height, QImage::Format format, const QString& what) {
    // The bytes are noted before the image is built, so a request that then fails still counts.
    // The count is width x height x whole bytes per pixel: 1000 x 500 in a 32-bit format notes
    // 2,000,000.
    NoteDecoderAllocation(qint64(width) * height *
                          (QImage::toPixelFormat(format).bitsPerPixel() / 8));
    QImage image(width, height, format);
    if (image.isNull())
        throw AppError(
            what + QStringLiteral(": not enough memory for %1 x %2 pixels").arg(width).arg(height));
    return image;
}

QSize ReducedSize(QSize full, QSize box) {
    if (full.isEmpty())
        return QSize(0, 0);
    int w = 0;
    int h = 0;
    FitIntoBox(full.width(), full.height(), box.width(), box.height(), w, h);
    // Any fitted side below 1 is raised to 1, so the result of a non-empty picture is never empty.
    return QSize(qMax(w, 1), qMax(h, 1));
}

qint64 WholeBlockLimit(qint64 fileSize) {
    // The floor is 64 MiB; 16 x fileSize passes it from 4 MiB upwards. A 10 MiB file gets 160 MiB.
    return std::max<qint64>(qint64(64) << 20, 16 * fileSize);
}

qint64 WholePictureLimit(qint64 fileSize) {
    // 512 x fileSize passes the 64-megapixel floor above 128 KiB. A 1 MiB file allows 512 Mi
    // pixels.
    return std::max<qint64>(qint64(64) << 20, 512 * fileSize);
}
