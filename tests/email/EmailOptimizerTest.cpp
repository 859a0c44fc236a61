// SPDX-License-Identifier: MIT
// The optimization run on real files: what is sent as it is, what is shrunk or converted into a
// copy, the result lines, the subject, progress, and files that fail.
#include "email/EmailOptimizer.h"
#include "../imaging/PhotoFixtures.h"
#include "EmailTestSupport.h"
#include "email/EmailSizing.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <gtest/gtest.h>

using namespace email_test;

namespace {

// Turns the test's UTF-8 literals into QString so that names with any characters compare exactly
// against the optimizer's results.
QString S(const char* text) {
    return QString::fromUtf8(text);
}

// An LZW-compressed TIFF of one colour made exactly `fileSize` bytes long by bytes after its
// last directory (readers go by the offsets the file gives).
QByteArray TiffOfFileSize(int width, int height, qint64 fileSize) {
    // A single flat colour keeps the compressed image far smaller than the sizes asked for, so the
    // zero padding, not the picture, sets how large the file is.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(40, 120, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "tiff");
    writer.setCompression(1);
    EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
    // The padding below can only add bytes, so the encoded image must already fit within fileSize
    // for the case to mean what it says.
    EXPECT_LE(bytes.size(), fileSize);
    return bytes + QByteArray(fileSize - bytes.size(), '\0');
}

// Each test gets an empty folder of user files and an empty folder for copies, so CopiesMade shows
// only what the run under test wrote.
class EmailOptimizerTest : public testing::Test {
protected:
    QTemporaryDir source;
    QTemporaryDir copies;

    void SetUp() override { ASSERT_TRUE(source.isValid() && copies.isValid()); }

    QString Add(const char* name, const QByteArray& bytes) {
        return WriteFile(source.path(), S(name), bytes);
    }
    // Gives the path where the optimizer is expected to place a copy with this name, for
    // comparison with result.attachments.
    QString Copy(const char* name) const { return copies.filePath(S(name)); }
    // Options are built in the order limit, show results, leave images as they are; callers pass a
    // speed index and EmailSizeLimit turns it into the byte limit.
    EmailOptimizeResult Run(const QStringList& paths, int speed, bool showResults = true,
                            bool dontResize = false) {
        return OptimizeEmailFiles(paths, {EmailSizeLimit(speed), showResults, dontResize},
                                  copies.path());
    }
    // Names are sorted, so tests with more than one copy compare against a fixed order.
    QStringList CopiesMade() const {
        return QDir(copies.path()).entryList(QDir::Files, QDir::Name);
    }
};

} // namespace

