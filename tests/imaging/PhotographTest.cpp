// SPDX-License-Identifier: MIT
// Photographs as cameras write them: the EXIF orientation applied wherever a picture is shown,
// embedded colour profiles shown in sRGB, lossless JPEG turns on save, and the metadata carried
// through every JPEG and PNG save.
#include "PhotoFixtures.h"
#include "PhotoKindFixtures.h"

#include "imaging/Bitmap.h"
#include "imaging/ColourProfile.h"
#include "imaging/DisplayImage.h"
#include "imaging/JpegImage.h"
#include "imaging/Picture.h"
#include "imaging/PictureLoading.h"
#include "imaging/PictureSaving.h"
#include "imaging/PictureTransforms.h"
#include "imaging/PngImage.h"

#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <turbojpeg.h>

using namespace photo_test;

namespace {

// Fixture for every test here: each test gets its own temporary directory, so file names such as
// "d.jpg" can be reused across tests without clashing, and SetUp stops the test before any file is
// written if the directory could not be made.
class PhotographTest : public testing::Test {
protected:
    // Owns the scratch directory; it and every file written into it are removed when the fixture
    // is destroyed after each test.
    QTemporaryDir dir;
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // Writes bytes under the given name in the scratch directory and returns the full path. A
    // failed write is recorded with EXPECT rather than ASSERT, so the test goes on and fails later
    // when it loads the path. Writing an existing name replaces that file's contents.
    QString Put(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(WriteBytes(path, bytes));
        return path;
    }
};

// What the thumbnail loader draws into its tile: the receiver's picture stretched to the fit.
QImage Tile(const QString& path, QString* dimensions) {
    TJPEGImage jpeg;
    TPicture picture;
    int width = 0;
    int height = 0;
    // Fits the picture into a 76 by 76 box and fills either the JPEG object or the general
    // picture, plus the fitted size and the dimension text. For example, a 200 by 100 photograph
    // gives 76 by 38. The caller's dimensions pointer is dereferenced, so it must not be null.
    LoadFittedPicture(path, 76, 76, nullptr, *dimensions, true, jpeg, picture, width, height);
    // The tile is filled black first so that any part the stretched graphic does not cover stays a
    // known colour.
    QImage tile(width, height, QImage::Format_RGB32);
    tile.fill(Qt::black);
    QPainter painter(&tile);
    // The extension test is case-sensitive: only a lower-case ".jpg" path draws from the JPEG
    // object, and every other path draws from the picture's graphic.
    const TGraphic* graphic = path.endsWith(QStringLiteral(".jpg")) ? &jpeg : picture.Graphic();
    StretchGraphic(painter, *graphic, tile.rect());
    return tile;
}

// Pixels of a JPEG decoded by libjpeg-turbo, as stored (no orientation applied).
QByteArray DecodedPixels(const QByteArray& jpeg, int* width, int* height) {
    // The header is read first because the output buffer must be sized from the width and height
    // before the full decode.
    tjhandle handle = tjInitDecompress();
    int subsampling = 0, colourspace = 0;
    tjDecompressHeader3(handle, reinterpret_cast<const unsigned char*>(jpeg.constData()),
                        static_cast<unsigned long>(jpeg.size()), width, height, &subsampling,
                        &colourspace);
    // Three bytes per pixel to match TJPF_RGB. The qsizetype cast keeps the width times height
    // product out of int arithmetic.
    QByteArray pixels(qsizetype(*width) * *height * 3, '\0');
    // A pitch of 0 means rows are packed at width times three bytes. Accurate DCT is used for both
    // the saved file and the reference, so equal input coefficients decode to equal bytes.
    tjDecompress2(handle, reinterpret_cast<const unsigned char*>(jpeg.constData()),
                  static_cast<unsigned long>(jpeg.size()),
                  reinterpret_cast<unsigned char*>(pixels.data()), *width, 0, *height, TJPF_RGB,
                  TJFLAG_ACCURATEDCT);
    tjDestroy(handle);
    return pixels;
}

// Applies one lossless libjpeg-turbo transform, such as a 180-degree turn, to a whole JPEG.
// Returns an empty array when the transform fails.
QByteArray TurboTransformed(const QByteArray& jpeg, int op) {
    tjhandle handle = tjInitTransform();
    tjtransform transform{};
    transform.op = op;
    // The perfect option makes tjTransform fail rather than trim edge blocks when the image size
    // is not a whole number of MCUs. A reference built here is therefore either exact or empty.
    transform.options = TJXOPT_PERFECT;
    unsigned char* out = nullptr;
    unsigned long size = 0;
    const int rc =
        tjTransform(handle, reinterpret_cast<const unsigned char*>(jpeg.constData()),
                    static_cast<unsigned long>(jpeg.size()), 1, &out, &size, &transform, 0);
    // Only a zero return code yields bytes. The buffer the library allocated is freed after it has
    // been copied, whether the call succeeded or not.
    QByteArray bytes =
        rc == 0 ? QByteArray(reinterpret_cast<const char*>(out), qsizetype(size)) : QByteArray();
    tjFree(out);
    tjDestroy(handle);
    return bytes;
}

// A camera's photograph: make, model, date taken, GPS position, XMP keywords, an IPTC
// caption, a comment and a colour profile.
Tags CameraTags(int orientation, const QByteArray& icc) {
    Tags tags;
    // The orientation is written both to EXIF and to XMP, so a save has to reset it in both places
    // to match the upright pixels it writes.
    tags.exif = [orientation](Exiv2::ExifData& e) {
        e["Exif.Image.Make"] = "Orvo Optics";
        e["Exif.Image.Model"] = "Test Camera 1";
        e["Exif.Image.Orientation"] = uint16_t(orientation);
        e["Exif.Photo.DateTimeOriginal"] = "2024:05:17 10:11:12";
        e["Exif.GPSInfo.GPSLatitudeRef"] = "N";
        e["Exif.GPSInfo.GPSLatitude"] = "52/1 30/1 0/1";
        // The pixel dimensions are deliberately wrong (999). A save that leaves them alone fails
        // the size check in ExpectCameraTagsKept.
        e["Exif.Photo.PixelXDimension"] = uint32_t(999);
        e["Exif.Photo.PixelYDimension"] = uint32_t(999);
    };
    tags.xmp = [orientation](Exiv2::XmpData& x) {
        x["Xmp.dc.subject"] = "harbour";
        x["Xmp.tiff.Orientation"] = std::to_string(orientation);
    };
    tags.iptc = [](Exiv2::IptcData& i) { i["Iptc.Application2.Caption"] = "Boats at dawn"; };
    tags.comment = "shot on film";
    tags.icc = icc;
    return tags;
}

// Checks that a saved file still carries everything CameraTags wrote, with the fields a save must
// change already rewritten.
void ExpectCameraTagsKept(const QByteArray& file, const QByteArray& icc, QSize size) {
    const ReadBack back = ReadTags(file);
    EXPECT_EQ(back.Exif("Exif.Image.Make"), "Orvo Optics");
    EXPECT_EQ(back.Exif("Exif.Image.Model"), "Test Camera 1");
    EXPECT_EQ(back.Exif("Exif.Photo.DateTimeOriginal"), "2024:05:17 10:11:12");
    EXPECT_EQ(back.Exif("Exif.GPSInfo.GPSLatitude"), "52/1 30/1 0/1");
    // The saved pixels are upright, so both orientation tags must read 1 whatever the source's
    // value was. Otherwise a viewer would turn the picture a second time.
    EXPECT_EQ(back.Exif("Exif.Image.Orientation"), "1");
    // The stated pixel size must equal the size actually saved, replacing the 999 written by
    // CameraTags.
    EXPECT_EQ(back.Exif("Exif.Photo.PixelXDimension"), std::to_string(size.width()));
    EXPECT_EQ(back.Exif("Exif.Photo.PixelYDimension"), std::to_string(size.height()));
    EXPECT_EQ(back.Xmp("Xmp.dc.subject"), "harbour");
    EXPECT_EQ(back.Xmp("Xmp.tiff.Orientation"), "1");
    EXPECT_EQ(back.Iptc("Iptc.Application2.Caption"), "Boats at dawn");
    EXPECT_EQ(back.comment, "shot on film");
    EXPECT_EQ(back.icc, icc);
}

} // namespace

