// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QSize>

// One of the eight ways a picture can be turned and mirrored, numbered as the EXIF Orientation
// tag numbers them: the value says what to do with the stored pixels to see them upright.
//   1 as stored        2 mirrored left-right   3 turned 180        4 mirrored top-bottom
//   5 transposed       6 turned 90 clockwise   7 transversed       8 turned 90 counter-clockwise
// Internally each is the 2 x 2 matrix that moves a pixel's position measured from the centre,
// so sequences of turns and flips compose by multiplying.
class Orientation {
public:
    constexpr Orientation() = default;

    // The tag value 1 to 8; anything else (missing, damaged, out of range) is "as stored".
    static Orientation FromExif(int value);
    // The rotate and flip command codes 1 to 5 (90 clockwise, 180, 90 counter-clockwise,
    // mirror left-right, mirror top-bottom); anything else is "as stored".
    static Orientation FromTransformCode(int code);

    int ExifValue() const;
    bool IsIdentity() const { return a_ == 1 && b_ == 0 && c_ == 0 && d_ == 1; }
    // True when width and height trade places.
    bool SwapsSides() const { return a_ == 0; }

    // `*this` first, then `next`.
    Orientation Then(Orientation next) const;

    QSize Apply(QSize size) const { return SwapsSides() ? size.transposed() : size; }
    // The picture turned and mirrored; every pixel copied, none changed.
    QImage Apply(const QImage& image) const;

    bool operator==(const Orientation&) const = default;

private:
    constexpr Orientation(int a, int b, int c, int d) : a_(a), b_(b), c_(c), d_(d) {}
    // new x = a x + b y, new y = c x + d y (y grows downwards)
    int a_ = 1;
    int b_ = 0;
    int c_ = 0;
    int d_ = 1;
};
