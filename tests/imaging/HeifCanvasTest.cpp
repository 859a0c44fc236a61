// SPDX-License-Identifier: MIT
// The largest frame an AV1 sequence header allows, read before an AVIF picture is decoded so that
// a stream coding more than its picture declares is refused. The headers here are written bit by
// bit: encoders write only the short form of still pictures, the long form comes from video.
#include "imaging/HeifCanvas.h"

#include <gtest/gtest.h>

namespace {

class BitWriter {
public:
    BitWriter& Put(quint64 value, int count) {
        for (int i = count - 1; i >= 0; --i)
            PutBit(int(value >> i & 1));
        return *this;
    }
    // The bits so far, the last byte filled with zeros, and `padding` bytes of what follows the
    // sizes in a real header (colour set-up and the like).
    QByteArray Bytes(int padding = 4) const { return bytes_ + QByteArray(padding, '\0'); }

private:
    void PutBit(int bit) {
        if (bits_ % 8 == 0)
            bytes_.append('\0');
        if (bit)
            bytes_[bits_ / 8] = char(bytes_[bits_ / 8] | 0x80 >> bits_ % 8);
        ++bits_;
    }
    QByteArray bytes_;
    qint64 bits_ = 0;
};

// The sizes at the end of every header: how many bits each takes, then each less one.
void PutSizes(BitWriter& bits, int widthBits, int heightBits, QSize size) {
    bits.Put(quint64(widthBits - 1), 4).Put(quint64(heightBits - 1), 4);
    bits.Put(quint64(size.width() - 1), widthBits).Put(quint64(size.height() - 1), heightBits);
}

// The short header of a still picture: profile, still picture, short form, level.
QByteArray StillPictureHeader(QSize size, int widthBits, int heightBits) {
    BitWriter bits;
    bits.Put(0, 3).Put(1, 1).Put(1, 1).Put(31, 5);
    PutSizes(bits, widthBits, heightBits, size);
    return bits.Bytes();
}

// A video's header: timing information with a picture interval, a decoder model, and two
// operating points, the first with a tier, its decoder model's delays and a display delay.
QByteArray VideoHeader(QSize size, bool timing) {
    BitWriter bits;
    bits.Put(0, 3).Put(0, 1).Put(0, 1); // profile, not a still picture, the long form
    bits.Put(timing ? 1 : 0, 1);
    if (timing) {
        bits.Put(1001, 32).Put(60000, 32);                 // display tick, time scale
        bits.Put(1, 1).Put(0b00101, 5);                    // equal intervals, of 4 + 1 ticks
        bits.Put(1, 1);                                    // a decoder model
        bits.Put(9, 5).Put(90000, 32).Put(3, 5).Put(4, 5); // delays of 10 bits
    }
    bits.Put(1, 1);                           // display delays
    bits.Put(1, 5);                           // two operating points
    bits.Put(0x101, 12).Put(12, 5).Put(1, 1); // layers, level 12, so a tier
    if (timing)
        bits.Put(1, 1).Put(500, 10).Put(300, 10).Put(0, 1); // its decoder model's delays
    bits.Put(1, 1).Put(9, 4);                               // its display delay
    bits.Put(0, 12).Put(5, 5);                              // layers, level 5: no tier
    if (timing)
        bits.Put(0, 1);
    bits.Put(0, 1);
    PutSizes(bits, size.width() > 2048 ? 16 : 11, 11, size);
    return bits.Bytes();
}

TEST(Av1SequenceHeaderTest, TheLargestFrameIsReadFromEveryFormOfHeader) {
    const struct {
        const char* why;
        QByteArray payload;
        QSize expected;
    } cases[] = {
        {"a still picture", StillPictureHeader(QSize(16000, 16000), 14, 14), QSize(16000, 16000)},
        {"a still picture, sizes in 16 bits", StillPictureHeader(QSize(640, 480), 16, 16),
         QSize(640, 480)},
        {"a video without timing", VideoHeader(QSize(1920, 1080), false), QSize(1920, 1080)},
        {"a video with timing and a decoder model", VideoHeader(QSize(1920, 1080), true),
         QSize(1920, 1080)},
        {"a video, a wide frame", VideoHeader(QSize(30000, 1080), true), QSize(30000, 1080)},
        {"cut inside the sizes", StillPictureHeader(QSize(16000, 16000), 14, 14).left(3), QSize()},
        {"cut inside the timing", VideoHeader(QSize(1920, 1080), true).left(6), QSize()},
        {"nothing", QByteArray(), QSize()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(Av1SequenceMaxFrameSize(c.payload), c.expected);
    }
}

QByteArray Box(const char* type, const QByteArray& body) {
    BitWriter size;
    size.Put(quint64(8 + body.size()), 32);
    return size.Bytes(0) + QByteArray(type, 4) + body;
}

// An item location box whose offsets and lengths take no bytes, one item listing `extents`
// extents: the few bytes stand for every one of them.
QByteArray ZeroWidthLocations(int extents) {
    BitWriter iloc;
    iloc.Put(1, 8).Put(0, 24);             // version 1
    iloc.Put(0, 16);                       // every field zero bytes wide
    iloc.Put(1, 16);                       // one item
    iloc.Put(1, 16).Put(0, 16).Put(0, 16); // its number, method, data reference
    iloc.Put(quint64(extents), 16);        // its extents
    return Box("meta", QByteArray(4, '\0') + Box("iloc", iloc.Bytes(0)));
}

TEST(HeifCanvasFaultTest, AnItemListingMoreExtentsThanTheLibraryReadsIsRefused) {
    EXPECT_EQ(HeifCanvasFault(ZeroWidthLocations(32), 1, QSize(64, 64)), QString());
    EXPECT_EQ(HeifCanvasFault(ZeroWidthLocations(65535), 1, QSize(64, 64)),
              QStringLiteral("the file's item locations cannot be read"));
}

} // namespace
