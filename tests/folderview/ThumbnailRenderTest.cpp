// SPDX-License-Identifier: MIT
#include "../imaging/ExifFixture.h"
#include "../imaging/MetafileRecords.h"

#include "folderview/ThumbnailRender.h"
#include "imaging/AppError.h"
#include "imaging/DecodeBudget.h"
#include "imaging/JpegImage.h"
#include "imaging/Picture.h"
#include "imaging/SharedThumbnails.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace exif_test;
using F = TSharedThumbnails::Flavour;

// Loose match where each of red, green and blue is within 39, for pixels that went through lossy
// JPEG encoding or scaling.
bool Near(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 &&
           std::abs(a.blue() - b.blue()) < 40;
}

// Each test gets two fresh temporary folders, one for the pictures and one whose thumbnails
// subfolder is the shared cache, so cache entries never carry over between tests.
class ThumbnailRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(files_.isValid());
        ASSERT_TRUE(cache_.isValid());
    }
    // Builds a store over cache_/thumbnails on every call, so each call looks at the same cache
    // folder.
    TSharedThumbnails Store() const {
        return TSharedThumbnails(cache_.path() + QStringLiteral("/thumbnails"), {});
    }
    // Writes raw bytes into the pictures folder and returns the full path; a failed open is only
    // an EXPECT, so the test goes on.
    QString Write(const QString& name, const QByteArray& bytes) {
        const QString path = files_.path() + QLatin1Char('/') + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // Red marks a tile decoded from the file itself, against the green of a cached entry.
    QString RedPng(const QString& name, QSize size) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::red);
        const QString path = files_.path() + QLatin1Char('/') + name;
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }
    // Puts a green thumbnail for `path` into the cache with the given URI and time.
    void PutGreenThumbnail(const QString& path, const QString& uri, qint64 mtime,
                           QSize source = QSize()) {
        // Green shows a tile was taken from the cache; 128 x 85 keeps roughly the 3:2 shape of the
        // pictures it stands for.
        QImage image(128, 85, QImage::Format_RGB32);
        image.fill(Qt::green);
        // The URI and modification time are what the tests below vary to make an entry foreign or
        // stale.
        image.setText(QStringLiteral("Thumb::URI"), uri);
        image.setText(QStringLiteral("Thumb::MTime"), QString::number(mtime));
        if (source.isValid()) {
            image.setText(QStringLiteral("Thumb::Image::Width"), QString::number(source.width()));
            image.setText(QStringLiteral("Thumb::Image::Height"), QString::number(source.height()));
        }
        // A fresh cache has no folder for this flavour yet, so it is created before the save.
        QDir().mkpath(Store().FolderOf(F::Normal));
        // The entry's file name comes from the store for this source path, the same lookup a
        // render makes.
        ASSERT_TRUE(image.save(Store().PathFor(F::Normal, path), "PNG"));
    }
    // Passes the fixture's decoders, so every render within one test uses the same two objects.
    RenderedTile Render(const QString& path) {
        return RenderThumbnailTile(path, Store(), jpeg_, picture_);
    }
    // Whole seconds since the epoch, the unit the written MTime text is compared in further down.
    static qint64 MTime(const QString& path) {
        return QFileInfo(path).lastModified().toSecsSinceEpoch();
    }

    QTemporaryDir files_;
    QTemporaryDir cache_;
    TJPEGImage jpeg_;
    TPicture picture_;
};

TEST_F(ThumbnailRenderTest, AValidCachedThumbnailIsUsedInsteadOfThePicture) {
    const QString path = RedPng(QStringLiteral("photo one.png"), QSize(300, 200));
    // Recorded as 3000 x 2000, ten times the file's real 300 x 200, so the text shows which source
    // supplied it.
    PutGreenThumbnail(path, TSharedThumbnails::FileUri(path), MTime(path), QSize(3000, 2000));
    const RenderedTile rendered = Render(path);
    EXPECT_EQ(rendered.source, TileSource::SharedCache);
    EXPECT_EQ(rendered.tile.size(), QSize(76, 76));
    EXPECT_EQ(rendered.tile.pixelColor(38, 38), QColor(Qt::green));
    // The 3:2 thumbnail scales to 76 x 51, leaving bands of about 12 rows above and below, so row
    // 5 lies outside the picture.
    EXPECT_EQ(rendered.tile.pixelColor(38, 5), QColor(Qt::black)); // 76 x 51, centred
    // The dimensions are the file's as the cache records them, not the thumbnail's 128 x 85.
    EXPECT_EQ(rendered.dimensionText, QStringLiteral("3000x2000"));
}