// All eight EXIF orientations must be shown 64 by 32 and upright through three paths: the viewer's
// picture, the 76-pixel thumbnail tile and a 40-pixel dialog preview.
TEST_F(PhotographTest, EveryOrientationIsShownUprightWithItsUprightSize) {
    const QImage upright = QuadrantPicture(64, 32);
    for (int value = 1; value <= 8; ++value) {
        SCOPED_TRACE(value);
        // The upright picture is stored turned or mirrored as a camera would store it for this
        // value, and the tag tells the loader how to undo that.
        const QByteArray stored = EncodeJpeg(StoredForOrientation(upright, value), 95);
        const QString path =
            Put(QStringLiteral("o%1.jpg").arg(value), WithOrientation(stored, value));
        // the viewer's picture
        TPicture picture;
        picture.LoadFromFile(path, false);
        EXPECT_EQ(QSize(picture.Width(), picture.Height()), QSize(64, 32));
        EXPECT_TRUE(ShowsQuadrantsUpright(DisplayImageFor(*picture.Graphic(), QSize(64, 32))));
        // the thumbnail tile and its dimension text
        QString dimensions;
        const QImage tile = Tile(path, &dimensions);
        EXPECT_EQ(dimensions, QStringLiteral("64x32"));
        EXPECT_EQ(tile.size(), QSize(64, 32));
        EXPECT_TRUE(ShowsQuadrantsUpright(tile));
        // a dialog preview
        TBitmap preview;
        // The 40 by 40 box limits the 64 by 32 upright width to 40, and the height follows at half
        // of that, giving 40 by 20. The box is applied to the upright shape, not the stored one.
        LoadFittedPreview(path, 40, 40, &preview, dimensions, true);
        EXPECT_EQ(QSize(preview.Width(), preview.Height()), QSize(40, 20));
        EXPECT_TRUE(ShowsQuadrantsUpright(preview.Image()));
    }
}

