// SPDX-License-Identifier: MIT
// The read-only photo kinds (WebP, TIFF, HEIF, AVIF): listed by extension, decoded whole and for
// a thumbnail box, damaged files refused, saved as JPEG and PNG; animated WebP frames; the
// embedded thumbnail of a HEIF file.
#include "imaging/Animation.h"
#include "imaging/AppError.h"
#include "imaging/HeifImage.h"
#include "imaging/PictureUtilUnit.h"
#include "imaging/PngImage.h"
#include "imaging/WebpImage.h"

#include "PhotoFixtures.h"
#include "PhotoKindFixtures.h"
#include "RasterTestSupport.h"

#include <QColorSpace>
#include <QFile>
#include <QPainter>
#include <QTransform>
#include <functional>
#include <gtest/gtest.h>

using namespace photo_fixtures;
using namespace raster_test;

namespace {

// Four quadrants of clearly different colours, which lossy codecs keep recognisable.
QImage Quadrants(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    const int w = width / 2;
    const int h = height / 2;
    painter.fillRect(0, 0, w, h, QColor(220, 30, 30));
    painter.fillRect(w, 0, width - w, h, QColor(30, 200, 40));
    painter.fillRect(0, h, w, height - h, QColor(30, 40, 210));
    painter.fillRect(w, h, width - w, height - h, QColor(240, 240, 240));
    return image;
}

// The colour at the middle of each quadrant.
QList<QColor> QuadrantColours(const QImage& image) {
    const int w = image.width();
    const int h = image.height();
    QList<QColor> colours;
    for (const QPoint p : {QPoint(w / 4, h / 4), QPoint(3 * w / 4, h / 4), QPoint(w / 4, 3 * h / 4),
                           QPoint(3 * w / 4, 3 * h / 4)})
        colours << image.pixelColor(p);
    return colours;
}

void ExpectSameQuadrants(const QImage& actual, const QImage& expected) {
    const QList<QColor> a = QuadrantColours(actual);
    const QList<QColor> e = QuadrantColours(expected);
    for (int i = 0; i < 4; ++i) {
        const int distance = std::abs(a[i].red() - e[i].red()) +
                             std::abs(a[i].green() - e[i].green()) +
                             std::abs(a[i].blue() - e[i].blue());
        EXPECT_LT(distance, 60) << "quadrant " << i << ": " << a[i].name().toStdString()
                                << " instead of " << e[i].name().toStdString();
    }
}

// A file loaded fitted into a square box, as the filmstrip loads it, and what each output got.
struct FittedLoad {
    TPicture picture; // the receiver of every kind but JPEG
    TBitmap tile;
    QString text;
    int width = -1;
    int height = -1;
};

// Loads `path` into `load`; an error propagates and is to leave `load` as it was.
void LoadFitted(const QString& path, int box, FittedLoad& load) {
    TJPEGImage jpeg;
    LoadFittedPicture(path, box, box, &load.tile, load.text, true, jpeg, load.picture, load.width,
                      load.height);
}

struct KindCase {
    const char* name;
    GraphicKind kind;
    const char* typeName;
    std::function<QByteArray(const QImage&)> encode;
};

const std::vector<KindCase>& Kinds() {
    static const std::vector<KindCase> kinds = {
        {"photo.webp", GraphicKind::WebP, "WebP Image",
         [](const QImage& i) { return EncodeWebp(i); }},
        {"scan.tif", GraphicKind::Tiff, "TIFF Image", EncodeTiff},
        {"SCAN.TIFF", GraphicKind::Tiff, "TIFF Image", EncodeTiff},
        {"phone.heic", GraphicKind::Heif, "HEIF Image",
         [](const QImage& i) { return EncodeHeif(i, HeifCodec::Hevc); }},
        {"phone.heif", GraphicKind::Heif, "HEIF Image",
         [](const QImage& i) { return EncodeHeif(i, HeifCodec::Hevc); }},
        {"web.avif", GraphicKind::Avif, "AVIF Image",
         [](const QImage& i) { return EncodeHeif(i, HeifCodec::Av1); }},
    };
    return kinds;
}

class PhotoKindsTest : public testing::Test {
protected:
    QString Write(const QString& name, const QByteArray& bytes) {
        const QString path = WriteFile(dir_, name, bytes);
        EXPECT_FALSE(path.isEmpty());
        return path;
    }
    QTemporaryDir dir_;
};

TEST(PhotoFormatTableTest, TheKindsAreReadButNeverWritten) {
    for (const KindCase& c : Kinds()) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.name);
        EXPECT_TRUE(IsSupportedImage(name));
        EXPECT_FALSE(IsSaveableImage(name));
        EXPECT_TRUE(IsReadOnlyPhotoFormat(name));
        EXPECT_EQ(ImageTypeName(name), QString::fromLatin1(c.typeName));
        EXPECT_EQ(ReadKindForPath(name), c.kind);
        try {
            SaveKindForPath(name);
            ADD_FAILURE() << "a save as this kind was not refused";
        } catch (const AppError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Saving as %1 %2 is not supported")
                                       .arg(c.kind == GraphicKind::Avif ? QStringLiteral("an")
                                                                        : QStringLiteral("a"),
                                            QString::fromLatin1(c.typeName)));
        }
    }
    // The classic kinds keep their rules; the icon is read-only but no photo kind.
    EXPECT_FALSE(IsReadOnlyPhotoFormat(QStringLiteral("a.ico")));
    EXPECT_FALSE(IsReadOnlyPhotoFormat(QStringLiteral("a.jpg")));
    EXPECT_FALSE(IsSupportedImage(QStringLiteral("a.tga")));
}

