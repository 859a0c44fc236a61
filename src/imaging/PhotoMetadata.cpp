// SPDX-License-Identifier: MIT
#include "imaging/PhotoMetadata.h"

#include <QtEndian>
#include <exiv2/exiv2.hpp>
#include <exiv2/webpimage.hpp>
#include <mutex>

namespace {

std::mutex xmpRegistration;

void LockXmp(void*, bool lock) {
    if (lock)
        xmpRegistration.lock();
    else
        xmpRegistration.unlock();
}

// The XMP toolkit must be set up once before any thread uses it; Exiv2's warnings about odd
// files are not the user's business.
void PrepareExiv2() {
    static std::once_flag once;
    std::call_once(once, [] {
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        Exiv2::XmpParser::initialize(LockXmp, nullptr);
    });
}

const Exiv2::byte* Bytes(QByteArrayView data) {
    return reinterpret_cast<const Exiv2::byte*>(data.data());
}

// Exiv2's reader of `file` when it is one of the kinds whose metadata the program reads and
// writes (JPEG, PNG, WebP, TIFF), else null. Exiv2's own detection would also hand a file
// that merely claims to be a picture to its readers of other kinds, such as movies, which are
// not made for hostile input (one loops for ever on a damaged movie header).
Exiv2::Image::AutoPtr OpenPicture(QByteArrayView file) {
    const int type = Exiv2::ImageFactory::getType(Bytes(file), long(file.size()));
    if (type != Exiv2::ImageType::jpeg && type != Exiv2::ImageType::png &&
        type != Exiv2::ImageType::webp && type != Exiv2::ImageType::tiff)
        return Exiv2::Image::AutoPtr();
    return Exiv2::ImageFactory::open(Bytes(file), long(file.size()));
}

Orientation OrientationOf(const Exiv2::ExifData& exif) {
    const auto it = exif.findKey(Exiv2::ExifKey("Exif.Image.Orientation"));
    if (it == exif.end() || it->count() < 1)
        return Orientation();
    return Orientation::FromExif(int(it->toLong()));
}

// The data of the first eXIf chunk of a PNG file, empty when there is none.
QByteArrayView PngExifChunk(QByteArrayView file) {
    qsizetype at = 8;
    while (file.size() - at >= 12) {
        const quint32 length = qFromBigEndian<quint32>(file.data() + at);
        if (length > quint32(file.size() - at - 12))
            break;
        const QByteArrayView type = file.sliced(at + 4, 4);
        if (type == QByteArrayView("eXIf"))
            return file.sliced(at + 8, length);
        if (type == QByteArrayView("IDAT") || type == QByteArrayView("IEND"))
            break;
        at += 12 + qsizetype(length);
    }
    return {};
}

void UpdateExif(Exiv2::ExifData& exif, QSize size) {
    exif["Exif.Image.Orientation"] = uint16_t(1);
    for (const char* key : {"Exif.Photo.PixelXDimension", "Exif.Image.ImageWidth"}) {
        const auto it = exif.findKey(Exiv2::ExifKey(key));
        if (it != exif.end())
            it->setValue(std::to_string(size.width()));
    }
    for (const char* key : {"Exif.Photo.PixelYDimension", "Exif.Image.ImageLength"}) {
        const auto it = exif.findKey(Exiv2::ExifKey(key));
        if (it != exif.end())
            it->setValue(std::to_string(size.height()));
    }
    // The camera's thumbnail shows the old pixels; a stale one is worse than none.
    Exiv2::ExifThumb(exif).erase();
}

void UpdateXmp(Exiv2::XmpData& xmp, QSize size) {
    const auto set = [&xmp](const char* key, const std::string& value) {
        const auto it = xmp.findKey(Exiv2::XmpKey(key));
        if (it != xmp.end())
            it->setValue(value);
    };
    set("Xmp.tiff.Orientation", "1");
    set("Xmp.exif.PixelXDimension", std::to_string(size.width()));
    set("Xmp.exif.PixelYDimension", std::to_string(size.height()));
    set("Xmp.tiff.ImageWidth", std::to_string(size.width()));
    set("Xmp.tiff.ImageLength", std::to_string(size.height()));
}

struct SourceBlocks {
    Exiv2::ExifData exif;
    Exiv2::XmpData xmp;
    Exiv2::IptcData iptc;
    std::string comment;
};

SourceBlocks ReadSourceBlocks(const PhotoMetadata& metadata) {
    SourceBlocks blocks;
    if (metadata.source.isEmpty())
        return blocks;
    try {
        auto image = OpenPicture(metadata.source);
        if (!image.get())
            throw Exiv2::Error(Exiv2::kerNotAnImage);
        image->readMetadata();
        blocks.exif = image->exifData();
        blocks.xmp = image->xmpData();
        blocks.iptc = image->iptcData();
        blocks.comment = image->comment();
    } catch (const std::exception&) {
        // a damaged file carries over what could be read before the damage, or nothing
    }
    if (blocks.exif.empty() && metadata.sourceKind == GraphicKind::Png) {
        const QByteArrayView chunk = PngExifChunk(metadata.source);
        try {
            if (!chunk.isEmpty())
                Exiv2::ExifParser::decode(blocks.exif, Bytes(chunk), uint32_t(chunk.size()));
        } catch (const std::exception&) {
            blocks.exif.clear();
        }
    }
    return blocks;
}

// One attempt at writing the blocks into `encoded`; throws when Exiv2 cannot.
QByteArray WriteBlocks(const QByteArray& encoded, const SourceBlocks& blocks, const QByteArray& icc,
                       bool withExif) {
    auto image = OpenPicture(encoded);
    if (!image.get())
        throw Exiv2::Error(Exiv2::kerNotAnImage);
    image->readMetadata();
    if (withExif)
        image->setExifData(blocks.exif);
    image->setXmpData(blocks.xmp);
    image->setIptcData(blocks.iptc);
    if (!blocks.comment.empty())
        image->setComment(blocks.comment);
    if (!icc.isEmpty()) {
        Exiv2::DataBuf profile(Bytes(icc), long(icc.size()));
        image->setIccProfile(profile, false);
    }
    image->writeMetadata();
    Exiv2::BasicIo& io = image->io();
    if (io.open() != 0)
        throw Exiv2::Error(Exiv2::kerDataSourceOpenFailed, "memory");
    const Exiv2::DataBuf written = io.read(long(io.size()));
    io.close();
    return QByteArray(reinterpret_cast<const char*>(written.pData_), written.size_);
}

} // namespace

