// SPDX-License-Identifier: MIT
#include "ExifFixture.h"

#include "imaging/ExifThumbnail.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

using namespace exif_test;

std::optional<EmbeddedThumbnail> Read(const QByteArray& bytes) {
    // ReadEmbeddedThumbnail takes a device, so the bytes are wrapped in a read-only QBuffer.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return ReadEmbeddedThumbnail(buffer);
}

TEST(ExifThumbnail, FindsTheThumbnailAndThePictureSizeInEitherByteOrder) {
    for (const bool little : {true, false}) {
        SCOPED_TRACE(little ? "little-endian" : "big-endian");
        const QByteArray thumbnail = SolidJpeg(QSize(160, 120), Qt::green);
        const std::optional<EmbeddedThumbnail> found =
            Read(WithExifThumbnail(SolidJpeg(QSize(640, 480), Qt::red), thumbnail, little));
        ASSERT_TRUE(found);
        // The thumbnail must come back byte for byte, in both byte orders.
        EXPECT_EQ(found->jpeg, thumbnail);
        EXPECT_EQ(found->pictureSize, QSize(640, 480));
    }
}

TEST(ExifThumbnail, APlainJpegHasASizeButNoThumbnail) {
    const std::optional<EmbeddedThumbnail> found = Read(SolidJpeg(QSize(33, 17), Qt::red));
    ASSERT_TRUE(found);
    // A JPEG without EXIF still yields a value: its size, with an empty thumbnail.
    EXPECT_TRUE(found->jpeg.isEmpty());
    EXPECT_EQ(found->pictureSize, QSize(33, 17));
}

TEST(ExifThumbnail, DamagedDataGivesNothingOrNoThumbnailAndNeverReadsOutside) {
    const QByteArray good = CameraJpeg(QSize(64, 48), Qt::red, QSize(80, 60), Qt::green);
    EXPECT_FALSE(Read(QByteArray("not a jpeg")));
    EXPECT_FALSE(Read(good.left(2)));
    // Every truncation of the EXIF segment and every single damaged byte in it: no crash.
    const int exifEnd = 4 + 2 + 6 + 56 + 200;
    for (int cut = 0; cut < exifEnd && cut < good.size(); ++cut)
        Read(good.left(cut));
    for (int at = 2; at < exifEnd && at < good.size(); ++at) {
        QByteArray damaged = good;
        // 0xFF minus a byte flips all eight of its bits.
        damaged[at] = char(0xFF - quint8(damaged[at]));
        const std::optional<EmbeddedThumbnail> found = Read(damaged);
        if (found && !found->jpeg.isEmpty()) {
            // Whatever thumbnail a damaged file yields must be a run of bytes present in the
            // input.
            EXPECT_TRUE(damaged.contains(found->jpeg));
        }
    }
}

TEST(ExifThumbnail, AnIfd1PointingPastTheBlockIsNoThumbnail) {
    QByteArray tiff = ExifTiff(SolidJpeg(QSize(8, 8), Qt::green));
    // The length in tag 0x0202 now reaches past the end of the block.
    tiff.chop(10); // the thumbnail's last bytes are missing
    EXPECT_TRUE(ExifTiffThumbnail(tiff).isEmpty());
    // This IFD0 offset of 0x7fffffff lies far beyond the 8 bytes given.
    EXPECT_TRUE(ExifTiffThumbnail(QByteArray("II*\0\xff\xff\xff\x7f", 8)).isEmpty());
}

} // namespace
