// SPDX-License-Identifier: MIT
// The main window's start and close: settings read and written back, command-line files, the
// temporary folder emptied, and the hand-off from a second start.
#include "ViewerFixture.h"

#include "imaging/GenUtilUnit.h"
#include "viewer/ControlVisibility.h"

#include <QMenuBar>
#include <QTimer>

namespace {

// Tests the viewer window's start-up and close through the fixture's Form(), which builds the
// window or returns it, optionally with command-line paths. Settings are seeded with
// WriteRegString before the window is built and read back with ReadRegString after close, so the
// order matters: write, build, change, close. Modal dialogs that appear during start-up or
// shutdown are answered from timers. The session-end test restarts the event loop when it finishes
// so that later tests in the same process can still run dialogs.
class ViewerStartCloseTest : public ViewerFixture {};

// Every value is stored before the first Form() call, since the checks below expect the window to
// take them up as it is built. 16777215 is 0xFFFFFF, which the test expects to read back as white.
TEST_F(ViewerStartCloseTest, StoredSettingsAreAppliedAndWrittenBackAtClose) {
    WriteRegString("SlideShowInterval", QStringLiteral("7000"));
    WriteRegString("PlayInReverse", QStringLiteral("True"));
    WriteRegString("AnimateGif", QStringLiteral("False"));
    WriteRegString("MenuVisible", QStringLiteral("False"));
    WriteRegString("FullScreenThumbsVisible", QStringLiteral("False"));
    WriteRegString(BackgroundColorValueName(), QStringLiteral("16777215"));
    EXPECT_EQ(Form().SlideShowTimer()->interval(), 7000);
    EXPECT_TRUE(Form().PlayInReverse());
    EXPECT_FALSE(Form().AnimateGif());
    EXPECT_TRUE(Form().menuBar()->isHidden());
    EXPECT_FALSE(Form().Visibility().Full(ViewControl::Filmstrip));
    EXPECT_EQ(Form().BackgroundColor(), QColor(Qt::white));

    // Three settings are changed before close so the list below checks the values the window holds
    // at close, not only the stored ones. Grey at 0x80 per channel is written as 0x808080, which
    // is 8421504.
    Form().SetStartAtBeginning(true);
    Form().SetBackgroundColor(QColor(0x80, 0x80, 0x80));
    Form().Visibility().SetFull(ViewControl::StatusBar, true);
    Form().close();
    // The rows for entries that were neither seeded nor changed above pin down what close writes
    // for them in this fixture.
    const struct {
        QString name;
        const char* value;
    } written[] = {
        {QStringLiteral("SlideShowInterval"), "7000"},
        {QStringLiteral("StartAtBeginning"), "True"},
        {QStringLiteral("PlayInReverse"), "True"},
        {BackgroundColorValueName(), "8421504"},
        {QStringLiteral("AnimateGif"), "False"},
        {QStringLiteral("AutoSaveImages"), "True"},
        {QStringLiteral("HideFolderTab"), "False"},
        {QStringLiteral("MenuVisible"), "False"},
        {QStringLiteral("ThumbsVisible"), "True"},
        {QStringLiteral("NavVisible"), "True"},
        {QStringLiteral("StatusVisible"), "True"},
        {QStringLiteral("FullScreenMenuVisible"), "False"},
        {QStringLiteral("FullScreenThumbsVisible"), "False"},
        {QStringLiteral("FullScreenListVisible"), "False"},
        {QStringLiteral("FullScreenNavVisible"), "False"},
        {QStringLiteral("FullScreenStatusVisible"), "True"},
        {QStringLiteral("FileMruMaxItems"), "20"},
    };
    // Streaming the name means a failing row identifies itself.
    for (const auto& w : written)
        EXPECT_EQ(ReadRegString(w.name), QLatin1String(w.value)) << w.name.toStdString();
}

TEST_F(ViewerStartCloseTest, APauseThatIsNotPositiveFallsBackToFiveSeconds) {
    // Zero, a negative pause and a non-number all end at the 5000 ms default. form.reset() drops
    // the window so that the next Form() call builds a new one that reads the new value.
    for (const char* stored : {"0", "-20", "x"}) {
        WriteRegString("SlideShowInterval", QString::fromLatin1(stored));
        form.reset();
        EXPECT_EQ(Form().SlideShowTimer()->interval(), 5000) << stored;
    }
}

TEST_F(ViewerStartCloseTest, TheDesignedCaptionStandsUntilAFolderOpens) {
    EXPECT_EQ(Form().windowTitle(), QStringLiteral("Orvo Image Browser by Tamblin, Inc."));
}

TEST_F(ViewerStartCloseTest, ATextFileOnTheCommandLineIsReportedOnceAndStartUpGoesOn) {
    const QString text = root.filePath(QStringLiteral("notes.txt"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // boxes counts each modal dialog the poll finds. The report is a modal box that would hold
    // start-up until answered, so the timer checks every 5 ms and done(1) closes the box so
    // start-up can go on.
    int boxes = 0;
    QString title;
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, poll, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            ++boxes;
            title = dialog->windowTitle();
            dialog->done(1);
        }
    });
    poll->start();
    Form({text});
    // The 50 ms wait gives a second report time to appear, so a count of exactly one shows the
    // file is reported only once.
    QTest::qWait(50);
    delete poll;
    EXPECT_EQ(boxes, 1);
    EXPECT_FALSE(Form().HasImage());
    EXPECT_TRUE(Form().OpenFolders().isEmpty());
}

