// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <optional>

class QIODevice;

// The small JPEG a camera stores in the EXIF block of its photographs (IFD1 of the APP1
// "Exif" segment), with the picture's own size from its frame header. Only the segments before
// the frame header are read; the compressed picture is never touched.
struct EmbeddedThumbnail {
    QByteArray jpeg;     // the thumbnail's compressed bytes; empty when the file has none
    QSize pictureSize;   // the picture's size as stored (before any EXIF orientation)
    int orientation = 1; // the EXIF Orientation tag (1 when missing or damaged)
};

// Nothing when the file is not a JPEG or is damaged before its frame header. Safe on any
// thread.
std::optional<EmbeddedThumbnail> ReadEmbeddedThumbnail(const QString& path);
std::optional<EmbeddedThumbnail> ReadEmbeddedThumbnail(QIODevice& device);

// The IFD1 JPEG of an EXIF TIFF block (the APP1 payload after "Exif\0\0"); empty when none.
QByteArray ExifTiffThumbnail(const QByteArray& tiff);
