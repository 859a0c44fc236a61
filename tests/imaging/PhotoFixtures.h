// SPDX-License-Identifier: MIT
// Photographs as cameras and phones write them, made by the tests: pictures with known corner
// colours stored turned as each EXIF orientation says, EXIF/XMP/IPTC/ICC/comment put in with
// Exiv2, and colour profiles made with Little CMS (one that swaps red and green, as a matrix
// profile and as a table-based one).
#pragma once

#include "imaging/JpegImage.h"

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <algorithm>
#include <exiv2/exiv2.hpp>
#include <functional>
#include <lcms2.h>

namespace photo_test {

// Red, green, blue and yellow quarters (top-left, top-right, bottom-left, bottom-right). With
// `noisyMiddle` the middle third carries noise, so the JPEG is large but the corners stay clean.
inline QImage QuadrantPicture(int width, int height, bool noisyMiddle = false) {
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(13);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool right = x >= width / 2;
            const bool bottom = y >= height / 2;
            QRgb colour = !bottom ? (right ? qRgb(0, 255, 0) : qRgb(255, 0, 0))
                                  : (right ? qRgb(255, 255, 0) : qRgb(0, 0, 255));
            if (noisyMiddle && x > width / 3 && x < 2 * width / 3)
                colour = qRgb(random.bounded(256), random.bounded(256), random.bounded(256));
            image.setPixel(x, y, colour);
        }
    return image;
}

enum Corner { TopLeft, TopRight, BottomLeft, BottomRight };

// The average colour of a few pixels just inside the corner.
inline QColor CornerColour(const QImage& image, Corner corner) {
    const int inset = std::max(1, std::min(image.width(), image.height()) / 10);
    const int x0 = corner == TopLeft || corner == BottomLeft ? inset : image.width() - 1 - inset;
    const int y0 = corner == TopLeft || corner == TopRight ? inset : image.height() - 1 - inset;
    int r = 0, g = 0, b = 0, n = 0;
    for (int y = y0 - 1; y <= y0 + 1; ++y)
        for (int x = x0 - 1; x <= x0 + 1; ++x) {
            const QRgb p = image.pixel(std::clamp(x, 0, image.width() - 1),
                                       std::clamp(y, 0, image.height() - 1));
            r += qRed(p);
            g += qGreen(p);
            b += qBlue(p);
            ++n;
        }
    return QColor(r / n, g / n, b / n);
}

// Loosely: each channel within 48 of the expected one (JPEG and colour conversion round).
inline bool Near(const QColor& actual, QRgb expected, int tolerance = 48) {
    return std::abs(actual.red() - qRed(expected)) <= tolerance &&
           std::abs(actual.green() - qGreen(expected)) <= tolerance &&
           std::abs(actual.blue() - qBlue(expected)) <= tolerance;
}

// True when the picture shows the quadrants upright.
inline bool ShowsQuadrantsUpright(const QImage& image) {
    return Near(CornerColour(image, TopLeft), qRgb(255, 0, 0)) &&
           Near(CornerColour(image, TopRight), qRgb(0, 255, 0)) &&
           Near(CornerColour(image, BottomLeft), qRgb(0, 0, 255)) &&
           Near(CornerColour(image, BottomRight), qRgb(255, 255, 0));
}

// The stored pixels of an upright picture for EXIF orientation `value`, from the tag's own
// definition: which side of the upright picture the stored first row and first column are.
inline QImage StoredForOrientation(const QImage& upright, int value) {
    enum Side { Top, Bottom, Left, Right };
    static const struct {
        Side row0, column0;
    } sides[8] = {{Top, Left}, {Top, Right}, {Bottom, Right}, {Bottom, Left},
                  {Left, Top}, {Right, Top}, {Right, Bottom}, {Left, Bottom}};
    const auto s = sides[value - 1];
    const int w = upright.width();
    const int h = upright.height();
    const bool swapped = value >= 5;
    QImage stored(swapped ? h : w, swapped ? w : h, QImage::Format_RGB32);
    for (int r = 0; r < stored.height(); ++r)
        for (int c = 0; c < stored.width(); ++c) {
            int ux, uy;
            if (swapped) {
                ux = s.row0 == Left ? r : w - 1 - r;
                uy = s.column0 == Top ? c : h - 1 - c;
            } else {
                uy = s.row0 == Top ? r : h - 1 - r;
                ux = s.column0 == Left ? c : w - 1 - c;
            }
            stored.setPixel(c, r, upright.pixel(ux, uy));
        }
    return stored;
}

struct Tags {
    std::function<void(Exiv2::ExifData&)> exif;
    std::function<void(Exiv2::XmpData&)> xmp;
    std::function<void(Exiv2::IptcData&)> iptc;
    std::string comment;
    QByteArray icc;
};