TEST_F(ThumbnailRenderTest, WithoutRecordedDimensionsTheFileHeaderGivesThem) {
    const QString png = RedPng(QStringLiteral("a.png"), QSize(300, 200));
    PutGreenThumbnail(png, TSharedThumbnails::FileUri(png), MTime(png));
    // No Thumb::Image keys were written, so the 300 x 200 comes from the PNG itself.
    EXPECT_EQ(Render(png).dimensionText, QStringLiteral("300x200"));

    // 1001 / 8 = 125.1 and 667 / 8 = 83.4 round up to 126 and 84; multiplied back by 8 they give
    // the 1008 x 672 expected below.
    const QString jpeg = Write(QStringLiteral("b.jpg"), SolidJpeg(QSize(1001, 667), Qt::red));
    PutGreenThumbnail(jpeg, TSharedThumbnails::FileUri(jpeg), MTime(jpeg));
    const RenderedTile rendered = Render(jpeg);
    EXPECT_EQ(rendered.source, TileSource::SharedCache);
    // The same text the reduced decode gives (126 x 84 at 1/8).
    EXPECT_EQ(rendered.dimensionText, QStringLiteral("1008x672"));
}

TEST_F(ThumbnailRenderTest, AStaleOrForeignCachedThumbnailIsIgnored) {
    // Each case breaks one match: the time a second later, an hour earlier, or the URI of another
    // path; any of them must send the render back to the red file.
    const struct {
        const char* what;
        bool wrongUri;
        qint64 timeShift;
    } cases[] = {{"other time", false, 1}, {"earlier time", false, -3600}, {"other uri", true, 0}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = RedPng(QStringLiteral("p%1.png").arg(n++), QSize(300, 200));
        // Appending x names another file, so the URI stored in the entry no longer matches the one
        // rendered.
        const QString uri = c.wrongUri ? TSharedThumbnails::FileUri(path + QStringLiteral("x"))
                                       : TSharedThumbnails::FileUri(path);
        PutGreenThumbnail(path, uri, MTime(path) + c.timeShift);
        const RenderedTile rendered = Render(path);
        EXPECT_EQ(rendered.source, TileSource::Decoded);
        EXPECT_EQ(rendered.tile.pixelColor(38, 38), QColor(Qt::red));
    }
}

TEST_F(ThumbnailRenderTest, ADecodedFileWritesItsNormalThumbnail) {
    // The space and non-ASCII letters check that the URI and cache path work for such names too.
    const QString path =
        Write(QStringLiteral("Grüße aus Köln.jpg"), SolidJpeg(QSize(800, 600), Qt::red));
    const RenderedTile first = Render(path);
    EXPECT_EQ(first.source, TileSource::Decoded);
    EXPECT_EQ(first.dimensionText, QStringLiteral("800x600"));

    // Read straight from the store's path, so this sees what the first render put on disk.
    const QImage written(Store().PathFor(F::Normal, path));
    ASSERT_FALSE(written.isNull());
    EXPECT_EQ(written.size(), QSize(128, 96)); // a finer decode than the tile's 1/8 (100 x 75)
    EXPECT_EQ(written.text(QStringLiteral("Thumb::URI")), TSharedThumbnails::FileUri(path));
    EXPECT_EQ(written.text(QStringLiteral("Thumb::MTime")), QString::number(MTime(path)));
    // The source width is written with the entry, so the cached render below can repeat the
    // 800x600 text.
    EXPECT_EQ(written.text(QStringLiteral("Thumb::Image::Width")), QStringLiteral("800"));
    EXPECT_TRUE(Near(written.pixelColor(64, 48), Qt::red));

    // The next time the same tile comes from the cache, text and all.
    const RenderedTile second = Render(path);
    EXPECT_EQ(second.source, TileSource::SharedCache);
    EXPECT_EQ(second.dimensionText, first.dimensionText);
    EXPECT_TRUE(Near(second.tile.pixelColor(38, 38), first.tile.pixelColor(38, 38)));
    // Row 8 falls in the band above a 4:3 tile (76 x 57, about 9 rows), so both renders must frame
    // the picture alike.
    EXPECT_EQ(second.tile.pixelColor(38, 8), first.tile.pixelColor(38, 8));
}

