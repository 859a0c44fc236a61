// SPDX-License-Identifier: MIT
#include "email/EmailSizing.h"

#include "imaging/GenUtilUnit.h"
#include "imaging/ImageFormats.h"

#include <QtGlobal>

namespace {

// round(value x percent / 100) in whole numbers, halves to even, without the drift of binary
// fractions (0.48 has no exact double).
int ScaleSide(int value, int percent) {
    // The product is taken in 64 bits, so a large side times the percentage cannot overflow an int
    // before the division. For 125 at 48 the product is 6000, giving 60 with remainder 0.
    const qint64 product = qint64(value) * percent;
    qint64 quotient = product / 100;
    const qint64 remainder = product % 100;
    // Rounding goes up past the half, and at exactly the half only from an odd quotient. For 103
    // at 50 the product is 5150, quotient 51 and remainder 50, giving 52. For 101 at 50 the
    // product is 5050, and the even 50 stays.
    if (remainder > 50 || (remainder == 50 && quotient % 2 != 0))
        ++quotient;
    return static_cast<int>(quotient);
}

} // namespace

qint64 EmailSizeLimit(int speedIndex) {
    switch (speedIndex) {
    case int(EmailSpeed::Large):
        return 393216;
    case int(EmailSpeed::Small):
        return 32768;
    default:
        return 65536;
    }
}

double EmailScaleFactor(bool isBitmap, qint64 sizeLimit, qint64 fileSize) {
    // A size of zero or below would divide by zero or flip the sign, so the file is left at full
    // size.
    if (fileSize <= 0)
        return 1.0;
    if (isBitmap)
        return qMin(1.0, 16.0 * double(sizeLimit) / double(fileSize));
    // Unlike the bitmap case, this factor is not capped at 1. A 32768-byte file against 65536
    // gives 3.0.
    return 1.5 * double(sizeLimit) / double(fileSize);
}

int EmailScalePercent(double scaleFactor) {
    const int percent = RoundHalfEven(scaleFactor * 100.0);
    // Subtracting the remainder rounds down to a multiple of 4. A factor of 0.49152 gives 49, and
    // 49 - 1 = 48.
    const int cut = percent - percent % 4;
    // A very large file against a small limit would be cut to nothing and sent as one pixel.
    return cut > 0 ? cut : MinimumEmailScalePercent;
}

QSize EmailScaledSize(QSize size, int percent) {
    // A side of 10 at 4 percent gives 0.4, which rounds to 0 and is raised to 1.
    return {qMax(1, ScaleSide(size.width(), percent)), qMax(1, ScaleSide(size.height(), percent))};
}

void TEmailSubject::AddName(const QString& name) {
    // The length is checked before a name is appended, so the last name added can carry the text
    // past MaxLength. Text then falls back to the count.
    if (names_.isEmpty())
        names_ = name;
    else if (names_.size() < MaxLength)
        names_ += QStringLiteral(", ") + name;
}

QString TEmailSubject::Text(int attachedCount) const {
    if (names_.size() <= MaxLength)
        return names_;
    return QString::number(attachedCount) + QStringLiteral(" Images");
}

QString EmailFileSizeText(qint64 bytes, const QLocale& locale) {
    QLocale grouped = locale;
    // The group separator is switched on even when the caller's locale omits it.
    grouped.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return grouped.toString(double(bytes) / 1024.0, 'f', 2) + QStringLiteral(" KB");
}

QString WithExtension(const QString& name, const QString& extension) {
    const QString current = ExtractExtension(name);
    // As many characters as the extracted extension has are dropped from the end. When that
    // extension is empty, the whole name is kept and `extension` is appended.
    return name.left(name.size() - current.size()) + extension;
}
