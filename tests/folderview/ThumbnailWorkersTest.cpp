// SPDX-License-Identifier: MIT
// Thumbnails rendered by the worker pool: the tiles equal those of a render on the UI thread for
// every format, a scroll retargets the workers, a file changed while in flight is rendered
// again, closing does not wait for what has not started, and the current folder comes first.
#include "folderview/BitmapCache.h"
#include "folderview/LoadSlice.h"
#include "folderview/ThumbnailPool.h"
#include "folderview/ThumbnailRender.h"
#include "imaging/Bitmap.h"
#include "imaging/GenUtilUnit.h"
#include "imaging/ImageFormats.h"
#include "imaging/JpegImage.h"
#include "imaging/Picture.h"
#include "imaging/PictureLoading.h"
#include "imaging/PictureSaving.h"
#include "imaging/PictureTransforms.h"
#include "imaging/SharedThumbnails.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QPainter>
#include <QTemporaryDir>
#include <QThread>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>

namespace {

// A render function that notes each file it is asked for and holds back the files it is told to
// hold until they are let go. Files that do not exist fail at once.
class GatedRender {
public:
    // The lambda captures `this`, so the gate must outlive every pool that calls it; the fixture
    // declares `gate` before `pool`, so the pool is destroyed first.
    TThumbnailPool::RenderFunction Function() {
        return [this](const QString& path) {
            // Hold, Release, WaitForCall and Calls all work on the bare file name after the last
            // slash, so tests pass names such as "f000.png", not paths.
            const QString name = path.section(QLatin1Char('/'), -1);
            std::unique_lock locker(mutex_);
            // The call is recorded and waiters are woken before the hold check, so WaitForCall
            // sees a call even while that file is still held.
            calls_ << name;
            changed_.notify_all();
            // The worker thread blocks here for as long as the name is in `held_`; every Release
            // or ReleaseAll wakes it to check again.
            changed_.wait(locker, [this, &name] { return !held_.contains(name); });
            // The lock is dropped before the decode, so other workers and the test thread can
            // record, hold or release while this render runs.
            locker.unlock();
            return RenderThumbnail(path, store_);
        };
    }
    // removeAll drops every copy of the name, so one Release undoes any number of Hold calls for
    // it; the notify comes after the lock is released.
    void Release(const QString& name) {
        {
            std::lock_guard locker(mutex_);
            held_.removeAll(name);
        }
        changed_.notify_all();
    }
    void ReleaseAll() {
        {
            std::lock_guard locker(mutex_);
            held_.clear();
        }
        changed_.notify_all();
    }
    // No notify is needed: adding a name can only make later calls wait. A render already past its
    // wait is not stopped.
    void Hold(const QString& name) {
        std::lock_guard locker(mutex_);
        held_ << name;
    }
    // Waits until `name` has been asked for `times` times.
    bool WaitForCall(const QString& name, int times = 1) {
        // With the predicate, wait_for returns false after 30 seconds, so a worker that never asks
        // for the file fails the test instead of hanging it.
        std::unique_lock locker(mutex_);
        return changed_.wait_for(locker, std::chrono::seconds(30),
                                 [&] { return calls_.count(name) >= times; });
    }
    // Returns a copy taken under the lock, so the test can compare it while workers keep
    // appending.
    QStringList Calls() {
        std::lock_guard locker(mutex_);
        return calls_;
    }

private:
    const TSharedThumbnails store_ = TSharedThumbnails::ForThisProgram();
    std::mutex mutex_;
    std::condition_variable changed_;
    QStringList held_;
    QStringList calls_;
};

// Stands in for the folder state a slice loads into. `files` serves as both the image list and the
// list order, so a slot is the file's index in `files`, and an unknown name gets -1 from indexOf.
class FakeWork : public LoaderWork {
public:
    QString folder;
    QStringList files;
    QStringList loaded;
    QMap<int, QImage> tiles;
    // Starts at 1 to match the 1 in the hand-built requests below; a test raises it to mark the
    // folder as changed while a render is in flight.
    quint64 generation = 1;
    // AFailingFileGetsTheErrorThumbnailOnce expects exactly this image in `tiles` for a file that
    // fails.
    QImage errorTile = QImage(ThumbSize, ThumbSize, QImage::Format_RGB32);

