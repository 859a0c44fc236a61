// SPDX-License-Identifier: MIT
#include "viewer/ImagePreloader.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Each test gets a fresh temporary folder and a preloader of its own, so a file written or
// preloaded in one test is never seen by another.
class ImagePreloaderTest : public testing::Test {
protected:
    QTemporaryDir dir;
    TImagePreloader preloader;

    // Saves a solid blue picture of `size` under `name` in the temporary folder, in `format`, and
    // returns its path; a failed save fails the test but the path is still returned, so the caller
    // goes on with it.
    QString Write(const QString& name, QSize size, const char* format = "PNG") {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::blue);
        const QString path = dir.filePath(name);
        EXPECT_TRUE(image.save(path, format));
        return path;
    }
    // The display size handed to Preload, worked out from the picture's size: 800x600 gives
    // 400x300, 41x30 gives 20x15 (integer halving, rounded).
    static QSize Half(QSize picture) { return picture / 2; }
};

TEST_F(ImagePreloaderTest, KeepsTheFileDecodedForItsDisplaySize) {
    const QString path = Write(QStringLiteral("a.jpg"), {800, 600}, "JPEG");
    preloader.Preload(path, Half);
    ASSERT_TRUE(preloader.Holds(path));
    // Take hands the kept decode over and forgets it, so the Holds below is false.
    std::optional<TImagePreloader::Preloaded> kept = preloader.Take(path);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->picture.Width(), 800);
    EXPECT_EQ(kept->display.size(), QSize(400, 300)); // a reduced JPEG decode
    EXPECT_FALSE(preloader.Holds(path));              // taken once
}

TEST_F(ImagePreloaderTest, AFileChangedSinceIsNotUsed) {
    const QString path = Write(QStringLiteral("b.png"), {40, 30});
    preloader.Preload(path, Half);
    // The pause lets the first preload get under way before the file is rewritten one pixel wider
    // under the same name.
    QThread::msleep(20);
    Write(QStringLiteral("b.png"), {41, 30});
    EXPECT_FALSE(preloader.Take(path));
}

TEST_F(ImagePreloaderTest, OtherFilesAndDamagedOnesAreNotKept) {
    const QString path = Write(QStringLiteral("c.png"), {40, 30});
    preloader.Preload(path, Half);
    // A name never preloaded gives nothing, even while another file is held.
    EXPECT_FALSE(preloader.Take(dir.filePath(QStringLiteral("d.png"))));
    QFile damaged(dir.filePath(QStringLiteral("e.jpg")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // A short file with the .jpg suffix whose content does not decode as a picture.
    damaged.write("\xFF\xD8 not really");
    damaged.close();
    preloader.Preload(damaged.fileName(), Half);
    EXPECT_FALSE(preloader.Take(damaged.fileName()));
}

TEST_F(ImagePreloaderTest, DecodesOnAWorkerAndAStepWaitsForTheDecodeInProgress) {
    const QString path = Write(QStringLiteral("f.jpg"), {1600, 1200}, "JPEG");
    QThread* decodedOn = nullptr;
    // The size function records the thread it runs on and quarters the picture: 1600x1200 gives
    // 400x300.
    preloader.Preload(path, [&decodedOn](QSize picture) {
        decodedOn = QThread::currentThread();
        return picture / 4;
    });
    // Taken at once: the step waits for the rest of the decode and gets the picture.
    std::optional<TImagePreloader::Preloaded> kept = preloader.Take(path);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->display.size(), QSize(400, 300));
    EXPECT_NE(decodedOn, nullptr);
    EXPECT_NE(decodedOn, QThread::currentThread());
}

TEST_F(ImagePreloaderTest, AnotherImageAskedForReplacesTheFirst) {
    const QString first = Write(QStringLiteral("g.png"), {40, 30});
    const QString second = Write(QStringLiteral("h.png"), {20, 10});
    preloader.Preload(first, Half);
    // The second Preload drops what the first one kept or was still decoding.
    preloader.Preload(second, Half);
    EXPECT_FALSE(preloader.Holds(first));
    EXPECT_FALSE(preloader.Take(first));
    std::optional<TImagePreloader::Preloaded> kept = preloader.Take(second);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->picture.Width(), 20);
}

} // namespace
