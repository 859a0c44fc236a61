// SPDX-License-Identifier: MIT
#pragma once

#include "imaging/Orientation.h"

#include <QByteArray>
#include <optional>

// The JPEG file `jpeg` turned and mirrored by `orientation` on its compressed data, without
// decoding: every pixel keeps its exact value. Nothing when the picture's width or height is
// not a whole number of the codec's blocks along an edge the transform moves (the transform
// would have to trim or leave those pixels), or when the data cannot be transformed. The
// markers of the file (EXIF, XMP, ICC profile, comment) are copied unchanged.
std::optional<QByteArray> TransformJpegLosslessly(const QByteArray& jpeg, Orientation orientation);