// A metafile is drawn for the shared cache at the thumbnail's size, not at the size it
// declares: a few hundred bytes declaring 20000 x 16000 pixels set aside no picture that large.
TEST_F(ThumbnailRenderTest, AMetafileDeclaringAHugeSizeIsDrawnAtTheThumbnailsSize) {
    TEmfRecords records;
    records
        .Add(39, {1, 0, 0x0000ff, 0})   // CREATEBRUSHINDIRECT, red
        .Add(37, {1})                   // SELECTOBJECT
        .Add(37, {qint32(0x80000008)})  // NULL_PEN
        .Add(43, {0, 0, 20000, 16000}); // RECTANGLE over everything
    // The file is a few hundred bytes but declares 20000 x 16000.
    const QString path = Write(QStringLiteral("huge.emf"), records.Build96(QSize(20000, 16000), 2));
    // Counts decoder allocations from here, so the check below covers only this render.
    ResetDecoderAllocations();
    const RenderedTile tile = Render(path);
    // 1 << 20 is 1 MiB, while 20000 x 16000 at four bytes a pixel would need about 1.28 GB.
    EXPECT_LT(CurrentDecoderAllocations().largest, 1 << 20);
    EXPECT_EQ(tile.dimensionText, QStringLiteral("20000x16000"));
    EXPECT_TRUE(Near(tile.tile.pixelColor(38, 38), Qt::red));
    const QImage written(Store().PathFor(F::Normal, path));
    // 20000 x 16000 is 5:4, so at width 128 the height is 102.4, stored as 102.
    EXPECT_EQ(written.size(), QSize(128, 102));
    EXPECT_TRUE(Near(written.pixelColor(64, 51), Qt::red));
}

TEST_F(ThumbnailRenderTest, AFailedDecodeIsRememberedAndNotRetriedWhileUnchanged) {
    const QString broken = Write(QStringLiteral("broken.png"), QByteArray("not a picture at all"));
    // The unreadable file throws and leaves a Fail entry but no Normal one.
    EXPECT_THROW(Render(broken), AppError);
    EXPECT_TRUE(QFileInfo::exists(Store().PathFor(F::Fail, broken)));
    EXPECT_FALSE(QFileInfo::exists(Store().PathFor(F::Normal, broken)));

    // A readable file remembered as failed is not decoded again until it changes.
    const QString good = RedPng(QStringLiteral("good.png"), QSize(30, 20));
    // Marks a readable file as failed by hand, so the throw that follows comes from the mark
    // alone.
    ASSERT_TRUE(Store().StoreFailure(QFileInfo(good)));
    EXPECT_THROW(Render(good), AppError);
    {
        QFile file(good);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Moving the modification time five seconds ahead makes the file differ from what the
        // failure was stored for, so the next render decodes it.
        file.setFileTime(QDateTime::currentDateTime().addSecs(5),
                         QFileDevice::FileModificationTime);
    }
    EXPECT_EQ(Render(good).source, TileSource::Decoded);
}

TEST_F(ThumbnailRenderTest, AnExifThumbnailOfThePicturesShapeIsUsed) {
    // Both EXIF byte orders: little gives the II file, otherwise MM.
    for (const bool little : {true, false}) {
        const QString path =
            Write(little ? QStringLiteral("ii.jpg") : QStringLiteral("mm.jpg"),
                  CameraJpeg(QSize(1600, 1200), Qt::red, QSize(160, 120), Qt::green, little));
        const RenderedTile rendered = Render(path);
        EXPECT_EQ(rendered.source, TileSource::EmbeddedExif);
        EXPECT_TRUE(Near(rendered.tile.pixelColor(38, 38), Qt::green));
        EXPECT_EQ(rendered.dimensionText, QStringLiteral("1600x1200"));
        EXPECT_EQ(rendered.tile.pixelColor(38, 5), QColor(Qt::black)); // 76 x 57
    }
}