// PNG and WebP keep the turn in EXIF, TIFF in its own Orientation tag.
TEST_F(PhotographTest, TheOrientationOfPngWebpAndTiffIsAppliedToo) {
    // Each format stores the same picture sideways with orientation 6 and must show it upright at
    // 200 by 100.
    const QImage upright = QuadrantPicture(200, 100);
    const QImage stored = StoredForOrientation(upright, 6);
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"phone.png", WithOrientation(EncodePng(stored), 6)},
        {"phone.webp", WithOrientation(photo_fixtures::EncodeWebp(stored, 100), 6)},
        {"scan.tif", photo_fixtures::StripTiff(
                         {stored.size(), 3, 1, 7, 6, photo_fixtures::RgbStrips(stored, 7)})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Put(QString::fromLatin1(c.name), c.bytes);
        TPicture picture;
        picture.LoadFromFile(path);
        EXPECT_EQ(QSize(picture.Width(), picture.Height()), QSize(200, 100));
        EXPECT_TRUE(ShowsQuadrantsUpright(DisplayImageFor(*picture.Graphic(), QSize(200, 100))));
        // A decode reduced for a box keeps the upright shape (the reduction is asked for in the
        // stored one).
        TPicture reduced;
        // The reduced decode must come out at least as wide as the box, with width about twice the
        // height. A stored-shape result would be about half as wide as it is tall.
        reduced.LoadReducedFromFile(path, QSize(76, 76));
        EXPECT_GE(reduced.Width(), 76);
        EXPECT_NEAR(reduced.Width(), 2 * reduced.Height(), 2);
        QString dimensions;
        const QImage tile = Tile(path, &dimensions);
        EXPECT_EQ(dimensions, QStringLiteral("200x100"));
        // A 200 by 100 picture fitted into a 76 by 76 box scales by 0.38, giving 76 by 38.
        EXPECT_EQ(tile.size(), QSize(76, 38));
        EXPECT_TRUE(ShowsQuadrantsUpright(tile));
    }
}

