// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <optional>

// Qt's WebP plug-in composes an animation's frames on a canvas of the full declared size even
// when asked for a small picture: a file of a few hundred bytes declaring a large canvas
// costs hundreds of megabytes for one thumbnail. This decodes the first frame of an animated
// WebP straight into a canvas reduced to cover the declared size fitted into `box`, scaling the
// frame while libwebp decodes it; the EXIF orientation is applied and the colour profile kept,
// as the plug-in path does. Nothing (std::nullopt) when the file is not an animation libwebp
// can read, or when its canvas is no larger than the reduced one: the plug-in then serves.
// Errors (a canvas over the pixel limit, a first frame that cannot be decoded) are AppError
// starting with `what`.
// Throws AppError (starting with `what`) when libwebp, even asked for a reduced picture of
// `bitstream` (a whole file, or one frame of an animation), would hold more of the whole picture
// than a file of `fileSize` bytes can fill: a lossless picture is decoded whole at 4 bytes a
// pixel and a lossy one's alpha plane at 1; lossy colours go row by row.
void CheckWebpReducedWorkingSet(const uchar* bitstream, size_t size, qint64 fileSize,
                                const QString& what);

struct ReducedWebpAnimation {
    QImage image;          // the first frame on the reduced canvas, turned upright
    QSize declared;        // the canvas's size, turned upright
    QByteArray iccProfile; // the colours of `image` when not sRGB
    int frameCount = 0;
};
std::optional<ReducedWebpAnimation> DecodeAnimatedWebpReduced(const QByteArray& data, QSize box,
                                                              const QString& what);
