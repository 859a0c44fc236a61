// SPDX-License-Identifier: MIT
#pragma once

#include "imaging/Graphic.h"

#include <QByteArrayView>

// A PNG picture, read and written through Qt's PNG codec. Transparency is kept. The EXIF
// orientation of an eXIf chunk is applied (the pixels are upright); the metadata of the file
// is kept for saving.
class TPNGObject final : public TGraphic {
public:
    GraphicKind Kind() const override { return GraphicKind::Png; }
    std::unique_ptr<TGraphic> Clone() const override;

    void LoadFromBytes(const QByteArray& data) override;
    // Through Qt's scaled reading.
    void LoadReducedFromBytes(const QByteArray& data, QSize box) override;
    QByteArray SaveToBytes() const override;

    int Width() const override { return image_.width(); }
    int Height() const override { return image_.height(); }
    bool Transparent() const override { return image_.hasAlphaChannel(); }
    QImage ToImage() const override;

    void Draw(QPainter& painter, QPoint at) const override;
    void StretchDraw(QPainter& painter, const QRect& rect) const override;

    // Takes a PNG or a bitmap (its pixels, alpha included); other kinds throw ConvertError.
    void Assign(const TGraphic& source) override;

    const QImage& Image() const { return image_; }
    std::shared_ptr<const PhotoMetadata> Metadata() const override { return metadata_; }

private:
    // Decodes the file (fitted into `box` when it is not empty) and turns it upright.
    void LoadUpright(const QByteArray& data, QSize box);

    QImage image_;
    std::shared_ptr<const PhotoMetadata> metadata_;
};

// PNG codec, also used for the PNG entries of icons. `what` starts every error message.
// The declared size is checked against the pixel limit before anything is decoded, and a file
// that ends before its last chunk is refused. With a non-empty `reduceInto` the picture comes
// out fitted into that box; `declaredSize` receives the file's size.
QImage DecodePng(QByteArrayView data, const QString& what, QSize reduceInto = QSize(),
                 QSize* declaredSize = nullptr);
QByteArray EncodePng(const QImage& image);
