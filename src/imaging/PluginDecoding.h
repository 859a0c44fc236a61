// SPDX-License-Identifier: MIT
#pragma once

#include "imaging/Orientation.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// Decoding through Qt's image plug-ins (the WebP and TIFF kinds). Safe to call from any thread:
// every call has its own reader.

// A picture read through a plug-in: the pixels and the size the file declares (after the
// orientation the file gives, in its own header or in EXIF).
struct PluginPicture {
    QImage image;
    QSize declared;
    int frameCount = 1;    // pictures in the file (frames of an animation, pages of a TIFF)
    int loopCount = 0;     // as QImageReader reports it: -1 forever, 0 once, n repeats
    QByteArray iccProfile; // the embedded colour profile of the pixels, empty when none
    // The EXIF turn applied to `image` because the plug-in does not apply it; the other
    // pictures of the file (an animation's frames) need it as well.
    Orientation exifTurn;
};

// Reads the first picture of `data` with the plug-in for `format` ("webp", "tiff"). The
// declared size is checked against the pixel limit before anything is decoded. With a valid
// `box` and a plug-in that scales while decoding, the picture is decoded only as large as the
// declared size fitted into the box. Errors are AppError starting with `what`.
PluginPicture ReadThroughPlugin(const QByteArray& data, const char* format, const QString& what,
                                QSize box);
