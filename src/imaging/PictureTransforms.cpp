// SPDX-License-Identifier: MIT
#include "imaging/PictureTransforms.h"

#include "imaging/AppError.h"
#include "imaging/ColourProfile.h"
#include "imaging/JpegImage.h"
#include "imaging/PhotoMetadata.h"

#include <QPainter>
#include <cstring>

namespace {

QImage Allocate(int width, int height) {
    CheckImageDimensions(width, height, QStringLiteral("Bitmap"));
    QImage image(width, height, QImage::Format_BGR888);
    if (image.isNull() && width > 0 && height > 0)
        throw AppError(
            QStringLiteral("Bitmap: not enough memory for %1 x %2 pixels").arg(width).arg(height));
    return image;
}

// A plain stretch of the pixels as the file holds them.
void StretchInFileColours(QPainter& painter, const TGraphic& graphic, const QRect& rect) {
    if (graphic.Kind() == GraphicKind::Icon) {
        DrawnOnBitmap(graphic).StretchDraw(painter, rect);
        return;
    }
    graphic.StretchDraw(painter, rect);
}

using StretchFunction = void (*)(QPainter&, const TGraphic&, const QRect&);

TBitmap StretchedBitmap(const TGraphic& graphic, int width, int height, StretchFunction stretch) {
    width = qMax(width, 1);
    height = qMax(height, 1);
    TBitmap bitmap;
    bitmap.SetSize(width, height);
    {
        QPainter painter(&bitmap.Image());
        stretch(painter, graphic, QRect(0, 0, width, height));
    }
    return bitmap;
}

// What a save as JPEG can still do on the compressed data after `mode` is applied to `graphic`.
std::optional<Orientation> LosslessAfter(const TGraphic& graphic, TransformMode mode) {
    const Orientation step = Orientation::FromTransformCode(static_cast<int>(mode));
    if (graphic.Kind() == GraphicKind::Jpeg)
        return step;
    if (graphic.Kind() == GraphicKind::Bitmap) {
        const auto& earlier = static_cast<const TBitmap&>(graphic).LosslessJpegTransform();
        if (earlier)
            return earlier->Then(step);
    }
    return std::nullopt;
}

} // namespace

TBitmap DrawnOnBitmap(const TGraphic& graphic) {
    TBitmap bitmap;
    bitmap.SetSize(graphic.Width(), graphic.Height());
    if (!bitmap.Empty()) {
        QPainter painter(&bitmap.Image());
        graphic.Draw(painter, QPoint(0, 0));
    }
    return bitmap;
}

std::unique_ptr<TBitmap> RotateFlip(const TGraphic& graphic, TransformMode mode) {
    const int m = static_cast<int>(mode);
    if (m < 1 || m > 5)
        throw AppError(QStringLiteral("Invalid transform mode %1").arg(m));
    const QImage source = DrawnOnBitmap(graphic).Image().convertToFormat(QImage::Format_BGR888);
    const int w = graphic.Width();
    const int h = graphic.Height();
    const bool swapped =
        mode == TransformMode::Rotate90Clockwise || mode == TransformMode::Rotate90CounterClockwise;
    QImage result = w > 0 && h > 0 ? Allocate(swapped ? h : w, swapped ? w : h) : QImage();
    if (result.isNull())
        return std::make_unique<TBitmap>();

    // Where source row y starts in the result, and how far one step along the row moves there.
    uchar* dst0 = result.bits();
    const qsizetype stride = result.bytesPerLine();
    const qsizetype last = qsizetype(w - 1) * 3;
    for (int y = 0; y < h; ++y) {
        qsizetype at = 0; // byte offset in the result
        qsizetype step = 0;
        switch (mode) {
        case TransformMode::Rotate90Clockwise: // (x, y) -> (h - 1 - y, x)
            at = qsizetype(h - 1 - y) * 3;
            step = stride;
            break;
        case TransformMode::Rotate180: // (x, y) -> (w - 1 - x, h - 1 - y)
            at = (h - 1 - y) * stride + last;
            step = -3;
            break;
        case TransformMode::Rotate90CounterClockwise: // (x, y) -> (y, w - 1 - x)
            at = (w - 1) * stride + qsizetype(y) * 3;
            step = -stride;
            break;
        case TransformMode::FlipHorizontal: // (x, y) -> (w - 1 - x, y)
            at = y * stride + last;
            step = -3;
            break;
        case TransformMode::FlipVertical: // (x, y) -> (x, h - 1 - y)
            at = (h - 1 - y) * stride;
            step = 3;
            break;
        }
        const uchar* src = source.constBits() + y * source.bytesPerLine();
        for (int x = 0; x < w; ++x, src += 3, at += step)
            std::memcpy(dst0 + at, src, 3);
    }
    auto bitmap = std::make_unique<TBitmap>(std::move(result));
    bitmap->SetOrigin(graphic.Metadata(), LosslessAfter(graphic, mode));
    return bitmap;
}

void StretchGraphic(QPainter& painter, const TGraphic& graphic, const QRect& rect) {
    if (const auto* jpeg = dynamic_cast<const TJPEGImage*>(&graphic)) {
        if (!jpeg->Empty())
            PlainStretch(painter, rect, jpeg->DisplayImage());
        return;
    }
    if (!HasColourProfile(graphic)) {
        StretchInFileColours(painter, graphic, rect);
        return;
    }
    // Stretched first and converted after: the conversion then touches only the pixels shown.
    QImage stretched(rect.size(), QImage::Format_ARGB32_Premultiplied);
    if (stretched.isNull())
        return;
    stretched.fill(Qt::transparent);
    {
        QPainter inner(&stretched);
        StretchInFileColours(inner, graphic, stretched.rect());
    }
    ConvertToSrgb(stretched, graphic.Metadata()->iccProfile);
    painter.drawImage(rect.topLeft(), stretched);
}

void StretchIntoBitmap(const TGraphic& graphic, int width, int height, TBitmap& target) {
    target = StretchedBitmap(graphic, width, height, StretchGraphic);
}

std::unique_ptr<TBitmap> ResizePicture(const TGraphic& graphic, int width, int height) {
    if (width <= 0 || height <= 0)
        throw AppError(QStringLiteral("Invalid Image Size Constraints"));
    // A resized photograph stays in the colours of its profile and keeps its metadata; only
    // the compressed data can no longer be reused.
    auto bitmap =
        std::make_unique<TBitmap>(StretchedBitmap(graphic, width, height, StretchInFileColours));
    bitmap->SetOrigin(graphic.Metadata(), std::nullopt);
    return bitmap;
}