// A turn applies to what the user sees: the sideways-stored file is 64 by 32 upright, and a
// 180-degree turn keeps that size. The corner colours swap diagonally relative to the upright
// picture.
TEST_F(PhotographTest, TransformsActOnTheUprightPicture) {
    const QImage upright = QuadrantPicture(64, 32);
    const QString path = Put(QStringLiteral("p.jpg"),
                             WithOrientation(EncodeJpeg(StoredForOrientation(upright, 6), 95), 6));
    TPicture picture;
    picture.LoadFromFile(path);
    const std::unique_ptr<TBitmap> turned =
        RotateFlip(*picture.Graphic(), TransformMode::Rotate180);
    EXPECT_EQ(QSize(turned->Width(), turned->Height()), QSize(64, 32));
    const QImage shown = DisplayPixels(*turned);
    EXPECT_TRUE(Near(CornerColour(shown, TopLeft), qRgb(255, 255, 0)));
    EXPECT_TRUE(Near(CornerColour(shown, BottomRight), qRgb(255, 0, 0)));
}

// Neither a broken EXIF block nor an orientation value of 9 may stop the load or turn the picture.
// The picture is shown exactly as stored, and turning and saving still work.
TEST_F(PhotographTest, DamagedOrOutOfRangeExifShowsThePictureAsStored) {
    const QImage picture = QuadrantPicture(64, 32);
    const QByteArray plain = EncodeJpeg(picture, 95);
    // An APP1 "Exif" block whose TIFF header is garbage, put right after the SOI marker.
    QByteArray damaged = plain.left(2);
    const QByteArray payload =
        QByteArray("Exif\0\0", 6) + QByteArray("MM\0*\xff\xff\xff\xf0garbage", 16);
    damaged += "\xff\xe1";
    // The APP1 length counts its own two bytes, so 22 plus 2 gives 24, written big-endian as 0
    // then 24.
    damaged += char((payload.size() + 2) >> 8);
    damaged += char((payload.size() + 2) & 0xff);
    damaged += payload;
    damaged += plain.mid(2);
    const QByteArray outOfRange = WithOrientation(plain, 9);
    for (const QByteArray& bytes : {damaged, outOfRange}) {
        // Both cases reuse the same file name; Put overwrites the file, so each load sees only its
        // own bytes.
        const QString path = Put(QStringLiteral("d.jpg"), bytes);
        TPicture loaded;
        loaded.LoadFromFile(path);
        EXPECT_EQ(QSize(loaded.Width(), loaded.Height()), QSize(64, 32));
        EXPECT_TRUE(ShowsQuadrantsUpright(DisplayImageFor(*loaded.Graphic(), QSize(64, 32))));
        // and it can still be turned and saved
        const std::unique_ptr<TBitmap> turned =
            RotateFlip(*loaded.Graphic(), TransformMode::Rotate90Clockwise);
        SavePictureAs(*turned, dir.filePath(QStringLiteral("d-out.jpg")));
        TPicture saved;
        saved.LoadFromFile(dir.filePath(QStringLiteral("d-out.jpg")));
        // A quarter turn of the 64 by 32 picture saves as 32 by 64.
        EXPECT_EQ(QSize(saved.Width(), saved.Height()), QSize(32, 64));
    }
}