TEST(PhotoFormatTableTest, LibheifDecodesHevcAndAv1) {
    EXPECT_TRUE(HeifCanDecodeHevc());
    EXPECT_TRUE(HeifCanDecodeAv1());
}

TEST_F(PhotoKindsTest, EveryKindLoadsWholeAtItsSize) {
    const QImage source = Quadrants(96, 64);
    for (const KindCase& c : Kinds()) {
        SCOPED_TRACE(c.name);
        TPicture picture;
        picture.LoadFromFile(Write(QString::fromLatin1(c.name), c.encode(source)));
        ASSERT_NE(picture.Graphic(), nullptr);
        EXPECT_EQ(picture.Graphic()->Kind(), c.kind);
        EXPECT_EQ(picture.Width(), 96);
        EXPECT_EQ(picture.Height(), 64);
        ExpectSameQuadrants(picture.Graphic()->ToImage(), source);
    }
}

TEST_F(PhotoKindsTest, EveryKindIsShownInScreenColoursThroughItsEmbeddedProfile) {
    // Red pixels tagged with a profile whose red is the screen's green: shown green, whole and
    // as a thumbnail. Qt's encoders write the image's colour space as the file's profile.
    QImage red(64, 48, QImage::Format_RGB32);
    red.fill(QColor(220, 30, 30));
    red.setColorSpace(QColorSpace::fromIccProfile(photo_test::SwappedMatrixProfile()));
    ASSERT_TRUE(red.colorSpace().isValid());
    for (const KindCase& c : Kinds()) {
        SCOPED_TRACE(c.name);
        const QString path = Write(QString::fromLatin1(c.name), c.encode(red));
        TPicture whole;
        whole.LoadFromFile(path);
        const QColor shown = whole.Graphic()->ToImage().pixelColor(32, 24);
        EXPECT_GT(shown.green(), 150) << shown.name().toStdString();
        EXPECT_LT(shown.red(), 90) << shown.name().toStdString();
        FittedLoad load;
        LoadFitted(path, 32, load);
        const QColor thumbnail = load.tile.Image().pixelColor(load.width / 2, load.height / 2);
        EXPECT_GT(thumbnail.green(), 150) << thumbnail.name().toStdString();
        EXPECT_LT(thumbnail.red(), 90) << thumbnail.name().toStdString();
    }
}

TEST_F(PhotoKindsTest, ATableBasedProfileIsReadFromTheFileItself) {
    // Qt's plug-ins model only matrix profiles; a table-based one comes from the file.
    QImage red(64, 48, QImage::Format_RGB32);
    red.fill(QColor(220, 30, 30));
    photo_test::Tags tags;
    tags.icc = photo_test::SwappedTableProfile();
    TPicture picture;
    picture.LoadFromFile(
        Write(QStringLiteral("table.tif"), photo_test::Tagged(EncodeTiff(red), tags)));
    const QColor shown = picture.Graphic()->ToImage().pixelColor(32, 24);
    EXPECT_GT(shown.green(), 150) << shown.name().toStdString();
    EXPECT_LT(shown.red(), 90) << shown.name().toStdString();
}

TEST_F(PhotoKindsTest, EveryKindGivesAThumbnailAndItsOwnSizeAsText) {
    const QImage source = Quadrants(192, 128);
    for (const KindCase& c : Kinds()) {
        SCOPED_TRACE(c.name);
        const QString path = Write(QString::fromLatin1(c.name), c.encode(source));
        FittedLoad load;
        LoadFitted(path, 76, load);
        const TPicture& picture = load.picture;
        EXPECT_EQ(load.text, QStringLiteral("192x128"));
        EXPECT_EQ(QSize(load.width, load.height), QSize(76, 51));
        EXPECT_EQ(QSize(load.tile.Width(), load.tile.Height()), QSize(76, 51));
        ExpectSameQuadrants(load.tile.Image(), source);
        // The receiver holds the picture for the loader to draw, no larger than the box needs.
        ASSERT_NE(picture.Graphic(), nullptr);
        EXPECT_LE(picture.Width(), 96);
        EXPECT_EQ(picture.Graphic()->DeclaredSize(), QSize(192, 128));
    }
}

