// SPDX-License-Identifier: MIT
#include "imaging/ExifThumbnail.h"

#include "imaging/PhotoMetadata.h"

#include <QFile>
#include <QIODevice>

namespace {

constexpr quint16 TagThumbnailOffset = 0x0201; // JPEGInterchangeFormat
constexpr quint16 TagThumbnailLength = 0x0202; // JPEGInterchangeFormatLength

// Reads numbers of either byte order from a TIFF block, refusing anything past its end.
class TiffReader {
public:
    explicit TiffReader(const QByteArray& data) : data_(data) {}

    // At least the 8-byte header (the order mark, the number 42 and the first IFD offset) must be
    // present, so the later U32(4) reads inside the block.
    bool ReadOrder() {
        if (data_.size() < 8)
            return false;
        if (data_.startsWith("II*\0"))
            little_ = true;
        else if (data_.startsWith(QByteArray("MM\0*", 4)))
            little_ = false;
        else
            return false;
        return true;
    }
    bool Has(qint64 offset, qint64 length) const {
        // Offsets and lengths come from the file, so every read is checked first. A negative
        // range, or one that runs past the end, fails. The sum is taken in 64 bits.
        return offset >= 0 && length >= 0 && offset + length <= data_.size();
    }
    quint32 U16(qint64 offset) const { return Number(offset, 2); }
    quint32 U32(qint64 offset) const { return Number(offset, 4); }

private:
    // The value is built most significant byte first. In little-endian order the bytes are walked
    // from last to first, so the bytes 01 02 read 0x0201 little-endian and 0x0102 big-endian. No
    // bounds check is made here; callers check Has first.
    quint32 Number(qint64 offset, int bytes) const {
        quint32 value = 0;
        for (int i = 0; i < bytes; ++i) {
            const auto byte = static_cast<quint8>(data_[offset + (little_ ? bytes - 1 - i : i)]);
            value = (value << 8) | byte;
        }
        return value;
    }