// With a profile that the display applies, stored red is expected to show as green, while ToImage
// still returns the stored red. The test covers a matrix profile and a table profile, in both JPEG
// and PNG.
TEST_F(PhotographTest, EmbeddedProfilesAreShownInSrgbWhileThePixelsStayAsStored) {
    QImage red(32, 32, QImage::Format_RGB32);
    red.fill(qRgb(255, 0, 0));
    const struct {
        const char* what;
        QByteArray icc;
    } profiles[] = {{"matrix", SwappedMatrixProfile()}, {"table", SwappedTableProfile()}};
    for (const auto& profile : profiles) {
        SCOPED_TRACE(profile.what);
        for (const char* name : {"swap.jpg", "swap.png"}) {
            SCOPED_TRACE(name);
            const QByteArray file = QString::fromLatin1(name).endsWith(QStringLiteral(".jpg"))
                                        ? EncodeJpeg(red, 95)
                                        : EncodePng(red);
            // Apart from the colour profile, every tag field is left empty.
            const QString path =
                Put(QString::fromLatin1(name), Tagged(file, {{}, {}, {}, {}, profile.icc}));
            TPicture picture;
            picture.LoadFromFile(path);
            EXPECT_TRUE(
                Near(DisplayImageFor(*picture.Graphic(), QSize(32, 32)).pixelColor(16, 16).rgb(),
                     qRgb(0, 255, 0)))
                << qPrintable(DisplayImageFor(*picture.Graphic(), QSize(32, 32))
                                  .pixelColor(16, 16)
                                  .name());
            EXPECT_TRUE(
                Near(picture.Graphic()->ToImage().pixelColor(16, 16).rgb(), qRgb(255, 0, 0)));
            QString dimensions;
            // The thumbnail tile must go through the profile as well, not only the viewer.
            EXPECT_TRUE(Near(Tile(path, &dimensions).pixelColor(16, 16).rgb(), qRgb(0, 255, 0)));
            // a turned copy is still shown through the profile
            const std::unique_ptr<TBitmap> turned =
                RotateFlip(*picture.Graphic(), TransformMode::FlipHorizontal);
            // A turned bitmap must keep the source's profile, so its display still shows green.
            EXPECT_TRUE(Near(DisplayPixels(*turned).pixelColor(16, 16).rgb(), qRgb(0, 255, 0)));
        }
    }
}

// Five JPEGs with different qualities share one profile, and displaying all of them may build at
// most one colour transform.
TEST_F(PhotographTest, OneTransformServesEveryPictureWithTheSameProfile) {
    QImage red(16, 16, QImage::Format_RGB32);
    red.fill(qRgb(200, 10, 10));
    // A profile no other test uses, so the count is this test's own.
    QByteArray icc = SwappedMatrixProfile();
    // Flipping the lowest bit of the last byte gives a profile unlike any other test's. Transforms
    // built for other tests therefore cannot affect this count, nor can this test reuse one of
    // theirs.
    icc[icc.size() - 1] = char(icc[icc.size() - 1] ^ 0x01);
    const int before = ColourTransformsMade();
    for (int i = 0; i < 5; ++i) {
        const QString path = Put(QStringLiteral("cam%1.jpg").arg(i),
                                 Tagged(EncodeJpeg(red, 80 + i), {{}, {}, {}, {}, icc}));
        TPicture picture;
        picture.LoadFromFile(path);
        DisplayImageFor(*picture.Graphic(), QSize(16, 16));
    }
    EXPECT_LE(ColourTransformsMade() - before, 1);
}

TEST_F(PhotographTest, AnUnreadableProfileIsIgnored) {
    QImage red(16, 16, QImage::Format_RGB32);
    red.fill(qRgb(255, 0, 0));
    const QString path = Put(QStringLiteral("bad.jpg"),
                             Tagged(EncodeJpeg(red, 95), {{}, {}, {}, {}, QByteArray(300, 'x')}));
    TPicture picture;
    picture.LoadFromFile(path);
    EXPECT_TRUE(Near(DisplayImageFor(*picture.Graphic(), QSize(16, 16)).pixelColor(8, 8).rgb(),
                     qRgb(255, 0, 0)));
}

