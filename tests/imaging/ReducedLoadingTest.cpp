// SPDX-License-Identifier: MIT
// Thumbnails and previews cost what the box needs, not what the file declares: BMP, PCX and
// GIF decode row by row into the reduced picture, the reduced picture shows the same pixels the
// plain stretch of the full picture would, and a full-size load sets aside its picture only for
// data that can fill it. Memory is measured through the decoders' allocation count.
#include "PhotoKindFixtures.h"
#include "RasterTestSupport.h"

#include "imaging/AppError.h"
#include "imaging/Bitmap.h"
#include "imaging/DecodeBudget.h"
#include "imaging/GifImage.h"
#include "imaging/JpegImage.h"
#include "imaging/PcxImage.h"
#include "imaging/Picture.h"
#include "imaging/PictureLoading.h"
#include "imaging/TiffImage.h"

#include <gtest/gtest.h>

namespace {

using namespace raster_test;

// Everything a 76 x 76 thumbnail may set aside: its picture and a few working rows.
constexpr qint64 ThumbnailBound = 1024 * 1024;

// An RLE8 bitmap whose stream is `stream` (palette: black, white, red, green).
QByteArray Rle8Bmp(int width, int height, const QByteArray& stream) {
    DibLayout layout;
    layout.width = width;
    layout.height = height;
    layout.bits = 8;
    layout.compression = 1;
    layout.colorsUsed = 4;
    layout.palette = {qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(255, 0, 0), qRgb(0, 255, 0)};
    layout.pixels = stream;
    return BuildBmp(layout);
}

QByteArray PcxHeader8(int width, int height) {
    QByteArray h(128, '\0');
    h[0] = 0x0A;
    h[1] = 5;
    h[2] = 1;
    h[3] = 8;
    const auto put16 = [&h](int at, int v) {
        h[at] = char(v & 0xff);
        h[at + 1] = char(v >> 8);
    };
    put16(8, width - 1);
    put16(10, height - 1);
    h[65] = 1;
    put16(66, width);
    return h;
}

// A run-length encoded 256-grey PCX whose row y is grey level y % 256 throughout.
QByteArray GreyRowsPcx(int width, int height) {
    QByteArray out = PcxHeader8(width, height);
    for (int y = 0; y < height; ++y) {
        const char level = char(y % 256);
        for (int left = width; left > 0; left -= qMin(left, 63)) {
            out.append(char(0xC0 | qMin(left, 63)));
            out.append(level);
        }
    }
    return out;
}

QByteArray SingleFrameGif(int width, int height, bool interlaced, const QRect& rect) {
    TGifAnimation animation;
    animation.screen = QSize(width, height);
    animation.globalPalette = {qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(0, 255, 0)};
    TGifFrame frame;
    frame.rect = rect;
    frame.interlaced = interlaced;
    frame.indices.resize(qsizetype(rect.width()) * rect.height());
    for (int y = 0; y < rect.height(); ++y)
        for (int x = 0; x < rect.width(); ++x)
            frame.indices[qsizetype(y) * rect.width() + x] = char(1 + (x / 3 + y / 2) % 3);
    animation.frames.push_back(std::move(frame));
    TGIFImage gif;
    gif.SetAnimation(std::move(animation));
    return gif.SaveToBytes();
}

struct HugeCase {
    const char* name;
    QByteArray bytes;
    const char* dimensions; // null: refused
};

TEST(ReducedLoading, AThumbnailOfAFileDeclaringAHugeSizeStaysWithinItsBound) {
    // An RLE8 stream that ends the picture at once: valid, all in the first colour.
    const QByteArray endAtOnce = Bytes({0, 1});
    // The 67-byte RLE4 file of 11464 x 31040 pixels that stops after a few runs.
    DibLayout rle4;
    rle4.width = 11464;
    rle4.height = 31040;
    rle4.bits = 4;
    rle4.compression = 2;
    rle4.colorsUsed = 2;
    rle4.palette = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
    rle4.pixels = Bytes({8, 0x12, 4, 0x21});
    DibLayout plain;
    plain.width = 20000;
    plain.height = 19999;
    plain.pixels = QByteArray(300, '\x40');
    // 19000 x 19000 grey pixels in deflated strips of 8 rows: 400 KB that inflate to 361 MB;
    // and the same picture declared as one strip, which only a whole inflate could read.
    const QByteArray stripOfZeros = qCompress(QByteArray(19000 * 8, '\0')).mid(4);
    const QByteArray tiffBomb = photo_fixtures::StripTiff(
        {QSize(19000, 19000), 1, 8, 8, 1, QList<QByteArray>(2375, stripOfZeros)});
    const QByteArray tiffOneStrip = photo_fixtures::StripTiff(
        {QSize(19000, 19000), 1, 8, 19000, 1, {QByteArray(1000, '\x55')}});
    const HugeCase cases[] = {
        {"a.bmp", Rle8Bmp(20000, 19999, endAtOnce), "20000x19999"},
        {"b.bmp", Rle8Bmp(20000, 19999, Bytes({255, 2, 255, 3, 0, 0, 4, 1, 0, 1})), "20000x19999"},
        {"c.bmp", BuildBmp(rle4), nullptr},
        {"d.bmp", BuildBmp(plain), nullptr},
        {"e.pcx", GreyRowsPcx(6000, 6000), "6000x6000"},
        {"f.gif", SingleFrameGif(4000, 3000, false, QRect(0, 0, 4000, 3000)), "4000x3000"},
        {"g.gif", SingleFrameGif(4000, 3000, true, QRect(100, 200, 3500, 2600)), "4000x3000"},
        {"h.tif", tiffBomb, "19000x19000"},
        {"i.tif", tiffOneStrip, nullptr},
    };
    QTemporaryDir dir;
    for (const HugeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = WriteFile(dir, QString::fromLatin1(c.name), c.bytes);
        ResetDecoderAllocations();
        TBitmap target;
        QString text;
        bool refused = false;
        try {
            LoadFittedPreview(path, 76, 76, &target, text, true);
        } catch (const AppError&) {
            refused = true;
        }
        const DecoderAllocations used = CurrentDecoderAllocations();
        EXPECT_LT(used.total, ThumbnailBound);
        if (c.dimensions) {
            EXPECT_FALSE(refused);
            EXPECT_EQ(text, QString::fromLatin1(c.dimensions));
            EXPECT_EQ(qMax(target.Width(), target.Height()), 76);
        } else {
            EXPECT_TRUE(refused);
        }
    }
}

TEST(ReducedLoading, AFullSizeLoadOfABrokenRunLengthStreamSetsNothingAsideForThePicture) {
    // Runs that end long before the declared rows: only a walk over the whole stream shows it.
    const QByteArray stream = Bytes({10, 1, 0, 0, 10, 2, 0, 0, 10, 3});
    ResetDecoderAllocations();
    EXPECT_THROW(TBitmap().LoadFromBytes(Rle8Bmp(11464, 31040, stream)), AppError);
    EXPECT_LT(CurrentDecoderAllocations().total, ThumbnailBound);
}

// The reduced picture holds exactly the pixels of the full one that the sample grid names.
void ExpectSampledFromFull(const QImage& full, const QImage& reduced, QSize box) {
    const QSize out = ReducedSize(full.size(), box);
    ASSERT_EQ(reduced.size(), out);
    const TSampleGrid grid(full.size(), out);
    for (int oy = 0; oy < out.height(); ++oy)
        for (int ox = 0; ox < out.width(); ++ox)
            ASSERT_EQ(reduced.pixel(ox, oy) | 0xff000000,
                      full.pixel(grid.SourceColumn(ox), grid.SourceRow(oy)) | 0xff000000)
                << ox << "," << oy;
}

TEST(ReducedLoading, TheReducedPictureShowsThePixelsOfTheFullOne) {
    // RLE8 with literal runs, a move and a skipped row; 4-bit plain bottom-up rows.
    QByteArray stream;
    for (int row = 0; row < 150; ++row) {
        if (row == 40) {
            stream += Bytes({0, 2, 30, 2}); // move right 30, up 2
            row += 2;
        }
        stream += Bytes({0, 6, 1, 2, 3, 1, 2, 3});
        stream += Bytes({char(120), char(row % 4), 0, 0});
    }
    stream += Bytes({0, 1});
    const QImage bmpRle = DecodeBmp(Rle8Bmp(210, 150, stream));
    DibLayout nibble;
    nibble.width = 333;
    nibble.height = 97;
    nibble.bits = 4;
    nibble.colorsUsed = 16;
    for (int i = 0; i < 16; ++i)
        nibble.palette.append(qRgb(i * 16, 255 - i * 16, i * 7));
    for (int y = 0; y < nibble.height; ++y) {
        QByteArray row;
        for (int x = 0; x < (nibble.width + 1) / 2; ++x)
            row.append(char((x * 7 + y * 3) & 0xff));
        nibble.pixels += row + QByteArray((4 - row.size() % 4) % 4, '\0');
    }
    for (const QSize box : {QSize(76, 76), QSize(185, 169), QSize(62, 58)}) {
        SCOPED_TRACE(box.width());
        QSize declared;
        ExpectSampledFromFull(bmpRle, DecodeBmp(Rle8Bmp(210, 150, stream), box, &declared), box);
        EXPECT_EQ(declared, QSize(210, 150));
        ExpectSampledFromFull(DecodeBmp(BuildBmp(nibble)), DecodeBmp(BuildBmp(nibble), box), box);

        TPcxImage pcx;
        pcx.Assign(TBitmap(DistinctImage(301, 123)));
        const QByteArray pcxBytes = pcx.SaveToBytes();
        TPcxImage full, reduced;
        full.LoadFromBytes(pcxBytes);
        reduced.LoadReducedFromBytes(pcxBytes, box);
        EXPECT_EQ(reduced.DeclaredSize(), QSize(301, 123));
        ExpectSampledFromFull(full.ToImage(), reduced.ToImage(), box);

        // Strips of 5 rows, of which only those holding a sampled row are decoded.
        const QByteArray tiffBytes = photo_fixtures::StripTiff(
            {QSize(301, 123), 3, 1, 5, 1, photo_fixtures::RgbStrips(DistinctImage(301, 123), 5)});
        TTiffImage fullTiff, reducedTiff;
        fullTiff.LoadFromBytes(tiffBytes);
        ASSERT_EQ(fullTiff.ToImage(),
                  DistinctImage(301, 123).convertToFormat(QImage::Format_RGB32));
        reducedTiff.LoadReducedFromBytes(tiffBytes, box);
        EXPECT_EQ(reducedTiff.DeclaredSize(), QSize(301, 123));
        ExpectSampledFromFull(fullTiff.ToImage(), reducedTiff.ToImage(), box);

        // An interlaced frame placed inside the screen: the parts around it stay transparent.
        const QByteArray gifBytes = SingleFrameGif(250, 180, true, QRect(17, 9, 200, 151));
        TGIFImage fullGif, reducedGif;
        fullGif.LoadFromBytes(gifBytes);
        reducedGif.LoadReducedFromBytes(gifBytes, box);
        EXPECT_EQ(reducedGif.DeclaredSize(), QSize(250, 180));
        const QImage fullImage = fullGif.ToImage();
        const QImage reducedImage = reducedGif.ToImage();
        const TSampleGrid grid(fullImage.size(), reducedImage.size());
        ASSERT_EQ(reducedImage.size(), ReducedSize(fullImage.size(), box));
        for (int oy = 0; oy < reducedImage.height(); ++oy)
            for (int ox = 0; ox < reducedImage.width(); ++ox)
                ASSERT_EQ(reducedImage.pixel(ox, oy),
                          fullImage.pixel(grid.SourceColumn(ox), grid.SourceRow(oy)))
                    << ox << "," << oy;
    }
}

TEST(ReducedLoading, TheThumbnailKeepsTheFilesSizeInItsTextAndFitsLikeTheFullPicture) {
    QTemporaryDir dir;
    const QString path =
        WriteFile(dir, QStringLiteral("wide.bmp"), EncodeBmp(DistinctImage(400, 100)));
    TJPEGImage jpeg;
    TPicture picture;
    QString text;
    int width = 0, height = 0;
    LoadFittedPicture(path, 76, 76, nullptr, text, true, jpeg, picture, width, height);
    EXPECT_EQ(text, QStringLiteral("400x100"));
    EXPECT_EQ(QSize(width, height), QSize(76, 19));
    EXPECT_EQ(QSize(picture.Width(), picture.Height()), QSize(76, 19));
    EXPECT_EQ(picture.Graphic()->DeclaredSize(), QSize(400, 100));
    // A full load of the same picture forgets the reduced size.
    picture.Graphic()->LoadFromFile(path);
    EXPECT_EQ(picture.Graphic()->DeclaredSize(), QSize(400, 100));
    EXPECT_EQ(picture.Width(), 400);
}

} // namespace
