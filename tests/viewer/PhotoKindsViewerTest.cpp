// SPDX-License-Identifier: MIT
// The photo kinds (WebP, TIFF, HEIF, AVIF) in the viewer: stepped through like JPEGs, an animated
// WebP played like a GIF, a damaged one reported in the usual box, and a change saved as a copy
// of a writable kind.
#include "ViewerFixture.h"

#include "viewer/GifAnimator.h"
#include "viewer/ImageBox.h"

#include "../imaging/PhotoKindFixtures.h"

#include <QPainter>

using namespace photo_fixtures;

namespace {

// Fills the left half red and the rest blue, so the two halves together cover every pixel. For an
// odd width the right half gets the extra column: 9 wide gives 4 red and 5 blue.
QImage Quadrants(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2, height, QColor(220, 30, 30));
    painter.fillRect(width / 2, 0, width - width / 2, height, QColor(30, 40, 210));
    return image;
}

// Reads a whole file. A file that cannot be opened gives an empty array, so a later comparison
// with saved bytes fails instead of throwing.
QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class PhotoKindsViewerTest : public ViewerFixture {
protected:
    // Writes each name and byte pair into folder P under the fixture's root and returns that
    // folder's path. P is created if missing. A file that cannot be opened fails the test, but the
    // loop goes on with the rest.
    QString Folder(const QList<std::pair<QString, QByteArray>>& files) {
        const QString path = root.filePath(QStringLiteral("P"));
        QDir().mkpath(path);
        for (const auto& [name, bytes] : files) {
            QFile file(JoinPath(path, name));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        return path;
    }
};

TEST_F(PhotoKindsViewerTest, PhotosAreSteppedThroughLikeJpegs) {
    const QImage picture = Quadrants(96, 64);
    Open(Folder({{QStringLiteral("a.webp"), EncodeWebp(picture)},
                 {QStringLiteral("b.heic"), EncodeHeif(picture, HeifCodec::Hevc)},
                 {QStringLiteral("c.avif"), EncodeHeif(picture, HeifCodec::Av1)},
                 {QStringLiteral("d.tiff"), EncodeTiff(picture)}}));
    // Waits until some image shows before stepping through the list.
    ASSERT_TRUE(WaitFor([this] { return Form().HasImage(); }));
    for (const char* name : {"a.webp", "b.heic", "c.avif", "d.tiff"}) {
        SCOPED_TRACE(name);
        // Right is pressed only when the expected name is not already shown, since the folder may
        // open on a.webp. Each later name is then one step on.
        if (Shown() != QLatin1String(name))
            Key(Qt::Key_Right);
        ASSERT_TRUE(WaitFor([&] { return Shown() == QLatin1String(name); }));
        // Every kind must decode at the encoded 96 x 64 size.
        EXPECT_EQ(Form().Picture().Width(), 96);
        EXPECT_EQ(Form().Picture().Height(), 64);
        EXPECT_TRUE(Form().GifAnimator()->isHidden()); // stills are not played
    }
}

TEST_F(PhotoKindsViewerTest, AnAnimatedWebpPlaysLikeAnAnimatedGif) {
    QList<QImage> frames;
    for (QColor colour : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)}) {
        QImage frame(16, 16, QImage::Format_RGB32);
        frame.fill(colour);
        frames << frame;
    }
    const QString folder =
        Folder({{QStringLiteral("spin.webp"), AnimatedWebp(frames, {30, 30, 30}, 0)}});
    // The file is opened directly by path rather than through Open, then waited for by name.
    Form().OpenImagePath(JoinPath(folder, QStringLiteral("spin.webp")), false);
    ASSERT_TRUE(WaitFor([this] { return Shown() == QStringLiteral("spin.webp"); }));
    TGifAnimator* animator = Form().GifAnimator();
    EXPECT_FALSE(animator->isHidden());
    // While the player shows, the still-image box stays hidden.
    EXPECT_TRUE(Form().Image1()->isHidden());
    EXPECT_TRUE(animator->Animating());
    // Frame 2 is the last of three. Reaching it and then frame 0 shows the playback both advancing
    // and wrapping, each within 5000 ms.
    EXPECT_TRUE(WaitFor([&] { return animator->CurrentFrame() == 2; }, 5000));
    EXPECT_TRUE(WaitFor([&] { return animator->CurrentFrame() == 0; }, 5000)); // loops
    Form().SetAnimateGif(false);
    EXPECT_FALSE(animator->Animating());
}