// Each case puts one file through the optimizer and checks its result line, its subject and what
// is attached; for the cases that make a copy, it also checks the copy's name, dimensions and JPEG
// header.
TEST_F(EmailOptimizerTest, SizeAndKindDecideWhatIsSent) {
    const struct {
        const char* what;
        const char* name;
        QByteArray bytes;
        int speed;
        const char* line;
        const char* copy; // nullptr: the original is attached
        QSize copySize;
        const char* subject;
    } cases[] = {
        {"large JPEG shrunk to 48%",
         "photo.jpg",
         JpegOfFileSize(1600, 1200, 200000),
         1,
         "photo.jpg - Resized from 1600x1200 to 768x576",
         "photo.jpg",
         {768, 576},
         "photo.jpg"},
        {"JPEG above the limit but within one and a half times it",
         "near.jpg",
         JpegOfFileSize(800, 600, 90000),
         1,
         "near.jpg - Unchanged",
         nullptr,
         {},
         "near.jpg"},
        {"bitmap converted at full size",
         "pic.bmp",
         BitmapBytes(640, 480),
         1,
         "pic.bmp - Converted to Jpeg",
         "pic.jpg",
         {640, 480},
         "pic.jpg"},
        {"bitmap converted and shrunk; its name in capitals",
         "PIC.BMP",
         BitmapBytes(640, 480),
         2,
         "PIC.bmp - Converted to Jpeg and resized from 640x480 to 358x269",
         "PIC.jpg",
         {358, 269},
         "PIC.jpg"},
        {"bitmap within the limit stays a bitmap",
         "small.bmp",
         BitmapBytes(100, 100),
         2,
         "small.bmp - Unchanged",
         nullptr,
         {},
         "small.bmp"},
        {"icon of any size",
         "big.ico",
         QByteArray(500000, 'i'),
         2,
         "big.ico - Unchanged",
         nullptr,
         {},
         "big.ico"},
        {"TIFF above the limit converted to JPEG and shrunk",
         "scan.tif",
         TiffOfFileSize(200, 150, 196608),
         1,
         "scan.tif - Converted to Jpeg and resized from 200x150 to 96x72",
         "scan.jpg",
         {96, 72},
         "scan.jpg"},
        {"TIFF within one and a half times the limit converted at its own size",
         "Scan.TIFF",
         TiffOfFileSize(200, 150, 70000),
         1,
         "Scan.TIFF - Converted to Jpeg",
         "Scan.jpg",
         {200, 150},
         "Scan.jpg"},
        {"TIFF within the limit sent as it is",
         "small.tif",
         TiffOfFileSize(200, 150, 30000),
         1,
         "small.tif - Unchanged",
         nullptr,
         {},
         "small.tif"},
        {"huge JPEG at the smallest speed keeps 4 % of its sides",
         "huge.jpg",
         JpegOfFileSize(200, 150, 1404343),
         2,
         "huge.jpg - Resized from 200x150 to 8x6",
         "huge.jpg",
         {8, 6},
         "huge.jpg"},
    };
    // The copies folder is shared by all cases, so each copy is removed at the end of its case;
    // otherwise CopiesMade would also list earlier copies.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = Add(c.name, c.bytes);
        const EmailOptimizeResult result = Run({path}, c.speed);
        EXPECT_FALSE(result.hadError);
        EXPECT_EQ(result.resultLines, QStringList({S(c.line)}));
        EXPECT_EQ(result.subject, S(c.subject));
        // Whatever the outcome, the source bytes must be unchanged: shrinking and converting
        // always write to the copies folder.
        EXPECT_EQ(ReadFile(path), c.bytes) << "the user's file was changed";
        // A null copy means the original path itself is attached and nothing is written, as for
        // the icon of 500000 bytes at speed 2.
        if (!c.copy) {
            EXPECT_EQ(result.attachments, QStringList({path}));
            EXPECT_TRUE(CopiesMade().isEmpty());
            continue;
        }
        EXPECT_EQ(result.attachments, QStringList({Copy(c.copy)}));
        EXPECT_EQ(CopiesMade(), QStringList({S(c.copy)}));
        // The sides are scaled by one factor; in the first case 1600×0.48 = 768 and 1200×0.48 =
        // 576, and for huge.jpg 200×0.04 = 8 and 150×0.04 = 6.
        EXPECT_EQ(PictureSize(Copy(c.copy)), c.copySize);
        // FF D8 is the JPEG start-of-image marker, so converted bitmaps and TIFFs must come out as
        // JPEG data even though only the extension was changed.
        EXPECT_TRUE(ReadFile(Copy(c.copy)).startsWith("\xFF\xD8")) << "the copy is no JPEG";
        QFile::remove(Copy(c.copy));
    }
}

