// SPDX-License-Identifier: MIT
#include "platform/FolderWatcher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

// Readable failure messages.
void PrintTo(const QStringList& lines, std::ostream* out) {
    *out << '[' << lines.join(QStringLiteral(" | ")).toStdString() << ']';
}

namespace {

// Every report as one line, in the order received: "created <path>", "renamed <old> > <new>".
class Recorder {
public:
    // Each of the watcher's signals is turned into one line in the same words the tests expect, so
    // a whole delivery can be compared as a single list. The lambdas have no context object, so
    // their connections last as long as the watcher does.
    explicit Recorder(FolderWatcher& watcher) {
        QObject::connect(&watcher, &FolderWatcher::fileCreated,
                         [this](const QString& p) { Note(QStringLiteral("created ") + p); });
        QObject::connect(&watcher, &FolderWatcher::fileDeleted,
                         [this](const QString& p) { Note(QStringLiteral("deleted ") + p); });
        QObject::connect(&watcher, &FolderWatcher::fileRenamed,
                         [this](const QString& from, const QString& to) {
                             Note(QStringLiteral("renamed ") + from + QStringLiteral(" > ") + to);
                         });
        QObject::connect(&watcher, &FolderWatcher::fileChanged,
                         [this](const QString& p) { Note(QStringLiteral("changed ") + p); });
        QObject::connect(&watcher, &FolderWatcher::folderUpdated,
                         [this](const QString& p) { Note(QStringLiteral("folder updated ") + p); });
        QObject::connect(&watcher, &FolderWatcher::folderDeleted,
                         [this](const QString& p) { Note(QStringLiteral("folder deleted ") + p); });
        QObject::connect(&watcher, &FolderWatcher::folderRenamed,
                         [this](const QString& from, const QString& to) {
                             Note(QStringLiteral("folder renamed ") + from + QStringLiteral(" > ") +
                                  to);
                         });
    }

    // Waits for at least `n` reports, then a while longer so that any stray report shows too.
    QStringList Take(int n) {
        (void)QTest::qWaitFor([&] { return reports.size() >= n; }, 10000);
        // Waiting four delivery delays past the n-th report lets a report that should not have
        // come arrive and spoil the comparison. The result of qWaitFor is ignored because a
        // timeout leaves too few lines, which the caller's EXPECT_EQ already shows.
        QTest::qWait(4 * FolderWatcher::DeliveryDelay);
        // std::exchange hands back what was gathered and leaves the list empty, so the next Take
        // counts again from zero.
        return std::exchange(reports, {});
    }

    QStringList reports;
    // Optional hook run after every report. The last test uses it to stop or delete the watcher
    // from inside a signal.
    std::function<void()> onReport;

private:
    void Note(const QString& line) {
        // The line is appended before the hook runs, so a report counts even when the hook deletes
        // the watcher.
        reports.append(line);
        if (onReport)
            onReport();
    }
};

// Append mode means a second call on an existing file adds bytes, which the watcher sees as a
// change rather than a creation. The QFile closes when it goes out of scope, which is when the
// write is finished. A failed open is reported with the path.
void WriteFile(const QString& path, const QByteArray& bytes = "x") {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Append)) << path.toStdString();
    file.write(bytes);
}

class FolderWatcherTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        // Every expected string is built from this resolved path, so no link or relative part in
        // the temporary folder's location can make two names for the same file differ.
        base = QFileInfo(root.path()).canonicalFilePath();
        folder = base + QStringLiteral("/watched");
        other = base + QStringLiteral("/other");
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(QDir().mkpath(other));
    }
    // The name may hold a slash to reach into a sub-folder, as "sub/inside.jpg" does.
    QString In(const QString& dir, const char* name) const {
        return dir + QLatin1Char('/') + QLatin1String(name);
    }
    void Watch(FolderWatcher& watcher, const QString& path) {
        // The folder is set before the watcher is switched on, and isWatching is checked, so each
        // test begins with a live watch on the intended path.
        watcher.setFolder(path);
        watcher.setActive(true);
        ASSERT_TRUE(watcher.isWatching());
    }

    QTemporaryDir root;
    QString base, folder, other;
};

