// SPDX-License-Identifier: MIT
#include "imaging/TiffImage.h"

#include "imaging/AppError.h"
#include "imaging/DecodeBudget.h"
#include "imaging/PhotoMetadata.h"
#include "imaging/PluginDecoding.h"
#include "imaging/TiffReduced.h"

std::unique_ptr<TGraphic> TTiffImage::Clone() const {
    return std::make_unique<TTiffImage>(*this);
}

TReadOnlyRaster::Decoded TTiffImage::Decode(const QByteArray& data, QSize box) {
    ReducedTiff tiff = ReadTiffReduced(data, box);
    if (!tiff.image.isNull())
        return {std::move(tiff.image), tiff.declared, ReadEmbeddedFacts(data).iccProfile};
    // A layout only the plug-in reads (floating-point samples) is decoded whole, and only when
    // a file of this size could fill it (at most 8 bytes a pixel).
    const QString what = QStringLiteral("TIFF image");
    if (qint64(tiff.declared.width()) * tiff.declared.height() * 8 > WholeBlockLimit(data.size()))
        throw AppError(what + QStringLiteral(": the picture is larger than the file can fill"));
    PluginPicture picture = ReadThroughPlugin(data, "tiff", what, box);
    return {std::move(picture.image), picture.declared, std::move(picture.iccProfile)};
}
