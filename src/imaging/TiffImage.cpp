// SPDX-License-Identifier: MIT
#include "imaging/TiffImage.h"

#include "imaging/PluginDecoding.h"

std::unique_ptr<TGraphic> TTiffImage::Clone() const {
    return std::make_unique<TTiffImage>(*this);
}

TReadOnlyRaster::Decoded TTiffImage::Decode(const QByteArray& data, QSize box) {
    PluginPicture picture = ReadThroughPlugin(data, "tiff", QStringLiteral("TIFF image"), box);
    return {std::move(picture.image), picture.declared, std::move(picture.iccProfile)};
}
