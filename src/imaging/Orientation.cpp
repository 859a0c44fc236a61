// SPDX-License-Identifier: MIT
#include "imaging/Orientation.h"

#include <QTransform>
#include <array>

namespace {

struct Matrix {
    int a, b, c, d;
};

// Indexed by the EXIF value minus one.
constexpr std::array<Matrix, 8> ExifMatrices = {{
    {1, 0, 0, 1},   // 1 as stored
    {-1, 0, 0, 1},  // 2 mirrored left-right
    {-1, 0, 0, -1}, // 3 turned 180
    {1, 0, 0, -1},  // 4 mirrored top-bottom
    {0, 1, 1, 0},   // 5 transposed (mirrored across the top-left to bottom-right diagonal)
    {0, -1, 1, 0},  // 6 turned 90 clockwise
    {0, -1, -1, 0}, // 7 transversed (mirrored across the other diagonal)
    {0, 1, -1, 0},  // 8 turned 90 counter-clockwise
}};

} // namespace

Orientation Orientation::FromExif(int value) {
    if (value < 1 || value > 8)
        return Orientation();
    const Matrix& m = ExifMatrices[size_t(value - 1)];
    return Orientation(m.a, m.b, m.c, m.d);
}

Orientation Orientation::FromTransformCode(int code) {
    switch (code) {
    case 1:
        return FromExif(6);
    case 2:
        return FromExif(3);
    case 3:
        return FromExif(8);
    case 4:
        return FromExif(2);
    case 5:
        return FromExif(4);
    }
    return Orientation();
}

int Orientation::ExifValue() const {
    for (size_t i = 0; i < ExifMatrices.size(); ++i) {
        const Matrix& m = ExifMatrices[i];
        if (m.a == a_ && m.b == b_ && m.c == c_ && m.d == d_)
            return int(i) + 1;
    }
    return 1;
}

Orientation Orientation::Then(Orientation next) const {
    // next * this
    return Orientation(next.a_ * a_ + next.b_ * c_, next.a_ * b_ + next.b_ * d_,
                       next.c_ * a_ + next.d_ * c_, next.c_ * b_ + next.d_ * d_);
}

QImage Orientation::Apply(const QImage& image) const {
    if (IsIdentity() || image.isNull())
        return image;
    // Turns by whole quarters take Qt's exact pixel-moving paths; a mirror follows where needed.
    QImage result = image;
    switch (ExifValue()) {
    case 2:
        return image.mirrored(true, false);
    case 3:
        return image.mirrored(true, true);
    case 4:
        return image.mirrored(false, true);
    case 5:
        return image.transformed(QTransform().rotate(90)).mirrored(true, false);
    case 6:
        return image.transformed(QTransform().rotate(90));
    case 7:
        return image.transformed(QTransform().rotate(90)).mirrored(false, true);
    case 8:
        return image.transformed(QTransform().rotate(270));
    }
    return result;
}
