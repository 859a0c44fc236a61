// SPDX-License-Identifier: MIT
// The walk through a HEIF or AVIF file's boxes that decides, before libheif decodes anything,
// whether an item's grid, overlay or coded stream would make it set aside more than the item
// declares; and the AV1 sequence header reader it uses. The first input byte is the item to
// check, the second picks the size it declares; the rest is the file.
#include "imaging/HeifCanvas.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    const quint32 itemId = data[0];
    const QSize declared(64 << (data[1] & 7), 64 << (data[1] >> 3 & 7));
    const QByteArray file(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));
    HeifCanvasFault(file, itemId, declared);
    Av1SequenceMaxFrameSize(file);
    return 0;
}
