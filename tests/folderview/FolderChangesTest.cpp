// SPDX-License-Identifier: MIT
// The folder model following changes made on disk behind its back, reported by the real
// folder watcher: files created, deleted, renamed, moved in and out, and the folder itself
// renamed or deleted.
#include "FakeFolderViewHost.h"

#include "folderview/FolderChangeHandler.h"

namespace {

class FolderChangesTest : public FolderModelFixture {
protected:
    // Moving files between the two folders with QFile::rename lets the watcher see them leave and
    // arrive.
    QTemporaryDir elsewhere; // another folder on the same file system

    // Every test starts with a.jpg, b.jpg and c.jpg open and a.jpg selected, so each change is
    // measured against that list.
    void SetUp() override {
        FolderModelFixture::SetUp();
        ASSERT_TRUE(elsewhere.isValid());
        MakeFiles(Names({"a.jpg", "b.jpg", "c.jpg"}));
        OpenFolder();
        ASSERT_EQ(model->ImageFiles(), Names({"a.jpg", "b.jpg", "c.jpg"}));
    }
    QString Elsewhere(const char* name) const {
        return JoinPath(elsewhere.path(), QString::fromLatin1(name));
    }
    // Watcher reports arrive asynchronously, so the list is polled until it matches; the result is
    // false if it never matches within WaitUntil's wait.
    bool Lists(const QStringList& names) {
        return WaitUntil([&] { return model->ImageFiles() == names; });
    }
};

TEST_F(FolderChangesTest, ACreatedFileIsAppendedWithoutChangingTheSelection) {
    // 0first.jpg would come first by name but is appended at the end; notes.txt is not an image
    // and is not listed.
    MakeFile(QStringLiteral("0first.jpg"));
    MakeFile(QStringLiteral("notes.txt"));
    EXPECT_TRUE(Lists(Names({"a.jpg", "b.jpg", "c.jpg", "0first.jpg"})));
    EXPECT_EQ(model->SelectedFiles(), Names({"a.jpg"}));
    EXPECT_EQ(model->ListModel().rowCount(), 4);
    // The status text is refreshed too and counts four images.
    EXPECT_TRUE(host.status.filesText.startsWith(QStringLiteral("4 Images File(s)")))
        << host.status.filesText.toStdString();
}

TEST_F(FolderChangesTest, ADeletedSelectedFileMakesWayForItsNeighbour) {
    model->SelectOnly(QStringLiteral("b.jpg"));
    ASSERT_TRUE(QFile::remove(PathOf(QStringLiteral("b.jpg"))));
    EXPECT_TRUE(Lists(Names({"a.jpg", "c.jpg"})));
    // The file after the deleted one, c.jpg, takes over the selection.
    EXPECT_EQ(model->SelectedFiles(), Names({"c.jpg"}));
    EXPECT_TRUE(host.errors.isEmpty());
}

TEST_F(FolderChangesTest, ARenameWithinTheFolderIsFollowedByTheViewer) {
    model->SelectOnly(QStringLiteral("b.jpg"));
    model->ShowSelection();
    ASSERT_EQ(host.imageName, QStringLiteral("b.jpg"));
    ASSERT_TRUE(
        QFile::rename(PathOf(QStringLiteral("b.jpg")), PathOf(QStringLiteral("renamed.png"))));
    EXPECT_TRUE(Lists(Names({"a.jpg", "renamed.png", "c.jpg"})));
    // Both the viewer's name and its full path switch to the new name.
    EXPECT_EQ(host.imageName, QStringLiteral("renamed.png"));
    EXPECT_EQ(host.imagePath, PathOf(QStringLiteral("renamed.png")));
    EXPECT_EQ(model->SelectedFiles(), Names({"renamed.png"}));
}

TEST_F(FolderChangesTest, RenamingToANameThatIsNoImageIsIgnored) {
    ASSERT_TRUE(QFile::rename(PathOf(QStringLiteral("c.jpg")), PathOf(QStringLiteral("c.txt"))));
    MakeFile(QStringLiteral("d.jpg")); // a later report that is seen
    // Waiting on an unchanged list would pass at once. Waiting for d.jpg to appear shows that
    // later reports are being handled while c.jpg stays listed under its old name.
    EXPECT_TRUE(Lists(Names({"a.jpg", "b.jpg", "c.jpg", "d.jpg"})));
}

TEST_F(FolderChangesTest, FilesMovedInAndOutAreListedAndDropped) {
    // The file is created outside the watched folder and only then moved in, so the folder sees it
    // arrive by rename.
    QFile(Elsewhere("in.gif")).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFile::rename(Elsewhere("in.gif"), PathOf(QStringLiteral("in.gif"))));
    EXPECT_TRUE(Lists(Names({"a.jpg", "b.jpg", "c.jpg", "in.gif"})));