    const QByteArray& data_;
    bool little_ = true;
};

// The offset of the IFD after the one at `ifd`, or 0.
quint32 NextIfd(const TiffReader& tiff, quint32 ifd) {
    // An IFD is a 2-byte entry count, then 12-byte entries, then the 4-byte offset of the next
    // IFD. An IFD at 8 with 3 entries has its link at 8 + 2 + 36 = 46.
    if (!tiff.Has(ifd, 2))
        return 0;
    const quint32 entries = tiff.U16(ifd);
    const qint64 next = qint64(ifd) + 2 + qint64(entries) * 12;
    return tiff.Has(next, 4) ? tiff.U32(next) : 0;
}

bool IsFrameHeader(quint8 marker) {
    // SOF0..SOF15 without DHT (C4), JPG (C8) and DAC (CC).
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool ReadBytes(QIODevice& device, char* into, qint64 count) {
    return device.read(into, count) == count;
}

} // namespace

QByteArray ExifTiffThumbnail(const QByteArray& tiffData) {
    TiffReader tiff(tiffData);
    if (!tiff.ReadOrder())
        return {};
    // IFD0 holds the main picture's tags. The thumbnail's tags are in IFD1, which is reached
    // through IFD0's next link.
    const quint32 ifd0 = tiff.U32(4);
    const quint32 ifd1 = NextIfd(tiff, ifd0);
    // A link that is missing, that points back at IFD0, or that lies outside the block gives no
    // thumbnail.
    if (ifd1 == 0 || ifd1 == ifd0 || !tiff.Has(ifd1, 2))
        return {};
    const quint32 entries = tiff.U16(ifd1);
    qint64 offset = -1;
    qint64 length = -1;
    for (quint32 i = 0; i < entries; ++i) {
        const qint64 entry = qint64(ifd1) + 2 + qint64(i) * 12;
        // The loop stops at the first entry that runs past the end. Tags found before it still
        // count.
        if (!tiff.Has(entry, 12))
            break;
        const quint32 tag = tiff.U16(entry);
        const quint32 type = tiff.U16(entry + 2);
        // LONG (4) as the standard says; SHORT (3) is seen from some writers.
        const quint32 value = type == 3 ? tiff.U16(entry + 8) : tiff.U32(entry + 8);
        if (tag == TagThumbnailOffset)
            offset = value;
        else if (tag == TagThumbnailLength)
            length = value;
    }
    // A length above 4 leaves room for the start-of-image check below, and the whole range must
    // lie inside the block.
    if (offset <= 0 || length <= 4 || !tiff.Has(offset, length))
        return {};
    const QByteArray jpeg = tiffData.mid(offset, length);
    // The thumbnail must begin with the JPEG start-of-image marker FF D8; otherwise it is not
    // used.
    if (static_cast<quint8>(jpeg[0]) != 0xFF || static_cast<quint8>(jpeg[1]) != 0xD8)
        return {};
    return jpeg;
}

std::optional<EmbeddedThumbnail> ReadEmbeddedThumbnail(QIODevice& device) {
    char soi[2];
    if (!ReadBytes(device, soi, 2) || quint8(soi[0]) != 0xFF || quint8(soi[1]) != 0xD8)
        return std::nullopt;
    QByteArray thumbnail;
    int orientation = 1;
    // Each pass reads one marker and either handles or skips its segment, until the frame header
    // gives the size or damage ends the walk.
    while (true) {
        char byte = 0;
        // Every marker begins with FF. Any other byte here means the segment lengths are off.
        if (!ReadBytes(device, &byte, 1) || quint8(byte) != 0xFF)
            return std::nullopt;
        quint8 marker = 0xFF;
        while (marker == 0xFF) { // fill bytes
            if (!ReadBytes(device, &byte, 1))
                return std::nullopt;
            marker = quint8(byte);
        }
        // A second start of image, an end of image, a start of scan or a stuffed zero before any
        // frame header leaves no size to report.
        if (marker == 0xD8 || marker == 0xD9 || marker == 0xDA || marker == 0x00)
            return std::nullopt; // no frame header before the data
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue; // markers without a length
        char lengthBytes[2];
        if (!ReadBytes(device, lengthBytes, 2))
            return std::nullopt;
        // The length field counts its own two bytes. Taking 2 away gives the payload: 0x0010 gives
        // 14.
        const int length = (quint8(lengthBytes[0]) << 8 | quint8(lengthBytes[1])) - 2;
        if (length < 0)
            return std::nullopt;
        if (IsFrameHeader(marker)) {
            char frame[5];
            if (length < 5 || !ReadBytes(device, frame, 5))
                return std::nullopt;
            // The frame header is a precision byte, then the height and the width, each
            // big-endian.
            const int height = quint8(frame[1]) << 8 | quint8(frame[2]);
            const int width = quint8(frame[3]) << 8 | quint8(frame[4]);
            if (width <= 0 || height <= 0)
                return std::nullopt;
            // The walk returns here, so the compressed picture is never read. The thumbnail may
            // still be empty when no usable EXIF block came first.
            return EmbeddedThumbnail{thumbnail, QSize(width, height), orientation};
        }
        // APP1 segments are read whole until one gives a thumbnail. Each "Exif" one read sets the
        // orientation again. Once a thumbnail is found, later APP1 segments are skipped by
        // seeking.
        if (marker == 0xE1 && thumbnail.isEmpty()) {
            const QByteArray payload = device.read(length);
            if (payload.size() != length)
                return std::nullopt;
            if (payload.startsWith(QByteArray("Exif\0\0", 6))) {
                thumbnail = ExifTiffThumbnail(payload.mid(6));
                orientation = ReadExifOrientation(payload.mid(6)).ExifValue();
            }
            // The payload has already been read, so there is nothing to seek past.
            continue;
        }
        // Other segments are skipped unread. A seek that fails ends the search with nothing.
        if (!device.seek(device.pos() + length))
            return std::nullopt;
    }
}

std::optional<EmbeddedThumbnail> ReadEmbeddedThumbnail(const QString& path) {
    // The file is opened read-only and is closed when it goes out of scope on each return.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return ReadEmbeddedThumbnail(file);
}