TEST_F(FolderWatcherTest, ReportsEachChangeWithFullPaths) {
    // Each step runs against a folder holding "old.jpg"; the file moved in waits in the other
    // folder.
    const auto f = [&](const char* name) { return In(folder, name); };
    const auto o = [&](const char* name) { return In(other, name); };
    // One row per kind of change. The expected line uses %1 for the folder and is filled in with
    // arg.
    const struct {
        const char* what;
        std::function<void()> act;
        const char* expected; // %1 is the folder
    } cases[] = {
        {"create", [&] { WriteFile(f("new.jpg")); }, "created %1/new.jpg"},
        {"delete", [&] { QFile::remove(f("old.jpg")); }, "deleted %1/old.jpg"},
        {"rename within", [&] { QFile::rename(f("old.jpg"), f("new.jpg")); },
         "renamed %1/old.jpg > %1/new.jpg"},
        {"move in", [&] { QFile::rename(o("in.jpg"), f("in.jpg")); }, "created %1/in.jpg"},
        {"move out", [&] { QFile::rename(f("old.jpg"), o("old.jpg")); }, "deleted %1/old.jpg"},
        {"write", [&] { WriteFile(f("old.jpg"), "more"); }, "changed %1/old.jpg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both folders are rebuilt for each row, so every row starts from just old.jpg and in.jpg,
        // whatever the previous row moved or deleted.
        QDir(folder).removeRecursively();
        QDir(other).removeRecursively();
        QDir().mkpath(folder);
        QDir().mkpath(other);
        WriteFile(In(folder, "old.jpg"));
        WriteFile(In(other, "in.jpg"));

        // A fresh watcher starts only after the files exist, so their creation is never reported.
        // With one expected line, any extra report fails the row. For example, "move in" renames
        // other/in.jpg into the watched folder, and because the source lay outside it this arrives
        // as "created".
        FolderWatcher watcher;
        Recorder recorder(watcher);
        Watch(watcher, folder);
        c.act();
        EXPECT_EQ(recorder.Take(1), QStringList{QString::fromLatin1(c.expected).arg(folder)});
    }
}

TEST_F(FolderWatcherTest, KeepsTheOrderAndMergesWhatCameAndWent) {
    WriteFile(In(folder, "kept.jpg"));
    FolderWatcher watcher;
    Recorder recorder(watcher);
    Watch(watcher, folder);
    // All of this happens before the watcher gets to read: one delivery.
    WriteFile(In(folder, "a.jpg"));
    WriteFile(In(folder, "save.tmp"));
    QFile::rename(In(folder, "a.jpg"), In(folder, "b.jpg"));
    QFile::remove(In(folder, "save.tmp"));
    WriteFile(In(folder, "kept.jpg"), "1");
    WriteFile(In(folder, "kept.jpg"), "2");
    QFile::remove(In(folder, "kept.jpg"));
    // Expected results when everything falls in one delivery: save.tmp came and went, so it is not
    // reported at all. a.jpg is reported as created, then renamed. kept.jpg's two writes are
    // dropped because the file is gone, leaving only its deletion.
    EXPECT_EQ(recorder.Take(3), (QStringList{
                                    QStringLiteral("created ") + In(folder, "a.jpg"),
                                    QStringLiteral("renamed ") + In(folder, "a.jpg") +
                                        QStringLiteral(" > ") + In(folder, "b.jpg"),
                                    QStringLiteral("deleted ") + In(folder, "kept.jpg"),
                                }));
}

TEST_F(FolderWatcherTest, IgnoresSubFoldersAndWhatHappensInThem) {
    FolderWatcher watcher;
    Recorder recorder(watcher);
    Watch(watcher, folder);
    ASSERT_TRUE(QDir().mkpath(In(folder, "sub")));
    WriteFile(In(folder, "sub/inside.jpg"));
    // Giving the sub-folder a picture's name must not make it count. Only marker.jpg is reported,
    // and the extra wait in Take shows any report about the folder or its contents.
    QFile::rename(In(folder, "sub"), In(folder, "folder.jpg"));
    WriteFile(In(folder, "folder.jpg/again.jpg"));
    QFile::remove(In(folder, "folder.jpg/again.jpg"));
    WriteFile(In(folder, "marker.jpg"));
    EXPECT_EQ(recorder.Take(1), QStringList{QStringLiteral("created ") + In(folder, "marker.jpg")});
}

TEST_F(FolderWatcherTest, ABurstOfCreationsIsReportedOneByOneOrAsOneFolderUpdate) {
    for (int total : {10, 2000}) {
        SCOPED_TRACE(total);
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        FolderWatcher watcher;
        Recorder recorder(watcher);
        Watch(watcher, folder);
        QStringList created;
        for (int i = 0; i < total; ++i) {
            const QString path =
                folder + QStringLiteral("/img%1.jpg").arg(i, 4, 10, QLatin1Char('0'));
            WriteFile(path);
            created.append(QStringLiteral("created ") + path);
        }
        const QStringList reports = recorder.Take(1);
        // Up to BurstLimit creations arrive one by one and in order. Beyond it they collapse into
        // a single folder update. The 2000-file case relies on 2000 being above the limit.
        if (total <= FolderWatcher::BurstLimit)
            EXPECT_EQ(reports, created);
        else
            EXPECT_EQ(reports, QStringList{QStringLiteral("folder updated ") + folder});
    }
}

TEST_F(FolderWatcherTest, FollowsTheFolderWhenItIsRenamed) {
    FolderWatcher watcher;
    Recorder recorder(watcher);
    Watch(watcher, folder + QStringLiteral("/")); // a trailing slash is dropped
    const QString renamed = In(other, "renamed");
    // The folder moves into a different parent, so the watcher must follow the folder itself, not
    // its path.
    ASSERT_TRUE(QDir().rename(folder, renamed));
    EXPECT_EQ(recorder.Take(1), QStringList{QStringLiteral("folder renamed ") + folder +
                                            QStringLiteral(" > ") + renamed});
    // The watcher already points at the new path before its owner says so.
    EXPECT_EQ(watcher.folder(), renamed);

    // The owner re-points the watcher at the new path, which it already watches.
    watcher.setFolder(renamed);
    WriteFile(In(renamed, "later.jpg"));
    EXPECT_EQ(recorder.Take(1), QStringList{QStringLiteral("created ") + In(renamed, "later.jpg")});

    // Its new neighbours come and go unreported; its own end is seen in its new place.
    ASSERT_TRUE(QDir().mkpath(In(other, "sibling")));
    ASSERT_TRUE(QDir(In(other, "sibling")).removeRecursively());
    // Removing the folder recursively deletes later.jpg first and then the folder, which gives the
    // two reports in that order.
    ASSERT_TRUE(QDir(renamed).removeRecursively());
    EXPECT_EQ(recorder.Take(2), (QStringList{QStringLiteral("deleted ") + In(renamed, "later.jpg"),
                                             QStringLiteral("folder deleted ") + renamed}));
}

TEST_F(FolderWatcherTest, AChangeToTheFolderItselfAsksForAFullLook) {
    FolderWatcher watcher;
    Recorder recorder(watcher);
    Watch(watcher, folder);
    // Only the folder's own attributes change, not its contents. This comes through as a folder
    // update naming the folder.
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ExeOwner | QFileDevice::ReadGroup));
    EXPECT_EQ(recorder.Take(1), QStringList{QStringLiteral("folder updated ") + folder});
}

