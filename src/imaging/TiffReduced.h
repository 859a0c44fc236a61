// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

// A TIFF's first page decoded through libtiff, for a box without ever holding the whole picture:
// libtiff hands over only the strips or tiles that hold the rows the reduced picture samples,
// one band at a time, in every layout it understands (bit depths, palettes, CMYK, YCbCr, tiles).
// Without a valid box the whole picture is decoded the same way. libtiff sets aside no block
// larger than 64 MB or 16 times the file, whichever is more, so a small file that declares huge
// working buffers is refused instead of inflated.
struct ReducedTiff {
    QImage image;   // the declared size fitted into the box (never enlarged), upright
    QSize declared; // the page's size after its Orientation tag
};

// The image is null (the declared size is set) when libtiff's converter does not handle the
// page's layout (floating-point samples, for one). Throws AppError starting with "TIFF image: "
// when the file is damaged or its parts are too large.
ReducedTiff ReadTiffReduced(const QByteArray& data, QSize box);
