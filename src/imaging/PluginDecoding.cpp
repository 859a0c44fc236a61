// SPDX-License-Identifier: MIT
#include "imaging/PluginDecoding.h"

#include "imaging/AppError.h"
#include "imaging/DecodeBudget.h"
#include "imaging/Graphic.h"
#include "imaging/PhotoMetadata.h"
#include "imaging/ReadOnlyRaster.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageReader>

namespace {

AppError Fault(const QString& what, const QString& why) {
    return AppError(what + QStringLiteral(": ") + why);
}

bool Rotates90(const QImageReader& reader) {
    return reader.transformation() & QImageIOHandler::TransformationRotate90;
}

} // namespace

PluginPicture ReadThroughPlugin(const QByteArray& data, const char* format, const QString& what,
                                QSize box) {
    if (!QImageReader::supportedImageFormats().contains(QByteArray(format)))
        throw Fault(what, QStringLiteral("no decoder for this format is installed"));
    QByteArray bytes = data;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // Room for the largest accepted picture at 64 bits per pixel; the pixel limit decides.
    reader.setAllocationLimit(int(MaxImagePixels * 8 / (1024 * 1024)) + 1);
    reader.setAutoTransform(true);
    if (!reader.canRead())
        throw Fault(what, QStringLiteral("the file is damaged or not of this format"));
    const QSize stored = reader.size();
    if (!stored.isValid() || stored.isEmpty())
        throw Fault(what, QStringLiteral("invalid header (%1)").arg(reader.errorString()));
    CheckImageDimensions(stored.width(), stored.height(), what);

    // The plug-in turns a picture whose format keeps the orientation in its own header (TIFF);
    // an EXIF Orientation it does not apply (WebP's EXIF chunk) is applied here.
    const EmbeddedPictureFacts facts = ReadEmbeddedFacts(data);
    const Orientation exifTurn = reader.transformation() == QImageIOHandler::TransformationNone
                                     ? facts.orientation
                                     : Orientation();
    const bool swapsSides = Rotates90(reader) || exifTurn.SwapsSides();

    PluginPicture picture;
    picture.declared = swapsSides ? stored.transposed() : stored;
    picture.frameCount = qMax(reader.imageCount(), 1);
    picture.loopCount = reader.loopCount();
    if (box.isValid() && reader.supportsOption(QImageIOHandler::ScaledSize)) {
        const QSize covered = CoveredSizeForBox(picture.declared, box);
        if (covered.width() < picture.declared.width())
            reader.setScaledSize(swapsSides ? covered.transposed() : covered);
    }
    if (!reader.read(&picture.image))
        throw Fault(what, reader.errorString());
    NoteDecoderAllocation(picture.image.sizeInBytes());
    // The metadata library reads every profile; the plug-in keeps only those Qt can model
    // (matrix profiles), so it is asked only when the library found none.
    picture.iccProfile = facts.iccProfile;
    if (picture.iccProfile.isEmpty())
        picture.iccProfile = picture.image.colorSpace().iccProfile();
    picture.exifTurn = exifTurn;
    if (!exifTurn.IsIdentity())
        picture.image = exifTurn.Apply(picture.image);
    return picture;
}