// Copies of phone photographs are upright, in sRGB and carry nothing of the camera's metadata.
TEST_F(EmailOptimizerTest, CopiesAreUprightInSrgbWithoutMetadata) {
    using namespace photo_test;
    // Every one of the eight EXIF orientations is stored so that, once turned back, it shows this
    // same landscape picture; the copy must therefore always come out wider than tall.
    const QImage upright = QuadrantPicture(600, 400, true);
    for (int value = 1; value <= 8; ++value) {
        SCOPED_TRACE(value);
        Tags tags;
        // GPS and XMP values are written next to the orientation so the test can check that no
        // camera metadata reaches the copy, not just the orientation tag.
        tags.exif = [value](Exiv2::ExifData& e) {
            e["Exif.Image.Orientation"] = uint16_t(value);
            e["Exif.GPSInfo.GPSLatitude"] = "52/1 30/1 0/1";
        };
        tags.xmp = [](Exiv2::XmpData& x) { x["Xmp.dc.subject"] = "harbour"; };
        const QString name = QStringLiteral("o%1.jpg").arg(value);
        const QString path =
            WriteFile(source.path(), name,
                      Tagged(EncodeJpeg(StoredForOrientation(upright, value), 95), tags));
        const EmailOptimizeResult result = Run({path}, 1);
        ASSERT_EQ(result.attachments, QStringList{copies.filePath(name)});
        const QByteArray copy = ReadBytes(copies.filePath(name));
        const QImage image = QImage::fromData(copy, "JPEG");
        EXPECT_GT(image.width(), image.height());
        EXPECT_TRUE(ShowsQuadrantsUpright(image));
        // Searching the raw bytes for the tag names and the XMP value catches metadata in any
        // segment, not just in one that a reader would decode.
        EXPECT_FALSE(copy.contains("Exif"));
        EXPECT_FALSE(copy.contains("harbour"));
    }
    // A photograph with a profile that swaps red and green is sent green, without the profile.
    QImage red(600, 400, QImage::Format_RGB32);
    // The top-left corner stays pure red, while the middle third takes its pixels from the
    // quadrant picture.
    red.fill(qRgb(255, 0, 0));
    const QImage noise = QuadrantPicture(600, 400, true);
    for (int y = 0; y < 400; ++y)
        for (int x = 200; x < 400; ++x)
            red.setPixel(x, y, noise.pixel(x, y));
    const QString path =
        WriteFile(source.path(), QStringLiteral("swap.jpg"),
                  Tagged(EncodeJpeg(red, 95), {{}, {}, {}, {}, SwappedMatrixProfile()}));
    ASSERT_EQ(Run({path}, 1).attachments, QStringList{copies.filePath(QStringLiteral("swap.jpg"))});
    const QByteArray copy = ReadBytes(copies.filePath(QStringLiteral("swap.jpg")));
    EXPECT_FALSE(copy.contains("ICC_PROFILE"));
    // Stored red turns green only through the profile's matrix, so a green corner in the copy
    // shows the colours were converted before the profile was dropped.
    EXPECT_TRUE(Near(CornerColour(QImage::fromData(copy, "JPEG"), TopLeft), qRgb(0, 255, 0)));
}

// When result lines are turned off, the list is empty even for a shrunk file, but attachments and
// subject are unaffected.
TEST_F(EmailOptimizerTest, ResultLinesOnlyWhenAskedFor) {
    const QString photo = Add("photo.jpg", JpegOfFileSize(1600, 1200, 200000));
    // One hundred 'p' bytes is below the limit, so this file is attached as it is and listed after
    // the photo's copy.
    const QString small = Add("small.png", QByteArray(100, 'p'));
    const EmailOptimizeResult quiet = Run({photo, small}, 1, false);
    EXPECT_TRUE(quiet.resultLines.isEmpty());
    EXPECT_EQ(quiet.attachments, QStringList({Copy("photo.jpg"), small}));
    EXPECT_EQ(quiet.subject, S("photo.jpg, small.png"));
}

TEST_F(EmailOptimizerTest, LeavingImagesAsTheyAreSendsEveryOriginal) {
    const QString photo = Add("photo.jpg", JpegOfFileSize(1600, 1200, 200000));
    const QString bitmap = Add("pic.bmp", BitmapBytes(640, 480));
    // The last argument skips every resize and conversion, so even the bitmap that speed 2 would
    // convert and shrink is sent unchanged.
    const EmailOptimizeResult result = Run({photo, bitmap}, 2, true, true);
    EXPECT_EQ(result.attachments, QStringList({photo, bitmap}));
    EXPECT_EQ(result.resultLines,
              QStringList({S("photo.jpg - Unchanged"), S("pic.bmp - Unchanged")}));
    EXPECT_TRUE(CopiesMade().isEmpty());
}