// `file` (a JPEG or PNG) with the tags written in by Exiv2.
inline QByteArray Tagged(const QByteArray& file, const Tags& tags) {
    auto image = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(file.constData()),
                                           long(file.size()));
    image->readMetadata();
    Exiv2::ExifData exif = image->exifData();
    Exiv2::XmpData xmp = image->xmpData();
    Exiv2::IptcData iptc = image->iptcData();
    if (tags.exif)
        tags.exif(exif);
    if (tags.xmp)
        tags.xmp(xmp);
    if (tags.iptc)
        tags.iptc(iptc);
    image->setExifData(exif);
    image->setXmpData(xmp);
    image->setIptcData(iptc);
    if (!tags.comment.empty())
        image->setComment(tags.comment);
    if (!tags.icc.isEmpty()) {
        Exiv2::DataBuf profile(reinterpret_cast<const Exiv2::byte*>(tags.icc.constData()),
                               long(tags.icc.size()));
        image->setIccProfile(profile, false);
    }
    image->writeMetadata();
    Exiv2::BasicIo& io = image->io();
    io.open();
    const Exiv2::DataBuf bytes = io.read(long(io.size()));
    io.close();
    return QByteArray(reinterpret_cast<const char*>(bytes.pData_), bytes.size_);
}

inline QByteArray WithOrientation(const QByteArray& file, int value) {
    return Tagged(file,
                  {[value](Exiv2::ExifData& e) { e["Exif.Image.Orientation"] = uint16_t(value); },
                   {},
                   {},
                   {},
                   {}});
}

// What Exiv2 reads back from a file.
struct ReadBack {
    Exiv2::ExifData exif;
    Exiv2::XmpData xmp;
    Exiv2::IptcData iptc;
    std::string comment;
    QByteArray icc;
    std::string Exif(const char* key) const {
        const auto it = exif.findKey(Exiv2::ExifKey(key));
        return it == exif.end() ? std::string() : it->toString();
    }
    std::string Xmp(const char* key) const {
        const auto it = xmp.findKey(Exiv2::XmpKey(key));
        return it == xmp.end() ? std::string() : it->toString();
    }
    std::string Iptc(const char* key) const {
        const auto it = iptc.findKey(Exiv2::IptcKey(key));
        return it == iptc.end() ? std::string() : it->toString();
    }
};

inline ReadBack ReadTags(const QByteArray& file) {
    auto image = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(file.constData()),
                                           long(file.size()));
    image->readMetadata();
    ReadBack back{image->exifData(), image->xmpData(), image->iptcData(), image->comment(), {}};
    if (image->iccProfileDefined())
        back.icc = QByteArray(reinterpret_cast<const char*>(image->iccProfile()->pData_),
                              image->iccProfile()->size_);
    return back;
}

inline QByteArray SavedProfile(cmsHPROFILE profile) {
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    QByteArray bytes(qsizetype(size), '\0');
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

// An RGB matrix profile like sRGB with the red and green primaries swapped: stored red shows
// green and stored green shows red.
inline cmsHPROFILE SwappedProfileHandle() {
    const cmsCIExyY white = {0.3127, 0.3290, 1.0};
    const cmsCIExyYTRIPLE primaries = {
        {0.30, 0.60, 1.0}, {0.64, 0.33, 1.0}, {0.15, 0.06, 1.0}}; // red slot holds green
    const cmsFloat64Number srgb[5] = {2.4, 1.0 / 1.055, 0.055 / 1.055, 1.0 / 12.92, 0.04045};
    cmsToneCurve* curve = cmsBuildParametricToneCurve(nullptr, 4, srgb);
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsFreeToneCurve(curve);
    return profile;
}

inline QByteArray SwappedMatrixProfile() {
    return SavedProfile(SwappedProfileHandle());
}

// The same colours as a table-based (LUT) input profile: an AToB0 colour table sampled from
// the matrix profile, and no matrix at all.
inline QByteArray SwappedTableProfile() {
    cmsHPROFILE matrix = SwappedProfileHandle();
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    cmsHTRANSFORM toLab =
        cmsCreateTransform(matrix, TYPE_RGB_16, lab, TYPE_Lab_16, INTENT_PERCEPTUAL, 0);
    cmsCloseProfile(matrix);
    cmsCloseProfile(lab);
    cmsStage* table = cmsStageAllocCLut16bit(nullptr, 17, 3, 3, nullptr);
    cmsStageSampleCLut16bit(
        table,
        [](const cmsUInt16Number in[], cmsUInt16Number out[], void* cargo) -> cmsInt32Number {
            cmsDoTransform(static_cast<cmsHTRANSFORM>(cargo), in, out, 1);
            return TRUE;
        },
        toLab, 0);
    cmsDeleteTransform(toLab);
    // The table form of AToB0 has identity curves before and after the table.
    cmsPipeline* pipeline = cmsPipelineAlloc(nullptr, 3, 3);
    cmsPipelineInsertStage(pipeline, cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, nullptr));
    cmsPipelineInsertStage(pipeline, cmsAT_END, table);
    cmsPipelineInsertStage(pipeline, cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, nullptr));
    cmsHPROFILE profile = cmsCreateProfilePlaceholder(nullptr);
    cmsSetProfileVersion(profile, 4.3);
    cmsSetDeviceClass(profile, cmsSigInputClass);
    cmsSetColorSpace(profile, cmsSigRgbData);
    cmsSetPCS(profile, cmsSigLabData);
    cmsWriteTag(profile, cmsSigAToB0Tag, pipeline);
    cmsWriteTag(profile, cmsSigMediaWhitePointTag, cmsD50_XYZ());
    cmsPipelineFree(pipeline);
    return SavedProfile(profile);
}

inline bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace photo_test