TEST_F(PhotographTest, RotateAndSaveIsALosslessTurnWithTheMetadataKept) {
    // Stored sideways (Orientation 6), so the saved file must be the stored data turned by the
    // file's own quarter and the user's clockwise quarter together: 180 degrees.
    const QByteArray icc = SwappedMatrixProfile();
    const QImage upright = QuadrantPicture(48, 64);
    const QByteArray original =
        Tagged(EncodeJpeg(StoredForOrientation(upright, 6), 95), CameraTags(6, icc));
    const QString path = Put(QStringLiteral("camera.jpg"), original);
    TPicture picture;
    picture.LoadFromFile(path);
    const std::unique_ptr<TBitmap> turned =
        RotateFlip(*picture.Graphic(), TransformMode::Rotate90Clockwise);
    // Saving over the source path is the rotate-and-save case. The result must be a lossless JPEG
    // turn, not a new compression of the pixels.
    SavePictureAs(*turned, path);

    const QByteArray saved = ReadBytes(path);
    int width = 0, height = 0, expectedWidth = 0, expectedHeight = 0;
    const QByteArray pixels = DecodedPixels(saved, &width, &height);
    // The reference is libjpeg-turbo's own perfect 180-degree turn of the original, decoded in the
    // same way as the saved file.
    const QByteArray expected =
        DecodedPixels(TurboTransformed(original, TJXOP_ROT180), &expectedWidth, &expectedHeight);
    // The original is stored at 64 by 48, and a 180-degree turn keeps that size.
    EXPECT_EQ(QSize(width, height), QSize(64, 48));
    EXPECT_EQ(QSize(width, height), QSize(expectedWidth, expectedHeight));
    // A byte-for-byte match of the decoded pixels shows that the coefficients were turned, not
    // decoded and compressed again.
    EXPECT_TRUE(pixels == expected) << "the saved pixels are not the lossless turn";
    ExpectCameraTagsKept(saved, icc, QSize(64, 48));
    // The saved file must carry no EXIF thumbnail offset.
    EXPECT_EQ(ReadTags(saved).Exif("Exif.Thumbnail.JPEGInterchangeFormat"), "");
    // shown upright, turned once clockwise, in the original's colours
    TPicture reloaded;
    reloaded.LoadFromFile(path);
    const QImage stored = reloaded.Graphic()->ToImage();
    // The reloaded picture is upright, turned one clockwise quarter, and in the stored colours,
    // not the profile's displayed ones.
    EXPECT_TRUE(Near(CornerColour(stored, TopLeft), qRgb(0, 0, 255)));
    EXPECT_TRUE(Near(CornerColour(stored, TopRight), qRgb(255, 0, 0)));
}

// At 1001 by 751, the width and height are not whole numbers of JPEG blocks, so a perfect lossless
// turn is refused. The save must then compress the turned pixels anew without losing edge pixels,
// while still carrying the metadata.
TEST_F(PhotographTest, SizesThatAllowNoPerfectTurnAreCompressedAnewKeepingTheMetadata) {
    const QImage upright = QuadrantPicture(1001, 751);
    const QString path =
        Put(QStringLiteral("odd.jpg"), Tagged(EncodeJpeg(upright, 95), CameraTags(1, {})));
    TPicture picture;
    picture.LoadFromFile(path);
    const std::unique_ptr<TBitmap> turned =
        RotateFlip(*picture.Graphic(), TransformMode::Rotate90CounterClockwise);
    SavePictureAs(*turned, path);
    TPicture reloaded;
    reloaded.LoadFromFile(path);
    // nothing trimmed
    ASSERT_EQ(QSize(reloaded.Width(), reloaded.Height()), QSize(751, 1001));
    const QImage image = reloaded.Graphic()->ToImage();
    EXPECT_TRUE(Near(CornerColour(image, TopLeft), qRgb(0, 255, 0)));
    EXPECT_TRUE(Near(CornerColour(image, BottomRight), qRgb(0, 0, 255)));
    const ReadBack back = ReadTags(ReadBytes(path));
    EXPECT_EQ(back.Exif("Exif.Image.Make"), "Orvo Optics");
    EXPECT_EQ(back.Exif("Exif.Image.Orientation"), "1");
    // After a counter-clockwise quarter turn, the new width is the old height, 751.
    EXPECT_EQ(back.Exif("Exif.Photo.PixelXDimension"), "751");
}

