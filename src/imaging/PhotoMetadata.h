// SPDX-License-Identifier: MIT
#pragma once

#include "imaging/ImageFormats.h"
#include "imaging/Orientation.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QSize>
#include <memory>

// What a photograph carries besides its pixels, as read from its JPEG or PNG file. Shared,
// never changed after reading, so pictures and their transformed bitmaps can point at it from
// any thread.
struct PhotoMetadata {
    GraphicKind sourceKind = GraphicKind::Jpeg; // Jpeg or Png
    // The file as read: EXIF, XMP, IPTC and the comment are copied from it when saving.
    QByteArray source;
    // The EXIF Orientation of the file (as stored when missing or damaged).
    Orientation orientation;
    // The embedded colour profile, empty when none.
    QByteArray iccProfile;
};

// The Orientation tag of an EXIF block (the TIFF data after the "Exif\0\0" of a JPEG's APP1 or
// in a PNG's eXIf chunk). Missing, damaged or out-of-range gives "as stored"; never throws.
Orientation ReadExifOrientation(QByteArrayView tiffData);

// The metadata of a PNG file (eXIf or text-chunk EXIF, XMP, iCCP), or null when it carries
// none. A damaged block is ignored; never throws.
std::shared_ptr<const PhotoMetadata> ReadPngMetadata(const QByteArray& file);

// What a picture file of a kind the metadata library reads (TIFF, WebP among them) says about
// showing its pixels: the embedded colour profile (empty when none) and the EXIF Orientation
// ("as stored" when missing). Unreadable metadata gives both defaults; never throws.
struct EmbeddedPictureFacts {
    QByteArray iccProfile;
    Orientation orientation;
};
EmbeddedPictureFacts ReadEmbeddedFacts(const QByteArray& file);

// `encoded` (a complete JPEG or PNG file of `kind`, made from the photograph's pixels as they
// are now, upright, `size` pixels) with the metadata of the photograph's file put in: EXIF with
// Orientation 1, the new pixel dimensions and no embedded thumbnail, XMP with the same
// updates, IPTC, the colour profile and the comment. Whatever cannot be carried over (a
// damaged block) is left out; the pixels are never lost over it.
QByteArray WithPhotoMetadata(const QByteArray& encoded, GraphicKind kind,
                             const PhotoMetadata& metadata, QSize size);