TEST_F(PhotoKindsTest, DamagedFilesAreRefusedWithAnError) {
    const QImage source = Quadrants(96, 64);
    for (const KindCase& c : Kinds()) {
        const QByteArray whole = c.encode(source);
        const struct {
            const char* damage;
            QByteArray bytes;
        } damaged[] = {
            {"cut to two thirds", whole.left(whole.size() * 2 / 3)},
            {"cut after the header", whole.left(40)},
            {"a PNG under this name", EncodePng(source)},
            {"empty", QByteArray()},
        };
        for (const auto& d : damaged) {
            SCOPED_TRACE(std::string(c.name) + ", " + d.damage);
            const QString path = Write(QString::fromLatin1(c.name), d.bytes);
            TPicture picture;
            EXPECT_THROW(picture.LoadFromFile(path), AppError);
            EXPECT_EQ(picture.Graphic(), nullptr);
            FittedLoad load;
            load.text = QStringLiteral("unchanged");
            EXPECT_THROW(LoadFitted(path, 76, load), AppError);
            EXPECT_TRUE(load.tile.Empty());
            EXPECT_EQ(load.text, QStringLiteral("unchanged"));
            EXPECT_EQ(QSize(load.width, load.height), QSize(-1, -1));
        }
    }
}

// Inputs that once broke a library behind a kind, kept under tests/data/regress: each must be
// refused like any other damaged picture, and promptly.
TEST_F(PhotoKindsTest, InputsThatOnceBrokeALibraryAreRefused) {
    const char* const files[] = {
        // An AV1 item whose coded data is empty: the AV1 decoder kept its buffer.
        "avif-empty-coded-data-dav1d-leak.avif",
        // A movie's header under a picture's name: the metadata library's movie reader looped.
        "png-named-movie-header-exiv2-hang.png",
        // 640 bytes whose strip layout asked the TIFF library for a 41 GB working buffer.
        "tiff-huge-strip-buffer-alloc.tif",
        // 922 bytes: a grid of one 64 x 64 tile whose description, read past its box, made the
        // HEIF library set aside a canvas of 400 megapixels (2.4 GB for a thumbnail).
        "heif-grid-canvas-past-its-tiles.heic",
        // 858 bytes, made by hand: a 64 x 64 tile whose stream's sequence parameter set says
        // 16000 x 16000 took 1.1 GB and 17 s of decoding.
        "heif-tile-stream-codes-16000-square.heic",
        // The same for a 64 x 64 picture's alpha channel, at 30000 x 30000: 1.2 GB.
        "heif-alpha-stream-codes-30000-square.heic",
        // 3 KB, made by hand: a 64 x 64 AV1 picture whose sequence header says 16000 x 16000,
        // coded in one colour. The decoder decodes the whole frame: 2 GB for a thumbnail.
        "avif-stream-codes-16000-square.avif",
        // Found by the whole-path fuzzer: an overlay whose input is an item of a type that is no
        // picture ("hvc2"). The HEIF library stopped the program on an assertion.
        "heif-overlay-input-not-a-picture-libheif-assert.heic",
        // Found next: an overlay whose list of inputs says it holds 256 but ends after one.
        "heif-overlay-inputs-past-their-list-libheif-assert.heic",
        // Found next: an overlay of an item that is no picture, whose list of inputs sits in a
        // box that says it is a gigabyte long.
        "heif-reference-box-longer-than-its-list-libheif-assert.heic",
    };
    for (const char* file : files) {
        SCOPED_TRACE(file);
        const QString path = QStringLiteral(ORVO_TEST_DATA_DIR "/regress/") + QLatin1String(file);
        TPicture picture;
        EXPECT_THROW(picture.LoadFromFile(path), AppError);
        FittedLoad load;
        EXPECT_THROW(LoadFitted(path, 76, load), AppError);
        EXPECT_TRUE(load.tile.Empty());
    }
}

TEST_F(PhotoKindsTest, EveryKindIsSavedAsJpegAndPng) {
    const QImage source = Quadrants(96, 64);
    for (const KindCase& c : Kinds()) {
        TPicture picture;
        picture.LoadFromFile(Write(QString::fromLatin1(c.name), c.encode(source)));
        ASSERT_NE(picture.Graphic(), nullptr);
        for (const char* copy : {"copy.jpg", "copy.png"}) {
            SCOPED_TRACE(std::string(c.name) + " as " + copy);
            const QString out = dir_.filePath(QString::fromLatin1(copy));
            SavePictureAs(*picture.Graphic(), out);
            TPicture saved;
            saved.LoadFromFile(out);
            EXPECT_EQ(saved.Graphic()->Kind(), *ReadKindForPath(out));
            EXPECT_EQ(QSize(saved.Width(), saved.Height()), QSize(96, 64));
            ExpectSameQuadrants(saved.Graphic()->ToImage(), source);
        }
    }
}

