// SPDX-License-Identifier: MIT
#include "imaging/DisplayImage.h"

#include "imaging/ColourProfile.h"
#include "imaging/JpegImage.h"
#include "imaging/Metafile.h"

#include <QPainter>

namespace {

// Largest side a metafile is rendered at for the screen; beyond it the view stretches pixels.
constexpr int MaxMetafileRender = 4096;

} // namespace

int DisplayJpegDivisor(QSize full, QSize display) {
    // Divisors are tried from the largest down, so the first one that still covers the display
    // gives the smallest decode. For 4000 x 3000 into 800 x 600, divisor 8 gives 500 x 375, which
    // is too small. Divisor 4 gives 1000 x 750, which is chosen.
    for (int divisor : {8, 4, 2}) {
        // Reduced-scale decoding rounds each side up.
        const int width = (full.width() + divisor - 1) / divisor;
        const int height = (full.height() + divisor - 1) / divisor;
        if (width >= display.width() && height >= display.height())
            return divisor;
    }
    return 1;
}

QImage DisplayImageFor(const TGraphic& graphic, QSize displaySize) {
    if (graphic.Empty() || displaySize.isEmpty())
        return QImage();
    if (const auto* jpeg = dynamic_cast<const TJPEGImage*>(&graphic)) {
        const int divisor = DisplayJpegDivisor(jpeg->FullSize(), displaySize);
        // When the loaded scale already matches, its pixels are returned without a second decode.
        if (divisor == jpeg->Scale())
            return jpeg->DisplayImage();
        // The other scale is decoded on a clone, so the graphic passed in keeps its own scale.
        const std::unique_ptr<TGraphic> copy = jpeg->Clone();
        auto& reduced = static_cast<TJPEGImage&>(*copy);
        reduced.SetScale(divisor);
        return reduced.DisplayImage();
    }
    if (dynamic_cast<const TMetafile*>(&graphic)) {
        QSize size = displaySize;
        // The aspect ratio is kept: 8192 x 2048 becomes 4096 x 1024.
        if (size.width() > MaxMetafileRender || size.height() > MaxMetafileRender)
            size.scale(MaxMetafileRender, MaxMetafileRender, Qt::KeepAspectRatio);
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        // A transparent start lets areas the metafile leaves unpainted show through.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        graphic.StretchDraw(painter, image.rect());
        return image;
    }
    return DisplayPixels(graphic);
}
