// SPDX-License-Identifier: MIT
#pragma once

// Shared body of the BMP and ICO fuzz targets: decode as a thumbnail is decoded (straight into
// the reduced picture, whatever size the file declares); then, when the declared picture is
// small enough, decode in full, draw it stretched and write it back as a bitmap.

#include "imaging/AppError.h"
#include "imaging/Bitmap.h"

#include <QPainter>
#include <cstddef>
#include <cstdint>

// Every decoding path is reached with pictures of this many pixels; larger ones only cost time.
constexpr qint64 FullDecodeLimit = qint64(1) << 18;

template <typename Kind> int FuzzRaster(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QSize declared;
    try {
        Kind thumbnail;
        thumbnail.LoadReducedFromBytes(bytes, QSize(76, 76));
        declared = thumbnail.DeclaredSize();
    } catch (const AppError&) {
    }
    // Large pictures are only decoded reduced, so one input stays fast and within the memory
    // limit; a file the reduced decode refused is still tried in full.
    if (qint64(declared.width()) * declared.height() > FullDecodeLimit)
        return 0;
    Kind graphic;
    try {
        graphic.LoadFromBytes(bytes);
    } catch (const AppError&) {
        return 0;
    }
    if (qint64(graphic.Width()) * graphic.Height() > FullDecodeLimit)
        return 0;
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        graphic.StretchDraw(painter, QRect(0, 0, 32, 32));
    }
    TBitmap bitmap(graphic.ToImage());
    TBitmap again;
    again.LoadFromBytes(bitmap.SaveToBytes()); // what we write we must read
    return 0;
}