TEST_F(PhotoKindsTest, PicturesBeyondThePixelLimitAreRefusedBeforeDecoding) {
    // 30000 x 20000 declared over a few real pixels: 600 megapixels.
    const QString path =
        Write(QStringLiteral("huge.tif"), MultiPageTiff({Quadrants(8, 8)}, QSize(30000, 20000)));
    TPicture picture;
    try {
        picture.LoadFromFile(path);
        ADD_FAILURE() << "not refused";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("limit"))) << e.Message().toStdString();
    }
}

TEST_F(PhotoKindsTest, ATiffOfSeveralPagesShowsItsFirstPage) {
    QImage second(20, 10, QImage::Format_RGB32);
    second.fill(Qt::black);
    const QImage first = Quadrants(32, 24);
    TPicture picture;
    picture.LoadFromFile(Write(QStringLiteral("pages.tiff"), MultiPageTiff({first, second})));
    EXPECT_EQ(QSize(picture.Width(), picture.Height()), QSize(32, 24));
    ExpectSameQuadrants(picture.Graphic()->ToImage(), first);
}

// --- animated WebP ---

QImage Filled(QSize size, QColor colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Colours that a lossy frame keeps recognisably the same.
bool Near(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
               std::abs(a.blue() - b.blue()) <
           60;
}

TEST_F(PhotoKindsTest, AnAnimatedWebpStepsItsFrames) {
    const QSize canvas(32, 16);
    const QColor red(220, 30, 30);
    const QColor green(30, 200, 40);
    const QColor blue(30, 40, 210);
    // The second frame covers only the left half: the first frame's right half stays.
    const QByteArray file =
        AnimatedWebp({Filled(canvas, red), Filled(QSize(16, 16), green), Filled(canvas, blue)},
                     {100, 250, 40}, 0, {QPoint(0, 0), QPoint(0, 0), QPoint(0, 0)});
    TPicture picture;
    picture.LoadFromFile(Write(QStringLiteral("spin.webp"), file));
    ASSERT_NE(picture.Graphic(), nullptr);
    EXPECT_EQ(QSize(picture.Width(), picture.Height()), canvas);
    EXPECT_EQ(static_cast<const TWebPImage*>(picture.Graphic())->FrameCount(), 3);

    const std::unique_ptr<TAnimation> animation = AnimationOf(*picture.Graphic());
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->FrameCount(), 3);
    EXPECT_EQ(animation->LoopCount(), 0); // forever
    const QImage frame0 = animation->Frame(0);
    EXPECT_TRUE(Near(frame0.pixelColor(4, 8), red));
    EXPECT_EQ(animation->FrameDelayMs(0), 100);
    const QImage frame1 = animation->Frame(1);
    EXPECT_TRUE(Near(frame1.pixelColor(4, 8), green));
    EXPECT_TRUE(Near(frame1.pixelColor(28, 8), red));
    EXPECT_EQ(animation->FrameDelayMs(1), 250);
    EXPECT_TRUE(Near(animation->Frame(2).pixelColor(28, 8), blue));
    EXPECT_EQ(animation->FrameDelayMs(2), 40);
    // Going back starts over and gives the same frames.
    EXPECT_TRUE(Near(animation->Frame(1).pixelColor(28, 8), red));
    EXPECT_TRUE(animation->Frame(3).isNull());
}

// A phone's animated WebP tagged with EXIF Orientation 6 plays upright, every frame.
TEST_F(PhotoKindsTest, AnAnimatedWebpPlaysInItsExifOrientation) {
    const QColor red(220, 30, 30);
    const QColor blue(30, 40, 210);
    const QColor green(30, 200, 40);
    QImage stored = Filled(QSize(32, 16), red); // left half red, right half blue
    QPainter(&stored).fillRect(16, 0, 16, 16, blue);
    const QByteArray file = photo_test::WithOrientation(
        AnimatedWebp({stored, Filled(QSize(32, 16), green)}, {100, 100}, 0), 6);
    TPicture picture;
    picture.LoadFromFile(Write(QStringLiteral("turned.webp"), file));
    EXPECT_EQ(QSize(picture.Width(), picture.Height()), QSize(16, 32));
    const std::unique_ptr<TAnimation> animation = AnimationOf(*picture.Graphic());
    ASSERT_NE(animation, nullptr);
    const QImage first = animation->Frame(0);
    ASSERT_EQ(first.size(), QSize(16, 32));
    EXPECT_TRUE(Near(first.pixelColor(8, 4), red)); // the stored left edge is on top
    EXPECT_TRUE(Near(first.pixelColor(8, 28), blue));
    EXPECT_EQ(animation->Frame(1).size(), QSize(16, 32));
}