    QString FolderPath() const override { return folder; }
    const QStringList& ImageFiles() const override { return files; }
    const QStringList& ListOrder() const override { return files; }
    bool IsLoaded(const QString& name) const override { return loaded.contains(name); }
    int LoadedCount() const override { return static_cast<int>(loaded.size()); }
    int SlotOf(const QString& name) const override { return static_cast<int>(files.indexOf(name)); }
    quint64 Generation() const override { return generation; }
    void PutThumbnail(const QImage& tile, int index) override { tiles[index] = tile; }
    void MarkLoaded(const QString& name, const QString&) override { loaded << name; }
    const QImage& ErrorThumbnail() const override { return errorTile; }
};

// Fixed answers for the slice: `scroll` is the thumbnail scroll position, and `current` says
// whether this folder is the one on show.
class ScrollHost : public FolderViewHost {
public:
    int scroll = 0;
    bool current = true;
    int ThumbScrollPosition() const override { return scroll; }
    bool IsCurrentFolder() const override { return current; }
};

// Runs slices until `done` holds.
template <typename Done> bool SliceUntil(TLoadSlice& slice, Done done) {
    // The 30-second cap turns a slice that never reaches `done` into a false result, and the 1 ms
    // sleep gives the workers time to finish between slices.
    QDeadlineTimer deadline(30000);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        slice.Run(true);
        QThread::msleep(1);
    }
    return true;
}

QString Name(int i) {
    // Zero-padded to three digits: Name(7) is "f007.png" and Name(999) is "f999.png".
    return QStringLiteral("f%1.png").arg(i, 3, 10, QLatin1Char('0'));
}

// The tile exactly as the loader made it on the UI thread before the workers took over.
QImage TileOnTheUiThread(const QString& path, QString& dimensions) {
    TJPEGImage jpeg;
    TPicture picture;
    int width = 0;
    int height = 0;
    // Fills `jpeg` or `picture`, the fitted `width` and `height`, and the dimension text that the
    // pool's result must match.
    LoadFittedPicture(path, ThumbSize, ThumbSize, nullptr, dimensions, true, jpeg, picture, width,
                      height);
    QImage tile(ThumbSize, ThumbSize, QImage::Format_RGB32);
    tile.fill(Qt::black);
    QPainter painter(&tile);
    const TGraphic* graphic =
        ReadKindForPath(path) == GraphicKind::Jpeg ? &jpeg : picture.Graphic();
    // The picture is centred on black; each offset is half the spare room, rounded half to even.
    // For example, 25 spare pixels give 12.5, which becomes 12. std::max keeps the offset at 0
    // when the fitted side exceeds the tile.
    StretchGraphic(painter, *graphic,
                   QRect(std::max(0, RoundHalfEven((ThumbSize - width) / 2.0)),
                         std::max(0, RoundHalfEven((ThumbSize - height) / 2.0)), width, height));
    return tile;
}