TEST_F(PhotoKindsViewerTest, ADamagedPhotoGetsTheFileErrorBox) {
    // Keeping only the first half of the HEIF bytes gives a file that starts like a photo but
    // cannot be fully decoded.
    const QByteArray heic = EncodeHeif(Quadrants(96, 64), HeifCodec::Hevc);
    Open(Folder({{QStringLiteral("a.webp"), EncodeWebp(Quadrants(8, 8))},
                 {QStringLiteral("b.heic"), heic.left(heic.size() / 2)},
                 {QStringLiteral("c.webp"), EncodeWebp(Quadrants(8, 8))}}));
    ASSERT_TRUE(WaitFor([this] { return Shown() == QStringLiteral("a.webp"); }));
    QString title;
    // The answer is arranged before the Right key whose step raises the box, and the title is read
    // only after that step.
    AnswerNextModal(2, &title); // Skip
    Key(Qt::Key_Right);
    EXPECT_EQ(title, QStringLiteral("File Error"));
    // After Skip the viewer goes on to the damaged file's neighbour.
    EXPECT_TRUE(WaitFor([this] { return Shown() == QStringLiteral("c.webp"); }));
}

TEST_F(PhotoKindsViewerTest, AChangedPhotoIsSavedAsAJpegCopyThroughSaveAs) {
    const QString folder =
        Folder({{QStringLiteral("big.heic"), EncodeHeif(Quadrants(400, 320), HeifCodec::Hevc)},
                {QStringLiteral("next.webp"), EncodeWebp(Quadrants(8, 8))}});
    const QString heic = JoinPath(folder, QStringLiteral("big.heic"));
    // The HEIF bytes are kept so the end of the test can show that neither the save nor the later
    // step wrote to the photo.
    const QByteArray original = Bytes(heic);
    Open(folder);
    ASSERT_TRUE(WaitFor([this] { return Shown() == QStringLiteral("big.heic"); }));
    QStringList offered;
    // Replaces the save-path choice: each call records the path offered and answers with big.jpg
    // in the same folder.
    Form().SetSavePathChooser([&](const QString& initialPath) {
        offered << initialPath;
        return std::optional<TMainForm::SavePathChoice>(
            TMainForm::SavePathChoice{JoinPath(folder, QStringLiteral("big.jpg")), false});
    });

    // Save goes through Save As: the photo itself is never written.
    Form().TransformImage(1);
    Form().SaveImage();
    // Exactly one path is offered, the photo's own. After the save the image no longer counts as
    // modified.
    EXPECT_EQ(offered, QStringList{heic});
    EXPECT_FALSE(Form().ImageModified());
    EXPECT_EQ(QImage(JoinPath(folder, QStringLiteral("big.jpg"))).size(), QSize(320, 400));
    EXPECT_EQ(Bytes(heic), original);

    // A large rotated photo is not saved unasked when the user moves on: the question comes.
    Form().TransformImage(1);
    QString title;
    // The answer is arranged before NextImage raises the overwrite question.
    AnswerNextModal(3, &title); // Discard Changes
    Form().NextImage();
    EXPECT_EQ(title, QStringLiteral("Overwrite current image file with modified image before "
                                    "continuing?"));
    EXPECT_TRUE(WaitFor([this] { return Shown() == QStringLiteral("next.webp"); }));
    EXPECT_EQ(Bytes(heic), original);
    // The chooser was not called again: discarding when moving on offers no Save As.
    EXPECT_EQ(offered.size(), 1);
}

} // namespace