TEST_F(ViewerStartCloseTest, OfTwoImagesOnTheCommandLineOnlyTheLastOpens) {
    const QString first = MakeFolder(QStringLiteral("one"), {QStringLiteral("a.png")});
    const QString second =
        MakeFolder(QStringLiteral("two"), {QStringLiteral("b.png"), QStringLiteral("c.png")});
    // The missing path and a.png come first, so c.png, the last argument, should decide which
    // folder opens.
    Form({root.filePath(QStringLiteral("missing.png")), first + QStringLiteral("/a.png"),
          second + QStringLiteral("/c.png")});
    ASSERT_EQ(Form().OpenFolders().size(), 1);
    EXPECT_EQ(Form().CurrentImageName(), QStringLiteral("c.png"));
}

TEST_F(ViewerStartCloseTest, ClosingEmptiesTheTemporaryFolderOfImageFiles) {
    Form();
    const QString temp = TempFolder();
    // Two image names and one text file: close should delete only the images, so keep.txt should
    // survive and keep the folder in place.
    for (const char* name : {"strip1.bmp", "mail.jpg", "keep.txt"}) {
        QFile file(temp + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    Form().close();
    EXPECT_FALSE(QFileInfo::exists(temp + QStringLiteral("/strip1.bmp")));
    EXPECT_FALSE(QFileInfo::exists(temp + QStringLiteral("/mail.jpg")));
    EXPECT_TRUE(QFileInfo::exists(temp + QStringLiteral("/keep.txt")));
    // With nothing else left the folder goes too (another program's leftovers keep it).
    QFile::remove(temp + QStringLiteral("/keep.txt"));
    form.reset();
    Form();
    // onlyImages is false when another program has left files in the folder. In that case the
    // removal check is skipped, because those files would keep the folder.
    const bool onlyImages =
        QDir(temp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty();
    Form().close();
    if (onlyImages)
        EXPECT_FALSE(QFileInfo::exists(temp));
}

TEST_F(ViewerStartCloseTest, AHandedOverImageShowsInItsFolderAndExitCloses) {
    const QString folder =
        MakeFolder(QStringLiteral("H"), {QStringLiteral("a.png"), QStringLiteral("b.png")});
    Open(folder);
    // The path names an image in the folder that is already open, so the count should stay at one
    // rather than a second folder being added.
    Form().PXD_MainExecuteMacro(folder + QStringLiteral("/b.png"));
    EXPECT_EQ(Form().OpenFolders().size(), 1);
    EXPECT_EQ(Form().CurrentImageName(), QStringLiteral("b.png"));
    // EXIT is taken as a command rather than a path, and it begins shutdown.
    Form().PXD_MainExecuteMacro(QStringLiteral("EXIT"));
    EXPECT_TRUE(Form().ShuttingDown());
}

} // namespace

namespace {

// A termination signal cannot ask: a large rotated image, which a window close would save
// without a word, is left as it is on disk, and the close goes on as usual (settings written).
TEST_F(ViewerStartCloseTest, ASessionEndThatCannotAskLeavesAModifiedImageUntouched) {
    // This close ends the application's event loop for good, as a real session end does, and
    // every later loop (a dialog's) would return at once. A short run of the application's own
    // loop afterwards clears that for the tests after this one in the same process.
    struct ClearTheQuitAfterwards {
        ~ClearTheQuitAfterwards() {
            // The zero-delay exit is queued before exec starts, so the loop handles it and returns
            // straight away.
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
            QCoreApplication::exec();
        }
    } clearTheQuit;
    const QString folder = root.filePath(QStringLiteral("Big"));
    QDir().mkpath(folder);
    // The image is written and its bytes are kept before the folder opens, so the later comparison
    // is against exactly what was on disk.
    QImage big(640, 480, QImage::Format_RGB32);
    big.fill(Qt::red);
    const QString path = JoinPath(folder, QStringLiteral("a.png"));
    ASSERT_TRUE(big.save(path, "PNG"));
    QFile original(path);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray before = original.readAll();
    original.close();
    Open(folder);
    ASSERT_TRUE(WaitFor([this] { return Form().HasImage(); }));
    // AutoSaveImages must be on, or the unchanged file would prove nothing about the session end.
    ASSERT_TRUE(Form().AutoSaveImages());
    Form().TransformImage(1);
    ASSERT_TRUE(Form().ImageModified());
    // An unrecognised stored value lets the final read show that close wrote MenuVisible back.
    WriteRegString("MenuVisible", QStringLiteral("unset"));

    // A dialog that happens to be open is dismissed rather than left waiting for an answer.
    QTimer::singleShot(0, &Form(), [this] { Form().CloseForSessionEnd(false); });
    QMessageBox box(QMessageBox::Question, QStringLiteral("Open"), QStringLiteral("Waiting"),
                    QMessageBox::Ok | QMessageBox::Cancel, &Form());
    box.exec();
    // WaitFor allows up to 5000 ms for the shutdown to be flagged.
    EXPECT_TRUE(WaitFor([this] { return Form().ShuttingDown(); }, 5000));

    QFile after(path);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before);
    EXPECT_EQ(ReadRegString(QStringLiteral("MenuVisible")), QStringLiteral("True"));
}

} // namespace