TEST(ThumbnailWorkers, ATileFromThePoolEqualsTheTileMadeOnTheUiThread) {
    QTemporaryDir dir;
    // A gradient makes almost every pixel different, so any shift or change in scaling alters the
    // tile. x * 2 and y * 3 stay below 256, and the blue channel wraps through the modulo.
    QImage source(120, 70, QImage::Format_RGB32);
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            source.setPixel(x, y, qRgb(x * 2, y * 3, (x + y) % 256));
    const TBitmap bitmap(source);
    const QStringList names = {
        QStringLiteral("a.jpg"), QStringLiteral("b.jpeg"), QStringLiteral("c.bmp"),
        QStringLiteral("d.png"), QStringLiteral("e.gif"),  QStringLiteral("f.pcx"),
        QStringLiteral("g.wmf"), QStringLiteral("h.emf"),  QStringLiteral("i.ico")};
    for (const QString& name : names) {
        if (name.endsWith(QLatin1String(".ico")))
            ASSERT_TRUE(source.scaled(48, 28).save(dir.filePath(name), "ICO"));
        else
            SavePictureAs(bitmap, dir.filePath(name));
    }
    // Two workers finish in any order, so each result is checked against its own request's path
    // rather than by position.
    TThumbnailPool pool(2);
    ThumbnailQueue queue(pool);
    std::vector<ThumbnailRequest> requests;
    for (int i = 0; i < names.size(); ++i)
        requests.push_back({names.at(i), dir.filePath(names.at(i)), i, 1});
    queue.Retarget(requests);
    std::vector<ThumbnailResult> results;
    QDeadlineTimer deadline(30000);
    // Polls TakeFinished until every request has come back or 30 seconds pass; on a timeout, the
    // ASSERT_EQ below reports the shortfall.
    while (results.size() < requests.size() && !deadline.hasExpired()) {
        for (ThumbnailResult& result : queue.TakeFinished())
            results.push_back(std::move(result));
        QThread::msleep(1);
    }
    ASSERT_EQ(results.size(), requests.size());
    for (const ThumbnailResult& result : results) {
        SCOPED_TRACE(result.request.name.toStdString());
        QString dimensions;
        const QImage expected = TileOnTheUiThread(result.request.path, dimensions);
        ASSERT_TRUE(result.rendered.ok) << result.rendered.error.toStdString();
        // Tiles must match pixel for pixel, for every format in the list.
        EXPECT_EQ(result.rendered.tile, expected);
        EXPECT_EQ(result.rendered.dimensionText, dimensions);
    }
}

class ThumbnailWorkersTest : public testing::Test {
protected:
    GatedRender gate;
    // With a single worker, the order of `gate.Calls()` is the exact order in which the pool picks
    // its work.
    TThumbnailPool pool{1, gate.Function()};
    QTemporaryDir dir;
    FakeWork work;
    ScrollHost host;
    void SetUp() override {
        work.folder = dir.path();
        // None of these files is written to disk, so every render ends at once unless the gate
        // holds it.
        for (int i = 0; i < 300; ++i)
            work.files << Name(i); // files that do not exist: each fails at once
    }
    // A failed assertion must not leave a worker held: the pool's end waits for it.
    void TearDown() override { gate.ReleaseAll(); }
};

TEST_F(ThumbnailWorkersTest, AScrollTurnsTheWorkersToTheNewVisibleFiles) {
    // Holding f000 keeps the only worker busy, so f001 and f002 are still queued when the view
    // moves.
    gate.Hold(Name(0));
    TLoadSlice slice(work, host, pool);
    slice.Run(true); // asks for 0, 1, 2; the worker holds on to 0
    ASSERT_TRUE(gate.WaitForCall(Name(0)));
    // The scroll changes before the release, so the second Run retargets the queue while the
    // worker is still held.
    host.scroll = 200; // first visible index 50
    slice.Run(true);
    gate.Release(Name(0));
    ASSERT_TRUE(SliceUntil(slice, [&] { return work.loaded.size() >= 4; }));
    // 1 and 2 were waiting when the view moved: the worker went on with 50, not with them.
    EXPECT_EQ(work.loaded.mid(0, 4), (QStringList{Name(0), Name(50), Name(51), Name(52)}));
    // The calls show that f001 and f002 were never rendered at all, not just loaded later.
    EXPECT_EQ(gate.Calls().mid(0, 4), (QStringList{Name(0), Name(50), Name(51), Name(52)}));
}

TEST_F(ThumbnailWorkersTest, AFileChangedWhileInFlightIsRenderedAgain) {
    work.files = {Name(0)};
    gate.Hold(Name(0));
    TLoadSlice slice(work, host, pool);
    slice.Run(true);
    ASSERT_TRUE(gate.WaitForCall(Name(0)));
    // The result for f000 now carries an old generation, so the slice is expected to drop it and
    // ask again. That gives two calls but only one loaded entry.
    ++work.generation; // the file changed on disk meanwhile
    gate.Release(Name(0));
    ASSERT_TRUE(SliceUntil(slice, [&] { return !work.loaded.isEmpty(); }));
    EXPECT_EQ(gate.Calls(), (QStringList{Name(0), Name(0)}));
    EXPECT_EQ(work.loaded, QStringList{Name(0)});
}

