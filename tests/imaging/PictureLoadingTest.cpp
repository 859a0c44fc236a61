// SPDX-License-Identifier: MIT
#include "imaging/PictureLoading.h"
#include "imaging/AppError.h"
#include "imaging/Bitmap.h"
#include "imaging/JpegImage.h"
#include "imaging/Picture.h"
#include "imaging/PngImage.h"

#include "RasterTestSupport.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace raster_test;

namespace {

// Encodes a solid RGB32 image of the given size as PNG. Only its size and kind matter to the tests
// that use it.
QByteArray PngOfSize(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(qRgb(10, 200, 30));
    return EncodePng(image);
}

// One file passed through LoadFittedPicture, with the text, fitted size and JPEG divisor it is
// expected to produce.
struct FitCase {
    const char* file;
    QByteArray bytes;
    int boxWidth, boxHeight;
    // When false, g.jpg expects divisor 0 and is fitted on the general path as 185 x 139, that is
    // 768 × 185 / 1024 = 138.75 rounded.
    bool reducedJpeg;
    const char* text;
    int fittedWidth, fittedHeight;
    int divisor; // 0: the general path
};

TEST(PictureLoadingTest, DivisorTextAndFit) {
    const FitCase cases[] = {
        {"a.jpg", JpegOfSize(3000, 2000), 76, 76, true, "3000x2000", 76, 51, 8},
        {"b.jpg", JpegOfSize(100, 80), 76, 76, true, "100x80", 76, 61, 1},
        {"c.JPEG", JpegOfSize(300, 200), 76, 76, true, "300x200", 76, 51, 2},
        {"d.jpg", JpegOfSize(600, 400), 76, 76, true, "600x400", 76, 51, 4},
        // Preview box: first decode at a quarter, then an eighth; not enlarged to the box.
        {"e.jpg", JpegOfSize(1024, 768), 185, 169, true, "1024x768", 128, 96, 8},
        // Decoded at an eighth: 126 x 75, so the text is a multiple of eight.
        {"f.jpg", JpegOfSize(1001, 600), 76, 76, true, "1008x600", 76, 45, 8},
        {"g.jpg", JpegOfSize(1024, 768), 185, 169, false, "1024x768", 185, 139, 0},
        {"h.png", PngOfSize(400, 100), 76, 76, true, "400x100", 76, 19, 0},
        {"i.png", PngOfSize(50, 40), 76, 76, true, "50x40", 50, 40, 0},
    };
    // The directory and every file written into it are removed when the test ends.
    QTemporaryDir dir;
    // One pair of receivers and one target for every file, as the thumbnail loader keeps them.
    TJPEGImage jpeg;
    TPicture picture;
    TBitmap target;
    // The receivers and the target carry over from case to case, so each case also checks that
    // nothing left by the previous file shows through.
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = WriteFile(dir, QString::fromLatin1(c.file), c.bytes);
        QString text;
        // Starting at -1 makes a call that never writes the outputs fail the comparisons.
        int fw = -1, fh = -1;
        // For a.jpg the expected height is 2000 × 76 / 3000 = 50.67, rounded to 51. For f.jpg it
        // is 45, which matches the decoded 126 x 75 (75 × 76 / 126 = 45.2).
        LoadFittedPicture(path, c.boxWidth, c.boxHeight, &target, text, c.reducedJpeg, jpeg,
                          picture, fw, fh);
        EXPECT_EQ(text, QString::fromLatin1(c.text));
        EXPECT_EQ(fw, c.fittedWidth);
        EXPECT_EQ(fh, c.fittedHeight);
        EXPECT_EQ(target.Width(), c.fittedWidth);
        EXPECT_EQ(target.Height(), c.fittedHeight);
        // A nonzero divisor means the JPEG receiver decoded the file. The other cases check the
        // picture receiver instead.
        if (c.divisor) {
            EXPECT_EQ(jpeg.Scale(), c.divisor);
            EXPECT_EQ(jpeg.Image().size(), jpeg.ScaledSize(c.divisor)); // decoded, reduced
            EXPECT_EQ(jpeg.SaveToBytes(), c.bytes); // the receiver holds this file
        } else {
            ASSERT_NE(picture.Graphic(), nullptr);
            // The kind read back for the path is dereferenced, so every path on the general path
            // must map to a kind.
            EXPECT_EQ(picture.Graphic()->Kind(), *ReadKindForPath(path));
        }
    }
}

// FitIntoBox scales to the tighter side of the box. For 80 x 300 into 76 x 76, height bounds it
// and the width is 80 × 76 / 300 = 20.27, giving 20. A 0 x 0 picture stays 0 x 0.
TEST(PictureLoadingTest, FitNeverEnlargesAndRoundsHalvesToEven) {
    struct Case {
        int w, h, boxW, boxH, fw, fh;
    } const cases[] = {
        {0, 0, 76, 76, 0, 0},       {50, 40, 76, 76, 50, 40},
        {400, 100, 76, 76, 76, 19}, {64, 10, 16, 16, 16, 2}, // 2.5 rounds to 2
        {64, 14, 16, 16, 16, 4},                             // 3.5 rounds to 4
        {80, 300, 76, 76, 20, 76},
    };
    for (const Case& c : cases) {
        int fw = -1, fh = -1;
        FitIntoBox(c.w, c.h, c.boxW, c.boxH, fw, fh);
        EXPECT_EQ(fw, c.fw) << c.w << "x" << c.h;
        EXPECT_EQ(fh, c.fh) << c.w << "x" << c.h;
    }
}

