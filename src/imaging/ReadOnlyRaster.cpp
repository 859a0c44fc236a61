// SPDX-License-Identifier: MIT
#include "imaging/ReadOnlyRaster.h"

#include "imaging/AppError.h"
#include "imaging/Bitmap.h"
#include "imaging/ColourProfile.h"
#include "imaging/PictureLoading.h"

#include <QColorSpace>
#include <QPainter>

QSize CoveredSizeForBox(QSize declared, QSize box) {
    if (!box.isValid() || box.isEmpty())
        return declared;
    int width = 0;
    int height = 0;
    FitIntoBox(declared.width(), declared.height(), box.width(), box.height(), width, height);
    return QSize(qMax(width, 1), qMax(height, 1));
}

void TReadOnlyRaster::Load(const QByteArray& data, QSize box) {
    image_ = QImage();
    declared_ = QSize();
    Decoded decoded = Decode(data, box);
    if (decoded.image.isNull())
        throw AppError(QStringLiteral("The picture could not be decoded"));
    declared_ = decoded.declared.isValid() ? decoded.declared : decoded.image.size();
    // A picture decoded whole for a box is kept only as large as the box shows it, so a loader
    // that keeps its receiver between files does not hold a full photograph.
    const QSize covered = CoveredSizeForBox(declared_, box);
    if (box.isValid() && decoded.image.width() > covered.width() &&
        decoded.image.height() > covered.height())
        decoded.image =
            decoded.image.scaled(covered, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    // These kinds are never written back, so their pixels are kept in sRGB from the start:
    // everything that shows or hands them on, and a save as another kind, gets screen colours.
    if (!decoded.iccProfile.isEmpty()) {
        ConvertToSrgb(decoded.image, decoded.iccProfile);
        decoded.image.setColorSpace(QColorSpace(QColorSpace::SRgb));
    }
    // One pixel format for drawing and showing, so ToImage needs no copy.
    const QImage::Format format = decoded.image.hasAlphaChannel()
                                      ? QImage::Format_ARGB32_Premultiplied
                                      : QImage::Format_RGB32;
    if (decoded.image.format() != format)
        decoded.image = std::move(decoded.image).convertToFormat(format);
    if (decoded.image.isNull())
        throw AppError(QStringLiteral("Not enough memory for the picture"));
    image_ = std::move(decoded.image);
}

void TReadOnlyRaster::LoadFromBytes(const QByteArray& data) {
    Load(data, QSize());
}

void TReadOnlyRaster::LoadReducedFromBytes(const QByteArray& data, QSize box) {
    Load(data, box);
}

QByteArray TReadOnlyRaster::SaveToBytes() const {
    throw AppError(SavingNotSupportedMessage(Kind()));
}

QImage TReadOnlyRaster::ToImage() const {
    return image_; // opaque pictures as RGB32, the others premultiplied ARGB32
}

void TReadOnlyRaster::Draw(QPainter& painter, QPoint at) const {
    painter.drawImage(at, image_);
}

void TReadOnlyRaster::StretchDraw(QPainter& painter, const QRect& rect) const {
    PlainStretch(painter, rect, image_);
}

void TReadOnlyRaster::Assign(const TGraphic& source) {
    if (source.Kind() != Kind())
        throw ConvertError(QStringLiteral("Cannot assign this picture to a read-only kind"));
    const auto& other = static_cast<const TReadOnlyRaster&>(source);
    image_ = other.image_;
    declared_ = other.declared_;
}
