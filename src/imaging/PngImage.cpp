// SPDX-License-Identifier: MIT
#include "imaging/PngImage.h"

#include "imaging/AppError.h"
#include "imaging/Bitmap.h"
#include "imaging/DecodeBudget.h"
#include "imaging/PhotoMetadata.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

namespace {

// The eight bytes every PNG file begins with; CheckComplete compares the first eight bytes of the
// data against it.
constexpr char Signature[] = "\x89PNG\r\n\x1a\n";

// Reads the four bytes at `at` as an unsigned big-endian number, the byte order of PNG chunk
// lengths; the caller has already checked that four bytes are there.
quint32 BigEndian32(QByteArrayView d, qint64 at) {
    return quint32(uchar(d[at])) << 24 | quint32(uchar(d[at + 1])) << 16 |
           quint32(uchar(d[at + 2])) << 8 | quint32(uchar(d[at + 3]));
}

AppError Fault(const QString& what, const QString& why) {
    return AppError(what + QStringLiteral(": ") + why);
}

// Walks the chunks up to IEND. The codec itself would show a file cut short as a partly
// grey picture without complaint.
void CheckComplete(QByteArrayView d, const QString& what) {
    if (d.size() < 8 || d.first(8) != QByteArrayView(Signature, 8))
        throw Fault(what, QStringLiteral("not a PNG file"));
    // Chunks start after the signature. Each is a 4-byte length, a 4-byte type, `length` data
    // bytes and a 4-byte CRC, hence the 12 added to every length.
    qint64 at = 8;
    for (;;) {
        if (d.size() - at < 12)
            throw Fault(what, QStringLiteral("the file is truncated"));
        const quint32 length = BigEndian32(d, at);
        // PNG limits a chunk length to 2^31 - 1; a larger value is refused before it is added to
        // `at`.
        if (length > 0x7fffffffu)
            throw Fault(what, QStringLiteral("invalid chunk length %1").arg(length));
        // The whole chunk must lie in the data: with 100 bytes left at `at` and a length of 90, 88
        // is less than 90 and the file counts as truncated.
        if (d.size() - at - 12 < qint64(length))
            throw Fault(what, QStringLiteral("the file is truncated"));
        // Only the IEND type ends the walk; any bytes after that chunk are not looked at.
        if (d.sliced(at + 4, 4) == QByteArrayView("IEND"))
            return;
        at += 12 + qint64(length);
    }
}

} // namespace

QImage DecodePng(QByteArrayView data, const QString& what, QSize reduceInto, QSize* declaredSize) {
    CheckComplete(data, what);
    // QBuffer reads from a QByteArray, so the view's bytes are copied into one that lives as long
    // as the reader.
    QByteArray bytes = data.toByteArray();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    // Room for the largest accepted picture at 64 bits per pixel; the pixel limit decides.
    reader.setAllocationLimit(int(MaxImagePixels * 8 / (1024 * 1024)) + 1);
    const QSize size = reader.size();
    // A header the reader cannot parse gives an invalid size, and nothing is decoded.
    if (!size.isValid())
        throw Fault(what, QStringLiteral("invalid header (%1)").arg(reader.errorString()));
    CheckImageDimensions(size.width(), size.height(), what);
    // The file's own size, even when the pixels below are decoded smaller.
    if (declaredSize)
        *declaredSize = size;
    // Qt's scaled reading: the codec decodes into the reduced size where it can.
    if (!reduceInto.isEmpty())
        reader.setScaledSize(ReducedSize(size, reduceInto));
    QImage image;
    if (!reader.read(&image))
        throw Fault(what, reader.errorString());
    return image;
}

QByteArray EncodePng(const QImage& image) {
    if (image.isNull())
        throw AppError(QStringLiteral("Cannot save an empty PNG image"));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image))
        throw AppError(QStringLiteral("PNG: %1").arg(writer.errorString()));
    return bytes;
}

std::unique_ptr<TGraphic> TPNGObject::Clone() const {
    return std::make_unique<TPNGObject>(*this);
}

void TPNGObject::LoadFromBytes(const QByteArray& data) {
    LoadUpright(data, QSize());
}

void TPNGObject::LoadReducedFromBytes(const QByteArray& data, QSize box) {
    LoadUpright(data, box);
}

void TPNGObject::LoadUpright(const QByteArray& data, QSize box) {
    // Everything is cleared first, so a load that throws leaves an empty picture rather than the
    // previous one.
    image_ = QImage();
    declared_ = QSize();
    metadata_.reset();
    std::shared_ptr<const PhotoMetadata> metadata = ReadPngMetadata(data);
    const Orientation turn = metadata ? metadata->orientation : Orientation();
    // The box holds the upright picture; the stored one fits the box turned the same way.
    QSize declared;
    QImage image = DecodePng(data, QStringLiteral("PNG image"), turn.Apply(box), &declared);
    if (!turn.IsIdentity()) {
        image = turn.Apply(image);
        // A null result from the turn means the turned copy could not be allocated.
        if (image.isNull())
            throw AppError(QStringLiteral("PNG image: not enough memory for the picture"));
    }
    // The profile travels in the metadata; the codec must not write a second one on saving.
    if (image.colorSpace().isValid())
        image.setColorSpace(QColorSpace());
    image_ = std::move(image);
    metadata_ = std::move(metadata);
    // A declared size is kept only for a reduced load, turned like the pixels so it describes the
    // upright picture; a full load leaves it empty.
    if (!box.isEmpty())
        declared_ = turn.Apply(declared);
}

QByteArray TPNGObject::SaveToBytes() const {
    return EncodePng(image_);
}

// Returns a converted copy on each call, whatever format the codec produced.
QImage TPNGObject::ToImage() const {
    return image_.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void TPNGObject::Draw(QPainter& painter, QPoint at) const {
    painter.drawImage(at, image_);
}

void TPNGObject::StretchDraw(QPainter& painter, const QRect& rect) const {
    PlainStretch(painter, rect, image_);
}

void TPNGObject::Assign(const TGraphic& source) {
    switch (source.Kind()) {
    // A PNG source passes its pixels and metadata, but not its declared size.
    case GraphicKind::Png:
        image_ = static_cast<const TPNGObject&>(source).image_;
        declared_ = QSize();
        metadata_ = static_cast<const TPNGObject&>(source).metadata_;
        return;
    // A bitmap source brings no photograph metadata, so the previous metadata is dropped along
    // with the declared size.
    case GraphicKind::Bitmap:
        image_ = static_cast<const TBitmap&>(source).Image();
        declared_ = QSize();
        metadata_.reset();
        return;
    default:
        throw ConvertError(QStringLiteral("Cannot assign this picture to a PNG image"));
    }
}