// Saves to JPEG and PNG must keep all camera metadata, with the orientation reset and the size
// updated. A BMP save must carry none of it.
TEST_F(PhotographTest, EveryJpegAndPngSaveKeepsTheMetadataOtherFormatsDropIt) {
    const QByteArray icc = SwappedMatrixProfile();
    const QImage upright = QuadrantPicture(48, 32);
    const QString path =
        Put(QStringLiteral("cam.jpg"),
            Tagged(EncodeJpeg(StoredForOrientation(upright, 8), 95), CameraTags(8, icc)));
    TPicture picture;
    picture.LoadFromFile(path);
    // unchanged, saved as PNG; resized, saved as JPEG and PNG
    SavePictureAs(*picture.Graphic(), dir.filePath(QStringLiteral("as.png")));
    ExpectCameraTagsKept(ReadBytes(dir.filePath(QStringLiteral("as.png"))), icc, QSize(48, 32));
    // Halving 48 by 32 gives 24 by 16, the size the saved tags must state.
    const std::unique_ptr<TBitmap> resized = ResizePicture(*picture.Graphic(), 24, 16);
    SavePictureAs(*resized, dir.filePath(QStringLiteral("small.jpg")));
    ExpectCameraTagsKept(ReadBytes(dir.filePath(QStringLiteral("small.jpg"))), icc, QSize(24, 16));
    SavePictureAs(*resized, dir.filePath(QStringLiteral("small.png")));
    ExpectCameraTagsKept(ReadBytes(dir.filePath(QStringLiteral("small.png"))), icc, QSize(24, 16));
    // A PNG with metadata, turned and saved, keeps it as well.
    TPicture png;
    png.LoadFromFile(dir.filePath(QStringLiteral("as.png")));
    // The source here is a PNG, so this checks that a PNG load also carries the metadata through a
    // turn and save.
    SavePictureAs(*RotateFlip(*png.Graphic(), TransformMode::Rotate180),
                  dir.filePath(QStringLiteral("turned.png")));
    ExpectCameraTagsKept(ReadBytes(dir.filePath(QStringLiteral("turned.png"))), icc, QSize(48, 32));
    // The saved files are upright in the original's colours.
    TPicture reloaded;
    reloaded.LoadFromFile(dir.filePath(QStringLiteral("small.png")));
    EXPECT_TRUE(ShowsQuadrantsUpright(reloaded.Graphic()->ToImage()));

    // A bitmap holds pixels only.
    const QString bmp = dir.filePath(QStringLiteral("turned.bmp"));
    SavePictureAs(*RotateFlip(*picture.Graphic(), TransformMode::FlipVertical), bmp);
    const QByteArray bytes = ReadBytes(bmp);
    EXPECT_TRUE(bytes.startsWith("BM"));
    EXPECT_FALSE(bytes.contains("Orvo Optics"));
    EXPECT_FALSE(bytes.contains("harbour"));
    // The BMP is read with Qt alone, so its size must be right without any metadata.
    EXPECT_EQ(QImage(bmp).size(), QSize(48, 32));
}

// An unchanged JPEG must be copied, not re-encoded or re-tagged. It is written back byte for byte,
// even under a different extension and with orientation 6 left as it was.
TEST_F(PhotographTest, AnUnchangedTaggedJpegIsWrittenBackByteForByte) {
    const QByteArray original =
        Tagged(EncodeJpeg(QuadrantPicture(40, 24), 95), CameraTags(6, SwappedMatrixProfile()));
    const QString path = Put(QStringLiteral("same.jpg"), original);
    TPicture picture;
    picture.LoadFromFile(path);
    SavePictureAs(*picture.Graphic(), dir.filePath(QStringLiteral("copy.jpeg")));
    EXPECT_EQ(ReadBytes(dir.filePath(QStringLiteral("copy.jpeg"))), original);
}