// A thumbnail of an animation is its first frame, decoded at the thumbnail's size onto a canvas
// of that size (never onto the full canvas, which a file of a few hundred bytes can declare
// huge), upright as its EXIF Orientation says.
TEST_F(PhotoKindsTest, AnAnimatedWebpThumbnailIsItsFirstFrame) {
    const QImage first = Quadrants(400, 300);
    const QByteArray animation =
        AnimatedWebp({first, Filled(QSize(400, 300), Qt::green)}, {100, 100}, 0);
    const struct {
        const char* why;
        QByteArray file;
        QImage shown;
    } cases[] = {
        {"stored upright", animation, first},
        {"EXIF Orientation 6", photo_test::WithOrientation(animation, 6),
         first.transformed(QTransform().rotate(90))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        FittedLoad load;
        LoadFitted(Write(QStringLiteral("anim.webp"), c.file), 76, load);
        const QImage tile = load.tile.Image();
        EXPECT_EQ(tile.size(), c.shown.size().scaled(76, 76, Qt::KeepAspectRatio));
        ExpectSameQuadrants(tile, c.shown);
        EXPECT_EQ(load.text, QStringLiteral("%1x%2").arg(c.shown.width()).arg(c.shown.height()));
    }
}

// libwebp decodes a lossless picture whole even for a thumbnail: a small file declaring a large
// one is refused for the filmstrip (a few kilobytes of one colour could ask for hundreds of
// megabytes), and shown whole when the viewer asks for it.
TEST_F(PhotoKindsTest, ALosslessWebpThumbnailIsMadeOnlyWhenTheFileCouldFillThePicture) {
    const QByteArray small = EncodeWebp(Quadrants(400, 300), 100);
    const QByteArray large = EncodeWebp(Filled(QSize(4200, 4200), Qt::blue), 100);
    ASSERT_TRUE(small.contains("VP8L") && large.contains("VP8L")) << "not lossless";
    ASSERT_LT(large.size(), 64 * 1024); // 70 MB of pixels, far more than 16 times the file

    FittedLoad load;
    LoadFitted(Write(QStringLiteral("small.webp"), small), 76, load);
    ExpectSameQuadrants(load.tile.Image(), Quadrants(400, 300));

    const QString path = Write(QStringLiteral("large.webp"), large);
    try {
        FittedLoad refused;
        LoadFitted(path, 76, refused);
        ADD_FAILURE() << "the thumbnail was made";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.Message().contains(QLatin1String("larger than the file can fill")))
            << e.Message().toStdString();
    }
    TPicture whole;
    whole.LoadFromFile(path);
    EXPECT_EQ(QSize(whole.Width(), whole.Height()), QSize(4200, 4200));
}

