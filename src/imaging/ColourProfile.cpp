// SPDX-License-Identifier: MIT
#include "imaging/ColourProfile.h"

#include "imaging/Graphic.h"
#include "imaging/PhotoMetadata.h"

#include <lcms2.h>
#include <map>
#include <mutex>

namespace {

// One transform per profile, made on first use. A profile that cannot be used is remembered
// as null so it is not parsed again.
class TransformCache {
public:
    // The cache is a function-local static, so this runs once at program exit and deletes each
    // transform that was made.
    ~TransformCache() {
        for (auto& [profile, transform] : transforms_)
            if (transform)
                cmsDeleteTransform(transform);
    }

    // Keyed by the profile bytes. The lock is held through Make, so a new profile is built once,
    // even when two threads ask for it together. A profile that failed is stored as null and
    // returns at once.
    cmsHTRANSFORM For(const QByteArray& icc) {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto it = transforms_.find(icc);
        if (it != transforms_.end())
            return it->second;
        cmsHTRANSFORM transform = Make(icc);
        if (transform)
            ++made_;
        transforms_.emplace(icc, transform);
        return transform;
    }

    // Counts only transforms that were actually made, not profiles remembered as null.
    int Made() {
        std::lock_guard<std::mutex> lock(mutex_);
        return made_;
    }

private:
    static cmsHTRANSFORM Make(const QByteArray& icc) {
        cmsHPROFILE source = cmsOpenProfileFromMem(icc.constData(), cmsUInt32Number(icc.size()));
        if (!source)
            return nullptr;
        cmsHTRANSFORM transform = nullptr;
        // Only profiles for RGB data get a transform; any other kind is remembered as null.
        if (cmsGetColorSpace(source) == cmsSigRgbData) {
            cmsHPROFILE srgb = cmsCreate_sRGBProfile();
            // No one-pixel cache: that cache is what would make sharing across threads unsafe.
            // QImage's 32-bit formats are B, G, R, A in memory on little-endian machines.
            const cmsUInt32Number format =
                Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? TYPE_BGRA_8 : TYPE_ARGB_8;
            // With cmsFLAGS_COPY_ALPHA the alpha byte passes through unchanged.
            transform = cmsCreateTransform(source, format, srgb, format, INTENT_PERCEPTUAL,
                                           cmsFLAGS_NOCACHE | cmsFLAGS_COPY_ALPHA);
            cmsCloseProfile(srgb);
        }
        cmsCloseProfile(source);
        return transform;
    }

    std::mutex mutex_;
    std::map<QByteArray, cmsHTRANSFORM> transforms_;
    int made_ = 0;
};

TransformCache& Cache() {
    static TransformCache cache;
    return cache;
}

// Drops the library's error messages; bad profiles are handled through null results instead.
void IgnoreLcmsErrors(cmsContext, cmsUInt32Number, const char*) {
}

} // namespace

void ConvertToSrgb(QImage& image, const QByteArray& icc) {
    if (icc.isEmpty() || image.isNull())
        return;
    static std::once_flag quiet;
    // Installed once, before any profile is parsed.
    std::call_once(quiet, [] { cmsSetLogErrorHandler(IgnoreLcmsErrors); });
    cmsHTRANSFORM transform = Cache().For(icc);
    if (!transform)
        return;
    switch (image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
        break;
    // Premultiplied and all other formats are turned into plain 32-bit pixels, so the transform
    // never sees premultiplied colour.
    case QImage::Format_ARGB32_Premultiplied:
    default:
        image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32
                                                              : QImage::Format_RGB32);
        break;
    }
    const auto width = cmsUInt32Number(image.width());
    // Transformed one scan line at a time, in place, since a row's bytes may be padded past width
    // pixels.
    for (int y = 0; y < image.height(); ++y) {
        uchar* row = image.scanLine(y);
        cmsDoTransform(transform, row, row, width);
    }
}

int ColourTransformsMade() {
    return Cache().Made();
}

bool HasColourProfile(const TGraphic& graphic) {
    const std::shared_ptr<const PhotoMetadata> metadata = graphic.Metadata();
    return metadata && !metadata->iccProfile.isEmpty();
}

QImage DisplayPixels(const TGraphic& graphic) {
    QImage image = graphic.ToImage();
    // Only with metadata; an empty profile returns at once inside ConvertToSrgb.
    if (const std::shared_ptr<const PhotoMetadata> metadata = graphic.Metadata())
        ConvertToSrgb(image, metadata->iccProfile);
    return image;
}
