// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QImage>

class TGraphic;

// Converts `image` from the colours of the ICC profile `icc` to sRGB, in place. Matrix and
// table-based RGB profiles alike; a profile that cannot be read, or is not for RGB pixels, leaves
// the image as it is. The conversion for each profile is made once and kept for the life of
// the program (a folder of photographs from one camera makes one), and may be used from any
// thread.
void ConvertToSrgb(QImage& image, const QByteArray& icc);

// How many conversions have been made so far (for tests and benchmarks).
int ColourTransformsMade();

// True when the graphic's pixels are in the colours of an embedded profile rather than sRGB.
bool HasColourProfile(const TGraphic& graphic);

// The graphic at its own size as the screen should show it: upright and in sRGB. Transparent
// parts stay transparent.
QImage DisplayPixels(const TGraphic& graphic);