// Files that fail are left out of the attachments and the subject, and processing continues with
// the next file.
TEST_F(EmailOptimizerTest, AFileThatFailsIsReportedAndTheOthersAreStillSent) {
    const QString good = Add("good.png", QByteArray(10, 'p'));
    const QString missing = source.filePath(S("gone.jpg"));
    const QString corrupt = Add("corrupt.jpg", QByteArray(100000, 'x'));
    const QString photo = Add("photo.jpg", JpegOfFileSize(1600, 1200, 200000));
    // Result lines are off, so only the two error lines appear; good.png and photo.jpg produce
    // none.
    const EmailOptimizeResult result = Run({good, missing, corrupt, photo}, 1, false);
    EXPECT_TRUE(result.hadError);
    EXPECT_EQ(result.attachments, QStringList({good, Copy("photo.jpg")}));
    ASSERT_EQ(result.resultLines.size(), 2)
        << result.resultLines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(result.resultLines.at(0).startsWith(S("gone.jpg - ERROR: ")));
    // A file that cannot be read reports its full path in the message, not just its name.
    EXPECT_TRUE(result.resultLines.at(0).contains(missing));
    EXPECT_TRUE(result.resultLines.at(1).startsWith(S("corrupt.jpg - ERROR: ")));
    // The corrupt JPEG exists but cannot be decoded, and its message must carry some text after
    // the prefix.
    EXPECT_GT(result.resultLines.at(1).size(), S("corrupt.jpg - ERROR: ").size());
    EXPECT_EQ(result.subject, S("good.png, photo.jpg"));
}

TEST_F(EmailOptimizerTest, ACopyThatCannotBeWrittenIsAnError) {
    const QString small = Add("small.png", QByteArray(10, 'p'));
    const QString photo = Add("photo.jpg", JpegOfFileSize(1600, 1200, 200000));
    // The copies folder does not exist, so only the photo, which needs a copy, fails; the small
    // file needs no copy and is still attached.
    const EmailOptimizeResult result = OptimizeEmailFiles({photo, small}, {65536, false, false},
                                                          copies.filePath(S("no/such/folder")));
    EXPECT_TRUE(result.hadError);
    ASSERT_EQ(result.resultLines.size(), 1);
    EXPECT_TRUE(result.resultLines.first().startsWith(S("photo.jpg - ERROR: ")));
    EXPECT_EQ(result.attachments, QStringList({small}));
}

// Two source files with the same name must not overwrite each other's copy, and a leftover copy
// from an earlier run does not take up a name.
TEST_F(EmailOptimizerTest, CopiesOfTheSameNameStayApartAndReplaceOlderCopies) {
    QTemporaryDir other;
    const QString first = Add("photo.jpg", JpegOfFileSize(1600, 1200, 200000));
    const QString second =
        WriteFile(other.path(), S("photo.jpg"), JpegOfFileSize(800, 600, 200000));
    // This stale file is replaced by the first copy, which then has the picture size checked below
    // rather than the earlier text.
    WriteFile(copies.path(), S("photo.jpg"), QByteArray("copy of an earlier run"));
    const EmailOptimizeResult result = Run({first, second}, 1);
    // The second copy with the same name gets " (2)" before its extension, while both result lines
    // keep the source name.
    EXPECT_EQ(result.attachments, QStringList({Copy("photo.jpg"), Copy("photo (2).jpg")}));
    EXPECT_EQ(PictureSize(Copy("photo.jpg")), QSize(768, 576));
    EXPECT_EQ(PictureSize(Copy("photo (2).jpg")), QSize(384, 288));
    EXPECT_EQ(result.resultLines, QStringList({S("photo.jpg - Resized from 1600x1200 to 768x576"),
                                               S("photo.jpg - Resized from 800x600 to 384x288")}));
}

// Three files give three steps each, so the last value is 9; in between only 1, 2 and 3 are
// reported, and the missing and the small file add no values of their own.
TEST_F(EmailOptimizerTest, ProgressCountsThreeStepsPerFile) {
    const QString photo = Add("photo.jpg", JpegOfFileSize(1600, 1200, 200000));
    const QString small = Add("small.png", QByteArray(10, 'p'));
    const QString missing = source.filePath(S("gone.png"));
    QList<int> steps;
    OptimizeEmailFiles({photo, missing, small}, {65536, false, false}, copies.path(),
                       [&steps](int value) { steps << value; });
    EXPECT_EQ(steps, QList<int>({1, 2, 3, 9}));
}