    ASSERT_TRUE(QFile::rename(PathOf(QStringLiteral("a.jpg")), Elsewhere("a.jpg")));
    EXPECT_TRUE(Lists(Names({"b.jpg", "c.jpg", "in.gif"})));
    // a.jpg was selected, so the next file takes over.
    EXPECT_EQ(model->SelectedFiles(), Names({"b.jpg"}));
    EXPECT_TRUE(host.status.filesText.startsWith(QStringLiteral("3 Images File(s)")));

    // Back in again: listed, and counted by the status as well as by the rows.
    ASSERT_TRUE(QFile::rename(Elsewhere("a.jpg"), PathOf(QStringLiteral("a.jpg"))));
    // A returning file is appended at the end rather than put back in its old place.
    EXPECT_TRUE(Lists(Names({"b.jpg", "c.jpg", "in.gif", "a.jpg"})));
    EXPECT_EQ(model->ListModel().rowCount(), 4);
    EXPECT_TRUE(host.status.filesText.startsWith(QStringLiteral("4 Images File(s)")))
        << host.status.filesText.toStdString();
}

TEST_F(FolderChangesTest, TheFolderRenamedIsFollowed) {
    model->ShowSelection();
    const QString renamed = JoinPath(elsewhere.path(), QStringLiteral("renamed folder"));
    // The watched folder itself moves into the other temporary folder under a new name.
    ASSERT_TRUE(QDir().rename(dir.path(), renamed));
    EXPECT_TRUE(WaitUntil([&] { return model->FolderPath() == renamed; }));
    EXPECT_EQ(model->FolderCaption(), QStringLiteral("renamed folder"));
    // The viewer's path follows the folder to its new place.
    EXPECT_EQ(host.imagePath, JoinPath(renamed, QStringLiteral("a.jpg")));

    // Still watched under the new name.
    QFile(JoinPath(renamed, QStringLiteral("new.jpg"))).open(QIODevice::WriteOnly);
    EXPECT_TRUE(Lists(Names({"a.jpg", "b.jpg", "c.jpg", "new.jpg"})));
    // It is moved back so that the fixture's temporary folder can remove it.
    QDir().rename(renamed, dir.path()); // for the clean-up
}

TEST_F(FolderChangesTest, TheFolderDeletedIsToldToTheHost) {
    ASSERT_TRUE(QDir(dir.path()).removeRecursively());
    // The folder's deletion is reported to the host exactly once and not as an error.
    EXPECT_TRUE(WaitUntil([&] { return host.folderDeletions == 1; }));
    EXPECT_TRUE(host.errors.isEmpty());
}

TEST_F(FolderChangesTest, AClosingViewIgnoresReports) {
    // Once the model is closing, its list must stay as it is, whatever is reported.
    model->BeginClosing();
    EXPECT_TRUE(model->IsClosing());
    MakeFile(QStringLiteral("late.jpg"));
    QFile::remove(PathOf(QStringLiteral("a.jpg")));
    // Direct reports too, as if they had been queued before the close.
    TFolderChangeHandler handler(*model, host);
    handler.FileCreated(PathOf(QStringLiteral("late.jpg")));
    handler.FileDeleted(PathOf(QStringLiteral("a.jpg")));
    handler.FolderUpdated(dir.path());
    // Nothing should change, so there is no state to wait for; events are pumped for about 200 ms
    // instead, to let any queued report arrive.
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    EXPECT_EQ(model->ImageFiles(), Names({"a.jpg", "b.jpg", "c.jpg"}));
}

} // namespace
