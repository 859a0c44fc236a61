// SPDX-License-Identifier: MIT
#include "imaging/TiffImage.h"

#include "imaging/AppError.h"
#include "imaging/PhotoMetadata.h"
#include "imaging/PluginDecoding.h"
#include "imaging/TiffReduced.h"

std::unique_ptr<TGraphic> TTiffImage::Clone() const {
    return std::make_unique<TTiffImage>(*this);
}

TReadOnlyRaster::Decoded TTiffImage::Decode(const QByteArray& data, QSize box) {
    const QString what = QStringLiteral("TIFF image");
    if (box.isValid()) {
        // A thumbnail or preview never holds the whole picture.
        ReducedTiff reduced = ReadTiffReduced(data, box);
        if (!reduced.image.isNull())
            return {std::move(reduced.image), reduced.declared, ReadEmbeddedFacts(data).iccProfile};
        // A layout only the plug-in reads is decoded whole, but only as large as a file of this
        // size could really fill (8 bytes a pixel at most, 16 times the file or 64 MB).
        const qint64 limit = std::max<qint64>(qint64(64) << 20, 16 * qint64(data.size()));
        if (qint64(reduced.declared.width()) * reduced.declared.height() * 8 > limit)
            throw AppError(what + QStringLiteral(": the picture is too large for a thumbnail"));
    }
    PluginPicture picture = ReadThroughPlugin(data, "tiff", what, box);
    return {std::move(picture.image), picture.declared, std::move(picture.iccProfile)};
}