TEST_F(ThumbnailWorkersTest, AFailingFileGetsTheErrorThumbnailOnce) {
    // The file exists but holds text, so the render fails on its contents rather than on a missing
    // file.
    QFile bad(dir.filePath(Name(0)));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("no picture");
    bad.close();
    work.files = {Name(0)};
    TLoadSlice slice(work, host, pool);
    ASSERT_TRUE(SliceUntil(slice, [&] { return !work.loaded.isEmpty(); }));
    EXPECT_EQ(work.tiles.value(0), work.errorTile);
    // A failed file counts as loaded, so later slices find nothing to do and the render is never
    // retried.
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(slice.Run(true).found);
    EXPECT_EQ(gate.Calls(), QStringList{Name(0)});
}

TEST_F(ThumbnailWorkersTest, ClosingDoesNotWaitForRequestsNotStarted) {
    // The held f000 occupies the one worker while 999 more requests wait in the queue.
    gate.Hold(Name(0));
    ThumbnailQueue queue(pool);
    std::vector<ThumbnailRequest> requests;
    for (int i = 0; i < 1000; ++i)
        requests.push_back({Name(i), dir.filePath(Name(i)), i, 1});
    queue.Retarget(requests);
    ASSERT_TRUE(gate.WaitForCall(Name(0)));
    QElapsedTimer clock;
    clock.start();
    queue.Close();
    // Close must return within a second even though a render is still blocked in the gate.
    EXPECT_LT(clock.elapsed(), 1000);
    gate.Release(Name(0));
    // The pool's end waits only for the decode that was running.
    ThumbnailQueue other(pool);
    // The next free worker turn goes to the new queue's f999. The expected calls then show that
    // none of f001 to f998 ran after Close.
    other.Retarget({{Name(999), dir.filePath(Name(999)), 0, 1}});
    ASSERT_TRUE(gate.WaitForCall(Name(999)));
    EXPECT_EQ(gate.Calls(), (QStringList{Name(0), Name(999)}));
}

TEST_F(ThumbnailWorkersTest, TheCurrentFolderIsServedFirst) {
    // gate.png blocks the single worker, so both queues are filled before either can start.
    gate.Hold(QStringLiteral("gate.png"));
    ThumbnailQueue blocker(pool);
    blocker.Retarget(
        {{QStringLiteral("gate.png"), dir.filePath(QStringLiteral("gate.png")), 0, 1}});
    ASSERT_TRUE(gate.WaitForCall(QStringLiteral("gate.png")));
    ThumbnailQueue background(pool);
    ThumbnailQueue current(pool);
    background.SetForeground(false);
    // The blocker is also moved to the background; `current` is never changed, so it keeps the
    // queue's default setting.
    blocker.SetForeground(false);
    background.Retarget({{QStringLiteral("b1.png"), dir.filePath(QStringLiteral("b1.png")), 0, 1},
                         {QStringLiteral("b2.png"), dir.filePath(QStringLiteral("b2.png")), 1, 1}});
    current.Retarget({{QStringLiteral("c1.png"), dir.filePath(QStringLiteral("c1.png")), 0, 1},
                      {QStringLiteral("c2.png"), dir.filePath(QStringLiteral("c2.png")), 1, 1}});
    gate.Release(QStringLiteral("gate.png"));
    ASSERT_TRUE(gate.WaitForCall(QStringLiteral("b2.png")));
    // mid(1) skips the gate.png call; the current queue's two files must both come before either
    // background file.
    EXPECT_EQ(gate.Calls().mid(1),
              (QStringList{QStringLiteral("c1.png"), QStringLiteral("c2.png"),
                           QStringLiteral("b1.png"), QStringLiteral("b2.png")}));
}

} // namespace