TEST_F(ThumbnailRenderTest, AnExifThumbnailIsTurnedUprightAsThePicturesTagSays) {
    // A phone's portrait photo: stored landscape, tagged "turn a quarter clockwise"; its
    // thumbnail is stored as the picture is, green on the left and blue on the right.
    QImage thumbnail(160, 120, QImage::Format_RGB32);
    thumbnail.fill(Qt::green);
    // Left half green, right half blue, so which colour ends up on top shows the direction of the
    // turn.
    for (int y = 0; y < 120; ++y)
        for (int x = 80; x < 160; ++x)
            thumbnail.setPixelColor(x, y, Qt::blue);
    // Orientation 6 is the EXIF value for the quarter turn clockwise described above.
    const QString path = Write(
        QStringLiteral("portrait.jpg"),
        WithExifThumbnail(SolidJpeg(QSize(1600, 1200), Qt::red), EncodeJpeg(thumbnail), true, 6));
    const RenderedTile rendered = Render(path);
    EXPECT_EQ(rendered.source, TileSource::EmbeddedExif);
    // The reported size is swapped as well: the stored 1600 x 1200 reads upright as 1200 x 1600.
    EXPECT_EQ(rendered.dimensionText, QStringLiteral("1200x1600"));
    // Upright it is 57 x 76: the left becomes the top, and the tile's sides stay black.
    EXPECT_TRUE(Near(rendered.tile.pixelColor(38, 10), Qt::green));
    EXPECT_TRUE(Near(rendered.tile.pixelColor(38, 66), Qt::blue));
    // 57 wide in a 76 tile leaves bands of about 9 columns on each side, so x = 3 and x = 72 fall
    // inside them.
    EXPECT_EQ(rendered.tile.pixelColor(3, 38), QColor(Qt::black));
    EXPECT_EQ(rendered.tile.pixelColor(72, 38), QColor(Qt::black));
}

TEST_F(ThumbnailRenderTest, AnExifThumbnailOfAnotherShapeOrTooSmallIsIgnored) {
    const struct {
        const char* what;
        QSize picture;
        QSize thumbnail;
    } cases[] = {
        {"4:3 thumbnail of a 16:9 picture", QSize(1920, 1080), QSize(160, 120)},
        {"left from before a rotation", QSize(1200, 1600), QSize(160, 120)},
        {"3 % off", QSize(1600, 1200), QSize(160, 116)},
        {"smaller than the tile", QSize(1600, 1200), QSize(72, 54)},
    };
    // Each case carries a green thumbnail that must be passed over, so the tile shows the red
    // decode instead.
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = Write(QStringLiteral("c%1.jpg").arg(n++),
                                   CameraJpeg(c.picture, Qt::red, c.thumbnail, Qt::green));
        const RenderedTile rendered = Render(path);
        EXPECT_EQ(rendered.source, TileSource::Decoded);
        EXPECT_TRUE(Near(rendered.tile.pixelColor(38, 38), Qt::red));
    }
    // Within 2 %: 160 x 118 for a 4:3 picture is the same shape.
    const QString close = Write(QStringLiteral("close.jpg"),
                                CameraJpeg(QSize(1600, 1200), Qt::red, QSize(160, 118), Qt::green));
    // 160 / 118 is about 1.356 against 1.333, about 1.7 % apart; the rejected 160 / 116 is about
    // 1.379, about 3.4 % apart.
    EXPECT_EQ(Render(close).source, TileSource::EmbeddedExif);
}

// Small pictures keep their exact size here, while 1001 x 667 shows the rounding of the reduced
// decode traced above.
TEST(ApproxJpegDimensions, MatchTheReducedDecode) {
    EXPECT_EQ(ApproxJpegDimensionText(QSize(3000, 2000)), QStringLiteral("3000x2000"));
    EXPECT_EQ(ApproxJpegDimensionText(QSize(1001, 667)), QStringLiteral("1008x672"));
    EXPECT_EQ(ApproxJpegDimensionText(QSize(100, 80)), QStringLiteral("100x80"));
}

} // namespace
