// SPDX-License-Identifier: MIT
// Feeds arbitrary bytes to the JPEG segment walk that finds a camera's EXIF thumbnail, and
// checks that a thumbnail it returns lies within the input.
#include "imaging/ExifThumbnail.h"

#include <QBuffer>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const std::optional<EmbeddedThumbnail> found = ReadEmbeddedThumbnail(buffer);
    if (found && !found->jpeg.isEmpty() && !bytes.contains(found->jpeg))
        std::abort();
    ExifTiffThumbnail(bytes); // the TIFF block alone
    return 0;
}
