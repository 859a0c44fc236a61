// SPDX-License-Identifier: MIT
#include "imaging/Graphic.h"

#include "imaging/AppError.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QSaveFile>

void CheckImageDimensions(qint64 width, qint64 height, const QString& what) {
    if (width < 0 || height < 0)
        throw AppError(
            QStringLiteral("%1: invalid image size %2 x %3").arg(what).arg(width).arg(height));
    // Dividing instead of multiplying keeps the product from overflowing: for width 20000 the
    // limit is 400000000 / 20000 = 20000 rows, so height 20001 throws. A zero width skips the
    // test, so 0 x any height passes.
    if (width > 0 && height > MaxImagePixels / width)
        throw AppError(QStringLiteral("%1: image of %2 x %3 pixels is larger than the limit of %4 "
                                      "megapixels")
                           .arg(what)
                           .arg(width)
                           .arg(height)
                           .arg(MaxImagePixels / 1'000'000));
}

namespace {
QByteArray ReadWholeFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("Cannot open %1: %2").arg(path, file.errorString()));
    QByteArray data = file.readAll();
    // readAll alone does not tell a short read from a complete one, so the device error is checked
    // afterwards.
    if (file.error() != QFileDevice::NoError)
        throw AppError(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    return data;
}
} // namespace

void TGraphic::LoadFromFile(const QString& path) {
    const QByteArray data = ReadWholeFile(path);
    // Cleared before decoding so that a full load, or one that throws, reports Width() x Height();
    // only a reduced load sets it again.
    declared_ = QSize();
    LoadFromBytes(data);
}

void TGraphic::LoadReducedFromFile(const QString& path, QSize box) {
    const QByteArray data = ReadWholeFile(path);
    declared_ = QSize();
    LoadReducedFromBytes(data, box);
}

QImage TGraphic::ToImage() const {
    // qMax keeps a negative size from reaching QImage; a zero side gives a null image, which is
    // then not painted on.
    QImage image(qMax(Width(), 0), qMax(Height(), 0), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (!image.isNull()) {
        QPainter painter(&image);
        Draw(painter, QPoint(0, 0));
    }
    return image;
}

void TGraphic::SaveToFile(const QString& path) const {
    WriteFileAtomically(path, SaveToBytes());
}

void WriteFileAtomically(const QString& path, const QByteArray& bytes, FileAccess access) {
    QSaveFile file(path);
    // Never write in place: a failure must leave the old file whole.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        throw AppError(QStringLiteral("Cannot create %1: %2").arg(path, file.errorString()));
    if (file.write(bytes) != bytes.size()) {
        // Taken before cancelWriting so the message reports the write failure.
        const QString why = file.errorString();
        file.cancelWriting();
        throw AppError(QStringLiteral("Cannot write %1: %2").arg(path, why));
    }
    if (!file.commit())
        throw AppError(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    // Permissions are applied after commit, to the renamed target file.
    if (access == FileAccess::OwnerOnly &&
        !QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw AppError(QStringLiteral("Cannot make %1 private").arg(path));
}