TEST_F(FolderWatcherTest, ReportsTheFolderDeletedOrMovedToTheTrash) {
    // A folder under a ".../Trash/files" path stands in for the desktop's trash. Moving the
    // watched folder there must be reported as a deletion, not a rename.
    const QString trash = base + QStringLiteral("/data/Trash/files");
    ASSERT_TRUE(QDir().mkpath(trash));
    const struct {
        const char* what;
        std::function<bool()> act;
    } cases[] = {
        {"deleted", [&] { return QDir(folder).removeRecursively(); }},
        {"moved to the trash", [&] { return QDir().rename(folder, In(trash, "watched")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row rebuilds the trash and the watched folder, so the second row does not find the
        // first row's leftovers.
        QDir(trash).removeRecursively();
        QDir().mkpath(trash);
        QDir().mkpath(folder);
        FolderWatcher watcher;
        Recorder recorder(watcher);
        Watch(watcher, folder);
        ASSERT_TRUE(c.act());
        EXPECT_EQ(recorder.Take(1), QStringList{QStringLiteral("folder deleted ") + folder});
        // After a deletion report the watcher stops by itself.
        EXPECT_FALSE(watcher.isWatching());
        // Nothing that happens to it afterwards is reported.
        if (QFileInfo(In(trash, "watched")).isDir()) {
            WriteFile(In(trash, "watched/late.jpg"));
            EXPECT_EQ(recorder.Take(0), QStringList());
        }
    }
}

TEST_F(FolderWatcherTest, ReportsOnlyTheFolderItIsPointedAtWhileActive) {
    FolderWatcher watcher;
    QSignalSpy created(&watcher, &FolderWatcher::fileCreated);
    Watch(watcher, folder);
    // Switching folders while active must drop the old watch at once: the write to the old folder
    // must yield nothing.
    watcher.setFolder(other);
    WriteFile(In(folder, "old-folder.jpg"));
    WriteFile(In(other, "new-folder.jpg"));
    ASSERT_TRUE(created.wait(10000));
    // After the first creation arrives, the extra wait checks that no second one, for the old
    // folder, follows.
    QTest::qWait(4 * FolderWatcher::DeliveryDelay);
    ASSERT_EQ(created.size(), 1);
    EXPECT_EQ(created.takeFirst().at(0).toString(), In(other, "new-folder.jpg"));

    watcher.setActive(false);
    EXPECT_FALSE(watcher.isWatching());
    WriteFile(In(other, "inactive.jpg"));
    // wait returns false when no creation comes within the time, which is what an inactive watcher
    // must give.
    EXPECT_FALSE(created.wait(4 * FolderWatcher::DeliveryDelay));
}

TEST_F(FolderWatcherTest, AWatchPreparedForTheFolderIsTakenUpAndOneForAnotherIsNot) {
    for (const bool sameFolder : {true, false}) {
        SCOPED_TRACE(sameFolder);
        FolderWatcher watcher;
        Recorder recorder(watcher);
        // The trailing slash on the prepared path must still count as the same folder, so the
        // prepared watch is taken up. A watch prepared for another folder is not used: the write
        // there goes unreported while the watched folder still reports.
        watcher.prepare(sameFolder ? folder + QLatin1Char('/') : other);
        Watch(watcher, folder);
        WriteFile(In(other, sameFolder ? "elsewhere.jpg" : "elsewhere2.jpg"));
        WriteFile(In(folder, sameFolder ? "new.jpg" : "new2.jpg"));
        EXPECT_EQ(recorder.Take(1), QStringList{QStringLiteral("created ") +
                                                In(folder, sameFolder ? "new.jpg" : "new2.jpg")});
    }
}

TEST_F(FolderWatcherTest, AReceiverMayStopOrDeleteTheWatcherWhileReportsArrive) {
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "deleted" : "stopped");
        auto* watcher = new FolderWatcher;
        Recorder recorder(*watcher);
        // The hook fires on the first report, so of the two files written only one report may
        // arrive, whether the watcher was stopped or deleted.
        recorder.onReport = [&] {
            if (destroy) {
                // Deleting here runs inside the watcher's own emit. Setting the pointer to null
                // makes the delete at the end of the loop body do nothing.
                delete watcher;
                watcher = nullptr;
            } else {
                watcher->setActive(false);
            }
        };
        Watch(*watcher, folder);
        WriteFile(In(folder, destroy ? "d1.jpg" : "s1.jpg"));
        WriteFile(In(folder, destroy ? "d2.jpg" : "s2.jpg"));
        EXPECT_EQ(recorder.Take(1).size(), 1);
        // In the stop row this frees the watcher. In the delete row the pointer is already null.
        delete watcher;
    }
}

} // namespace