TEST_F(PhotoKindsTest, WebpLoopCountsAndStillPictures) {
    const QList<QImage> frames{Filled(QSize(8, 8), Qt::red), Filled(QSize(8, 8), Qt::blue)};
    const struct {
        int stored;
        int played;
    } cases[] = {{0, 0}, {1, TAnimation::PlayOnce}, {3, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        TPicture picture;
        picture.LoadFromFile(
            Write(QStringLiteral("loop.webp"), AnimatedWebp(frames, {50, 50}, c.stored)));
        const std::unique_ptr<TAnimation> animation = AnimationOf(*picture.Graphic());
        ASSERT_NE(animation, nullptr);
        EXPECT_EQ(animation->LoopCount(), c.played);
    }
    // A still WebP, or an animated one loaded for a thumbnail, has nothing to play.
    TPicture still;
    still.LoadFromFile(Write(QStringLiteral("still.webp"), EncodeWebp(frames[0])));
    EXPECT_EQ(AnimationOf(*still.Graphic()), nullptr);
    TPicture forBox;
    forBox.LoadReducedFromFile(Write(QStringLiteral("box.webp"), AnimatedWebp(frames, {50, 50}, 0)),
                               QSize(76, 76));
    EXPECT_EQ(AnimationOf(*forBox.Graphic()), nullptr);
}

// --- HEIF thumbnails ---

class HeifThumbnailTest : public PhotoKindsTest {
protected:
    // Decodes of primary images and thumbnails while `load` runs.
    HeifDecodeCounts CountDecodes(const std::function<void()>& load) {
        const HeifDecodeCounts before = HeifDecodesSoFar();
        load();
        const HeifDecodeCounts after = HeifDecodesSoFar();
        return {after.primary - before.primary, after.thumbnail - before.thumbnail};
    }
    QImage Tile(const QString& path, QString* text = nullptr) {
        FittedLoad load;
        LoadFitted(path, 76, load);
        if (text)
            *text = load.text;
        return load.tile.Image();
    }
    // Neither the viewer nor the filmstrip has libheif decode the file: both say `why`.
    void ExpectRefusedBeforeDecoding(const QString& path, const char* why) {
        const HeifDecodeCounts counts = CountDecodes([&] {
            for (const bool tile : {false, true}) {
                SCOPED_TRACE(tile ? "tile" : "viewer");
                try {
                    if (tile) {
                        FittedLoad load;
                        LoadFitted(path, 76, load);
                    } else {
                        TPicture picture;
                        picture.LoadFromFile(path);
                    }
                    ADD_FAILURE() << "decoded";
                } catch (const AppError& e) {
                    EXPECT_TRUE(e.Message().contains(QLatin1String(why)))
                        << e.Message().toStdString();
                }
            }
        });
        EXPECT_EQ(counts.primary + counts.thumbnail, 0);
    }
};

TEST_F(HeifThumbnailTest, AnEmbeddedThumbnailGivesTheTileWithoutDecodingThePrimaryImage) {
    const QImage source = Quadrants(640, 480);
    for (HeifCodec codec : {HeifCodec::Hevc, HeifCodec::Av1}) {
        const QString path = Write(codec == HeifCodec::Hevc ? QStringLiteral("thumb.heic")
                                                            : QStringLiteral("thumb.avif"),
                                   EncodeHeif(source, codec, 160));
        QImage tile;
        QString text;
        const HeifDecodeCounts forTile = CountDecodes([&] { tile = Tile(path, &text); });
        EXPECT_EQ(forTile.primary, 0);
        EXPECT_EQ(forTile.thumbnail, 1);
        EXPECT_EQ(text, QStringLiteral("640x480"));
        EXPECT_EQ(tile.size(), QSize(76, 57));
        ExpectSameQuadrants(tile, source);

        // The viewer shows the primary image.
        TPicture whole;
        const HeifDecodeCounts forViewer = CountDecodes([&] { whole.LoadFromFile(path); });
        EXPECT_EQ(forViewer.primary, 1);
        EXPECT_EQ(forViewer.thumbnail, 0);
        EXPECT_EQ(QSize(whole.Width(), whole.Height()), QSize(640, 480));
    }
}

TEST_F(HeifThumbnailTest, ThePrimaryImageServesWhenTheThumbnailCannot) {
    const QImage source = Quadrants(640, 480);
    const QImage rotated = source.transformed(QTransform().rotate(90));
    const struct {
        const char* why;
        QByteArray file;
        bool thumbnailUsed;
        QImage shown;
    } cases[] = {
        {"no thumbnail", EncodeHeif(source, HeifCodec::Hevc), false, source},
        {"thumbnail smaller than the tile", EncodeHeif(source, HeifCodec::Hevc, 64), false, source},
        {"rotated with its thumbnail",
         EncodeHeif(source, HeifCodec::Hevc, 160, OrientationRotate90Clockwise,
                    OrientationRotate90Clockwise),
         true, rotated},
        {"rotated, thumbnail stored unrotated",
         EncodeHeif(source, HeifCodec::Hevc, 160, OrientationRotate90Clockwise, OrientationNormal),
         false, rotated},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const QString path = Write(QStringLiteral("case.heic"), c.file);
        QImage tile;
        QString text;
        const HeifDecodeCounts counts = CountDecodes([&] { tile = Tile(path, &text); });
        EXPECT_EQ(counts.thumbnail, c.thumbnailUsed ? 1 : 0);
        EXPECT_EQ(counts.primary, c.thumbnailUsed ? 0 : 1);
        EXPECT_EQ(text, QStringLiteral("%1x%2").arg(c.shown.width()).arg(c.shown.height()));
        ExpectSameQuadrants(tile, c.shown);
    }
}

// --- HEIF grids ---

// libheif composes a grid into a canvas of the size the grid's description gives: only a grid of
// the size the file declares, which its tiles can fill, is decoded; any other is refused before
// a canvas is set aside, for the viewer and the filmstrip alike.
TEST_F(HeifThumbnailTest, AGridIsDecodedOnlyWhenItsTilesFillTheSizeTheFileDeclares) {
    const QImage tile = Quadrants(128, 128);
    const struct {
        const char* why;
        HeifGridLayout layout;
        const char* refusal; // null: decoded
    } cases[] = {
        // canvas, columns, rows, size declared, tile size declared, tiles listed, description
        // past its box
        {"2 x 2 tiles for 240 x 200",
         {QSize(240, 200), 2, 2, QSize(), QSize(), -1, false},
         nullptr},
        {"one tile for 4000 x 3000",
         {QSize(4000, 3000), 1, 1, QSize(), QSize(), -1, false},
         "cannot cover"},
        {"3 x 1 tiles for 240 x 200",
         {QSize(240, 200), 3, 1, QSize(), QSize(), -1, false},
         "cannot cover"},
        {"a tile declared larger than it is coded",
         {QSize(4000, 3000), 1, 1, QSize(), QSize(4000, 3000), -1, false},
         "cannot cover"},
        {"a tile coded larger than it is declared",
         {QSize(120, 100), 2, 2, QSize(), QSize(60, 50), -1, false},
         "a tile's stream codes 128 x 128 pixels but the tile declares 60 x 50"},
        {"a canvas larger than the file declares",
         {QSize(4000, 3000), 2, 2, QSize(240, 200), QSize(), -1, false},
         "declares 240 x 200"},
        {"a place without a tile",
         {QSize(240, 200), 2, 2, QSize(), QSize(), 3, false},
         "3 tiles for 2 x 2"},
        {"a description past its box",
         {QSize(240, 200), 2, 2, QSize(), QSize(), -1, true},
         "cannot be read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const QString path = Write(QStringLiteral("grid.heic"), HeifGrid(tile, c.layout));
        if (!c.refusal) {
            TPicture picture;
            picture.LoadFromFile(path);
            const QImage shown = picture.Graphic()->ToImage();
            ASSERT_EQ(shown.size(), QSize(240, 200));
            // Each tile is the whole quadrant picture; the second column and row are cut.
            for (const QPoint at : {QPoint(10, 10), QPoint(100, 100), QPoint(138, 10),
                                    QPoint(10, 138), QPoint(230, 190)})
                EXPECT_TRUE(Near(shown.pixelColor(at), tile.pixelColor(at.x() % 128, at.y() % 128)))
                    << at.x() << "," << at.y();
            EXPECT_EQ(Tile(path).size(), QSize(76, 63));
            continue;
        }
        ExpectRefusedBeforeDecoding(path, c.refusal);
    }
}

// An overlay is composed the same way: its canvas must be the size the file declares, and its
// inputs no larger than it.
TEST_F(HeifThumbnailTest, AnOverlayIsDecodedOnlyAtTheSizeTheFileDeclares) {
    const QImage input = Quadrants(128, 96);
    TPicture picture;
    picture.LoadFromFile(Write(QStringLiteral("overlay.heic"),
                               HeifOverlay(input, QSize(200, 150), QSize(200, 150))));
    const QImage shown = picture.Graphic()->ToImage();
    ASSERT_EQ(shown.size(), QSize(200, 150));
    EXPECT_TRUE(Near(shown.pixelColor(10, 10), input.pixelColor(10, 10)));
    EXPECT_TRUE(Near(shown.pixelColor(190, 140), Qt::white));

    const struct {
        const char* why;
        QByteArray file;
        const char* refusal;
    } cases[] = {
        {"a canvas larger than the file declares",
         HeifOverlay(input, QSize(8000, 6000), QSize(200, 150)),
         "the overlay is 8000 x 6000 pixels but the picture declares 200 x 150"},
        {"an input larger than the canvas",
         HeifOverlay(input, QSize(200, 150), QSize(200, 150), QSize(8000, 6000)),
         "an input of 8000 x 6000 pixels is larger than the overlay's 200 x 150"},
        {"an input coded larger than it declares",
         HeifOverlay(input, QSize(200, 150), QSize(200, 150), QSize(32, 24)),
         "an input's stream codes 128 x 96 pixels but the input declares 32 x 24"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        ExpectRefusedBeforeDecoding(Write(QStringLiteral("overlay.heic"), c.file), c.refusal);
    }
}

// The HEIF library stops the whole program when a grid, overlay or identity takes an item that is
// no picture as its input (its type, or the first of two descriptions, says so), or an item it read
// past the end of the list of inputs: such a file is refused before it is decoded.
TEST_F(HeifThumbnailTest, ADerivedPictureOfItemsThatAreNoPicturesIsRefused) {
    const auto noPicture = [](QByteArray file) { return file.replace("hvc1", "hvc2"); };
    // The list's box says it is larger than its list: the library reads the lists one after
    // another whatever the boxes' sizes say.
    const auto longerBox = [](QByteArray file) {
        const qsizetype size = file.indexOf("dimg") - 4;
        file[size] = 0x3d;
        return file;
    };
    // One more input listed than the list's box holds: the library reads on into the next box.
    const auto pastItsBox = [](QByteArray file) {
        const qsizetype count = file.indexOf("dimg") + 6;
        file[count + 1] = char(file[count + 1] + 1);
        return file;
    };
    const QImage tile = Quadrants(128, 96);
    const struct {
        const char* why;
        QByteArray file;
        const char* refusal;
    } cases[] = {
        {"a grid", noPicture(HeifGrid(tile, {QSize(240, 180), 2, 2, QSize(), QSize(), -1, false})),
         "a tile of the grid is not a coded picture"},
        {"an overlay", noPicture(HeifOverlay(tile, QSize(200, 150), QSize(200, 150))),
         "an input of the overlay is not a coded picture"},
        {"an overlay whose list of inputs is shorter than its box",
         noPicture(longerBox(HeifOverlay(tile, QSize(200, 150), QSize(200, 150)))),
         "the file's item references cannot be read"},
        {"an identity", noPicture(HeifIdentity(tile, tile.size())),
         "an input of the derived picture is not a coded picture"},
        {"an overlay whose input is described twice, first as no picture",
         HeifOverlay(tile, QSize(200, 150), QSize(200, 150), QSize(), "hvc2"),
         "item 1 is described twice"},
        {"an overlay whose inputs run past their list",
         pastItsBox(HeifOverlay(tile, QSize(200, 150), QSize(200, 150))),
         "the file's item references cannot be read"},
        {"a grid whose tiles run past their list",
         pastItsBox(HeifGrid(tile, {QSize(240, 180), 2, 2, QSize(), QSize(), -1, false})),
         "the file's item references cannot be read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        ExpectRefusedBeforeDecoding(Write(QStringLiteral("derived.heic"), c.file), c.refusal);
    }
}

// An identity derivation of a sound picture shows that picture.
TEST_F(HeifThumbnailTest, AnIdentityDerivationShowsItsInput) {
    const QImage input = Quadrants(128, 96);
    TPicture picture;
    picture.LoadFromFile(Write(QStringLiteral("identity.heic"), HeifIdentity(input, input.size())));
    ExpectSameQuadrants(picture.Graphic()->ToImage(), input);
    EXPECT_EQ(
        Tile(Write(QStringLiteral("identity.heic"), HeifIdentity(input, input.size()))).size(),
        QSize(76, 57));
}

// The decoder sets aside the picture its stream codes, whatever the file declares: a stream
// larger than the declared picture is refused before it is decoded, the picture's own or that
// of its alpha channel, which is decoded with it.
TEST_F(HeifThumbnailTest, AStreamCodingMoreThanThePictureDeclaresIsRefused) {
    QImage translucent = Quadrants(256, 192).convertToFormat(QImage::Format_ARGB32);
    translucent.setPixelColor(0, 0, QColor(0, 0, 0, 128));
    const QByteArray withAlpha = EncodeHeif(translucent, HeifCodec::Hevc);
    const struct {
        const char* why;
        const char* name;
        QByteArray file;
        const char* refusal;
    } cases[] = {
        {"the picture's stream", "stream.heic",
         WithHeifDeclaredSize(EncodeHeif(Quadrants(256, 192), HeifCodec::Hevc), QSize(64, 48)),
         "its stream codes 256 x 192 pixels but the picture declares 64 x 48"},
        {"an AV1 picture's stream", "stream.avif",
         WithHeifDeclaredSize(EncodeHeif(Quadrants(256, 192), HeifCodec::Av1), QSize(64, 48)),
         "its stream codes 256 x 192 pixels but the picture declares 64 x 48"},
        // The picture's size comes first, its alpha channel's second.
        {"the alpha channel's stream", "stream.heic",
         WithHeifDeclaredSize(withAlpha, QSize(64, 48), 1),
         "a plane that goes with the picture: its stream codes 256 x 192 pixels"},
        {"an alpha channel larger than the picture", "stream.heic",
         WithHeifDeclaredSize(withAlpha, QSize(1024, 768), 1),
         "a plane that goes with the picture declares 1024 x 768 pixels"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        ExpectRefusedBeforeDecoding(Write(QString::fromLatin1(c.name), c.file), c.refusal);
    }
    // Untouched, the picture with its alpha channel is shown.
    TPicture picture;
    picture.LoadFromFile(Write(QStringLiteral("alpha.heic"), withAlpha));
    EXPECT_EQ(QSize(picture.Width(), picture.Height()), QSize(256, 192));
}

// libheif decodes only whole pictures, so a thumbnail costs the whole picture: one far larger
// than its file could fill (a few kilobytes of one colour, or one small tile repeated over a
// huge grid) is refused for the filmstrip before anything is decoded. The viewer, which shows
// the whole picture anyway, still may (not tried here: each takes over a gigabyte).
TEST_F(HeifThumbnailTest, AThumbnailIsDecodedOnlyWhenTheFileCouldFillThePicture) {
    QFile flat(QStringLiteral(ORVO_TEST_DATA_DIR "/avif-one-colour-16000-square.avif"));
    ASSERT_TRUE(flat.open(QIODevice::ReadOnly));
    const struct {
        const char* why;
        const char* name;
        QByteArray file;
    } cases[] = {
        {"3 KB of AV1 coding 16000 x 16000 pixels", "flat.avif", flat.readAll()},
        {"one 128 x 128 tile in each place of a 16384 x 16384 grid", "grid.heic",
         HeifGrid(Quadrants(128, 128),
                  {QSize(16384, 16384), 128, 128, QSize(), QSize(), -1, false})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const QString path = Write(QString::fromLatin1(c.name), c.file);
        const HeifDecodeCounts counts = CountDecodes([&] {
            try {
                Tile(path);
                ADD_FAILURE() << "the thumbnail was made";
            } catch (const AppError& e) {
                EXPECT_TRUE(e.Message().contains(QLatin1String("larger than the file can fill")))
                    << e.Message().toStdString();
            }
        });
        EXPECT_EQ(counts.primary + counts.thumbnail, 0);
    }
}

} // namespace
