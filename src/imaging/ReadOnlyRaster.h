// SPDX-License-Identifier: MIT
#pragma once

#include "imaging/Graphic.h"

// The common part of the photo kinds that are only read (WebP, TIFF, HEIF, AVIF): decoded pixels
// in a QImage (RGB32, or premultiplied ARGB32 when transparent) and the size the file declares,
// which is larger than the pixels after a reduced decode for a box. They are never written: a
// change is saved as another kind, through a bitmap.
class TReadOnlyRaster : public TGraphic {
public:
    void LoadFromBytes(const QByteArray& data) final;
    void LoadReducedFromBytes(const QByteArray& data, QSize box) final;
    // Throws AppError: these kinds cannot be written.
    QByteArray SaveToBytes() const final;

    int Width() const final { return image_.width(); }
    int Height() const final { return image_.height(); }
    bool Transparent() const final { return image_.hasAlphaChannel(); }
    QImage ToImage() const final;

    void Draw(QPainter& painter, QPoint at) const final;
    void StretchDraw(QPainter& painter, const QRect& rect) const final;

    // Takes a picture of the same kind; anything else throws ConvertError.
    void Assign(const TGraphic& source) final;

    const QImage& Image() const { return image_; }

protected:
    struct Decoded {
        QImage image;
        QSize declared;        // the file's own size
        QByteArray iccProfile; // the colours of `image` when not sRGB
    };
    // Decodes `data`; with a valid `box` the pixels may be smaller, as long as they cover the
    // declared size fitted into the box. Throws AppError naming what is wrong.
    virtual Decoded Decode(const QByteArray& data, QSize box) = 0;

private:
    void Load(const QByteArray& data, QSize box);

    QImage image_;
};

// The declared size fitted into `box` (never enlarged), the least a reduced decode must cover;
// the declared size itself when the box is not valid.
QSize CoveredSizeForBox(QSize declared, QSize box);