Orientation ReadExifOrientation(QByteArrayView tiffData) {
    if (tiffData.isEmpty())
        return Orientation();
    PrepareExiv2();
    try {
        Exiv2::ExifData exif;
        Exiv2::ExifParser::decode(exif, Bytes(tiffData), uint32_t(tiffData.size()));
        return OrientationOf(exif);
    } catch (const std::exception&) {
        return Orientation();
    }
}

namespace {

QByteArray IccProfileOf(Exiv2::Image& image) {
    if (!image.iccProfileDefined())
        return QByteArray();
    const Exiv2::DataBuf* icc = image.iccProfile();
    return QByteArray(reinterpret_cast<const char*>(icc->pData_), icc->size_);
}

} // namespace

EmbeddedPictureFacts ReadEmbeddedFacts(const QByteArray& file) {
    PrepareExiv2();
    EmbeddedPictureFacts facts;
    try {
        auto image = OpenPicture(file);
        if (!image.get())
            return facts;
        image->readMetadata();
        facts.iccProfile = IccProfileOf(*image);
        facts.orientation = OrientationOf(image->exifData());
    } catch (const std::exception&) {
        // unreadable metadata: the pixels are shown as stored
    }
    return facts;
}

std::shared_ptr<const PhotoMetadata> ReadPngMetadata(const QByteArray& file) {
    PrepareExiv2();
    auto metadata = std::make_shared<PhotoMetadata>();
    metadata->sourceKind = GraphicKind::Png;
    bool found = false;
    try {
        auto image = OpenPicture(file);
        if (!image.get())
            throw Exiv2::Error(Exiv2::kerNotAnImage);
        image->readMetadata();
        found = !image->exifData().empty() || !image->xmpData().empty() ||
                !image->iptcData().empty() || !image->comment().empty();
        metadata->orientation = OrientationOf(image->exifData());
        metadata->iccProfile = IccProfileOf(*image);
        found = found || !metadata->iccProfile.isEmpty();
    } catch (const std::exception&) {
        // unreadable metadata: the pixels are shown as stored
    }
    const QByteArrayView exifChunk = PngExifChunk(file);
    if (!exifChunk.isEmpty()) {
        found = true;
        if (metadata->orientation.IsIdentity())
            metadata->orientation = ReadExifOrientation(exifChunk);
    }
    if (!found)
        return nullptr;
    metadata->source = file;
    return metadata;
}

QByteArray WithPhotoMetadata(const QByteArray& encoded, GraphicKind kind,
                             const PhotoMetadata& metadata, QSize size) {
    if (kind != GraphicKind::Jpeg && kind != GraphicKind::Png)
        return encoded;
    PrepareExiv2();
    SourceBlocks blocks = ReadSourceBlocks(metadata);
    try {
        if (!blocks.exif.empty())
            UpdateExif(blocks.exif, size);
        UpdateXmp(blocks.xmp, size);
    } catch (const std::exception&) {
        blocks.exif.clear();
    }
    // A block Exiv2 cannot write back is dropped rather than the save refused.
    for (const bool withExif : {true, false}) {
        try {
            return WriteBlocks(encoded, blocks, metadata.iccProfile, withExif);
        } catch (const std::exception&) {
        }
    }
    try {
        return WriteBlocks(encoded, SourceBlocks(), metadata.iccProfile, false);
    } catch (const std::exception&) {
        return encoded;
    }
}
