// SPDX-License-Identifier: MIT
#pragma once

#include "imaging/ReadOnlyRaster.h"

// HEIF and AVIF pictures, read through libheif (HEVC and AV1 coded images). The primary image is
// shown with the transformations the file gives it (rotation, mirroring, cropping). Decoded for a
// small box, the file's own embedded thumbnail serves instead of the primary image when it is
// large enough to cover the picture fitted into the box and has the primary image's shape.
// Decoding is safe from any thread: every call has its own libheif context.
class TLibheifImage : public TReadOnlyRaster {
protected:
    Decoded Decode(const QByteArray& data, QSize box) final;
    // "HEIF image" or "AVIF image": starts every error message.
    virtual QString What() const = 0;
};

class THeifImage final : public TLibheifImage {
public:
    GraphicKind Kind() const override { return GraphicKind::Heif; }
    std::unique_ptr<TGraphic> Clone() const override;

protected:
    QString What() const override { return QStringLiteral("HEIF image"); }
};

class TAvifImage final : public TLibheifImage {
public:
    GraphicKind Kind() const override { return GraphicKind::Avif; }
    std::unique_ptr<TGraphic> Clone() const override;

protected:
    QString What() const override { return QStringLiteral("AVIF image"); }
};

// How many images libheif has decoded in this process, for tests and benchmarks: primary images
// and embedded thumbnails.
struct HeifDecodeCounts {
    int primary = 0;
    int thumbnail = 0;
};
HeifDecodeCounts HeifDecodesSoFar();

// Whether this build of libheif can decode HEVC (HEIC) and AV1 (AVIF) images.
bool HeifCanDecodeHevc();
bool HeifCanDecodeAv1();