// The left half is red and the right half blue. The 200 x 100 picture fits into 50 x 50 as 50 x
// 25, so column 10 lies in the red half and column 40 in the blue half.
TEST(PictureLoadingTest, TargetHoldsThePictureStretched) {
    QTemporaryDir dir;
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(qRgb(240, 10, 10));
    // The temporary QPainter is destroyed at the end of the statement, so painting has finished
    // before the image is encoded.
    QPainter(&image).fillRect(100, 0, 100, 100, QColor(10, 10, 240));
    const QString path = WriteFile(dir, QStringLiteral("two.png"), EncodePng(image));
    TBitmap target;
    QString text;
    LoadFittedPreview(path, 50, 50, &target, text, true);
    ASSERT_EQ(target.Image().size(), QSize(50, 25));
    EXPECT_EQ(target.Image().pixel(10, 12), qRgb(240, 10, 10));
    EXPECT_EQ(target.Image().pixel(40, 12), qRgb(10, 10, 240));
}

TEST(PictureLoadingTest, IconIsStretchedThroughABitmap) {
    // 64 x 64, red top-left quadrant, blue elsewhere; fitted into 32 x 32.
    DibLayout layout;
    layout.width = 64;
    // Icon DIBs declare twice the pixel height, counting the colour rows plus the mask rows. The
    // picture is 64 x 64.
    layout.height = 128;
    layout.bits = 24;
    // Rows are stored bottom-up, so y < 32 selects the top half even though those rows are
    // appended last. The bytes are in blue, green, red order: {0, 0, 255} is red.
    for (int y = 63; y >= 0; --y) { // bottom-up
        QByteArray row;
        for (int x = 0; x < 64; ++x)
            row += (x < 32 && y < 32) ? Bytes({0, 0, 255}) : Bytes({255, 0, 0});
        layout.pixels += row;
    }
    // The mask has 64 rows of 64 bits, which is 8 bytes per row and already a multiple of four.
    layout.pixels += QByteArray(64 * 8, '\0'); // mask: all opaque
    QTemporaryDir dir;
    const QString path =
        WriteFile(dir, QStringLiteral("q.ico"), BuildIco({BuildDib(layout)}, {64}));
    TBitmap target;
    QString text;
    LoadFittedPreview(path, 32, 32, &target, text, true);
    EXPECT_EQ(text, QStringLiteral("64x64"));
    ASSERT_EQ(target.Image().size(), QSize(32, 32));
    // At half size, (8, 8) samples source (16, 16) in the red quadrant and (24, 24) samples (48,
    // 48) in the blue area.
    EXPECT_EQ(target.Image().pixel(8, 8), qRgb(255, 0, 0));
    EXPECT_EQ(target.Image().pixel(24, 24), qRgb(0, 0, 255)); // drawn unscaled this is red
}

TEST(PictureLoadingTest, FailureLeavesTargetEmptyAndOutputsUnset) {
    QTemporaryDir dir;
    const QString good = WriteFile(dir, QStringLiteral("ok.png"), PngOfSize(30, 20));
    const QByteArray jpegBytes = JpegOfSize(64, 64);
    const struct {
        const char* name;
        QString path;
    } cases[] = {
        {"missing", dir.filePath(QStringLiteral("missing.jpg"))},
        {"truncated JPEG",
         WriteFile(dir, QStringLiteral("cut.jpg"), jpegBytes.left(jpegBytes.size() / 2))},
        {"unknown extension", WriteFile(dir, QStringLiteral("x.tga"), PngOfSize(4, 4))},
        {"PNG named .bmp", WriteFile(dir, QStringLiteral("png.bmp"), PngOfSize(4, 4))},
    };
    TJPEGImage jpeg;
    TPicture picture;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TBitmap target;
        QString text = QStringLiteral("unchanged");
        int fw = -1, fh = -1;
        // A good file is loaded first, so the target and receivers hold a picture that the failing
        // load must clear.
        LoadFittedPicture(good, 76, 76, &target, text, true, jpeg, picture, fw, fh);
        text = QStringLiteral("unchanged");
        fw = fh = -1;
        // The cases cover a missing file, a truncated JPEG, an unknown extension, and PNG bytes
        // under .bmp, where the decoder is chosen by extension.
        EXPECT_THROW(LoadFittedPicture(c.path, 76, 76, &target, text, true, jpeg, picture, fw, fh),
                     AppError);
        EXPECT_TRUE(target.Empty());
        EXPECT_EQ(text, QStringLiteral("unchanged"));
        EXPECT_EQ(fw, -1);
        EXPECT_EQ(fh, -1);
    }
}

} // namespace
