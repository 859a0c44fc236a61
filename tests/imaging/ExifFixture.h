// SPDX-License-Identifier: MIT
// Camera-like JPEG files: a picture of one colour with an EXIF block whose IFD1 holds a
// thumbnail JPEG of another colour, assembled byte by byte in either byte order.
#pragma once

#include "imaging/JpegImage.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>

namespace exif_test {

inline void AppendNumber(QByteArray& out, quint32 value, int bytes, bool little) {
    for (int i = 0; i < bytes; ++i) {
        const int shift = 8 * (little ? i : bytes - 1 - i);
        out.append(char((value >> shift) & 0xff));
    }
}

inline void AppendEntry(QByteArray& out, quint16 tag, quint16 type, quint32 value, bool little) {
    AppendNumber(out, tag, 2, little);
    AppendNumber(out, type, 2, little);
    AppendNumber(out, 1, 4, little);
    if (type == 3) { // a SHORT sits in the first two bytes of the value field
        AppendNumber(out, value, 2, little);
        AppendNumber(out, 0, 2, little);
    } else {
        AppendNumber(out, value, 4, little);
    }
}

// The TIFF block: IFD0 with an orientation entry, IFD1 pointing at `thumbnail`.
inline QByteArray ExifTiff(const QByteArray& thumbnail, bool little = true,
                           quint16 orientation = 1) {
    QByteArray tiff = little ? QByteArray("II*\0", 4) : QByteArray("MM\0*", 4);
    AppendNumber(tiff, 8, 4, little);
    const quint32 ifd1 = 8 + 2 + 12 + 4;
    AppendNumber(tiff, 1, 2, little);
    AppendEntry(tiff, 0x0112, 3, orientation, little);
    AppendNumber(tiff, ifd1, 4, little);
    const quint32 data = ifd1 + 2 + 2 * 12 + 4;
    AppendNumber(tiff, 2, 2, little);
    AppendEntry(tiff, 0x0201, 4, data, little);
    AppendEntry(tiff, 0x0202, 4, quint32(thumbnail.size()), little);
    AppendNumber(tiff, 0, 4, little);
    return tiff + thumbnail;
}

inline QByteArray SolidJpeg(QSize size, QColor colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return EncodeJpeg(image);
}

// `picture` with an APP1 "Exif" segment carrying `thumbnail`, right after the start marker.
inline QByteArray WithExifThumbnail(const QByteArray& picture, const QByteArray& thumbnail,
                                    bool little = true, quint16 orientation = 1) {
    const QByteArray payload = QByteArray("Exif\0\0", 6) + ExifTiff(thumbnail, little, orientation);
    QByteArray segment("\xFF\xE1", 2);
    AppendNumber(segment, quint32(payload.size() + 2), 2, false);
    return picture.left(2) + segment + payload + picture.mid(2);
}

// A `pictureSize` picture in `pictureColour` carrying a `thumbnailSize` thumbnail in
// `thumbnailColour`.
inline QByteArray CameraJpeg(QSize pictureSize, QColor pictureColour, QSize thumbnailSize,
                             QColor thumbnailColour, bool little = true) {
    return WithExifThumbnail(SolidJpeg(pictureSize, pictureColour),
                             SolidJpeg(thumbnailSize, thumbnailColour), little);
}

} // namespace exif_test
