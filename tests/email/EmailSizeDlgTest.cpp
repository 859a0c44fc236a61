// SPDX-License-Identifier: MIT
// The e-mail wizard window: its settings, the file list and preview, showing and hiding, and a
// whole send run through a stand-in mail program.
#include "EmailTestSupport.h"
#include "email/EmailHost.h"
#include "email/EmailSizeFormUnit.h"
#include "email/EmailSizing.h"
#include "email/EmailTexts.h"
#include "email/MailSender.h"
#include "imaging/GenUtilUnit.h"
#include "imaging/ImageFormats.h"
#include "platform/MailHandoff.h"
#include "settings/RegistryUnit.h"
#include "viewer/MainUnit.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

using namespace email_test;

namespace {

// Converts UTF-8 test literals so that expected dialog texts compare as QString.
QString S(const char* text) {
    return QString::fromUtf8(text);
}

// Records what the wizard asks of its host: the flags, folder and selection are set by each test,
// and every SetBusy call is kept in order so the test can check that busy was switched on and then
// off.
class FakeEmailHost : public EmailHost {
public:
    bool slideShow = false;
    QString folder;
    QStringList selection;
    QList<bool> busyCalls;

    bool SlideShowRunning() const override { return slideShow; }
    QString CurrentFolderPath() const override { return folder; }
    QStringList CurrentSelection() const override { return selection; }
    void SetBusy(bool busy) override { busyCalls << busy; }
};

class EmailSizeDlgTest : public testing::Test {
protected:
    QTemporaryDir source;
    FakeEmailHost host;

    // The settings store is deleted so every wizard starts from default settings, and a fixed 96
    // dpi keeps the layout checks below independent of the screen.
    void SetUp() override {
        ASSERT_TRUE(source.isValid());
        QFile::remove(SettingsStorePath());
        SetScreenResolutionOverride(96);
    }
    // A value of 0 clears the override so later tests use the real screen resolution again.
    void TearDown() override { SetScreenResolutionOverride(0); }

    QString Add(const char* name, const QByteArray& bytes) {
        return WriteFile(source.path(), S(name), bytes);
    }
    QString Photo() { return Add("photo.jpg", JpegOfFileSize(1600, 1200, 200000)); }

    // Reads the visible names from the list widget, which can differ from EmailFiles, because that
    // holds full paths.
    static QStringList Rows(const TEmailSizeDlg& wizard) {
        QStringList rows;
        for (int i = 0; i < wizard.FileListBox()->count(); ++i)
            rows << wizard.FileListBox()->item(i)->text();
        return rows;
    }
    // The wizard's width is expected to end 16 pixels past the rightmost visible widget, which is
    // StaticText1 with the list hidden and the list box with it shown.
    static int RightEdgePlus16(const QWidget* widget) { return widget->x() + widget->width() + 16; }

    // Presses "Send Email" and runs until the mail program's answer has been dealt with.
    static std::optional<bool> Send(TEmailSizeDlg& wizard) {
        // The connection is made before the click so that a run finishing during the click's own
        // event processing is still recorded.
        std::optional<bool> sent;
        QObject::connect(&wizard, &TEmailSizeDlg::SendFinished, &wizard,
                         [&sent](bool success) { sent = success; });
        QTest::mouseClick(wizard.SBtnContinue(), Qt::LeftButton);
        // RunUntil keeps the event loop turning, because the mail program's answer arrives
        // asynchronously and SendFinished comes after it.
        EXPECT_TRUE(RunUntil([&] { return sent.has_value(); })) << "the send run never ended";
        return sent;
    }
};

} // namespace

// A new wizard has no files, so it shows the empty-list title, a disabled Send Email button and
// "Close" on the cancel button.
TEST_F(EmailSizeDlgTest, StartsEmptyWithItsTextsAndTheListPaneHidden) {
    TEmailSizeDlg wizard(&host);
    EXPECT_EQ(wizard.windowTitle(), S("No Files to Email"));
    EXPECT_FALSE(wizard.isModal());
    EXPECT_EQ(wizard.RGSpeed()->title(), S("Image Size (Your Internet Connection Speed)"));
    EXPECT_EQ(wizard.SpeedButton(0)->text(), S("Large (Cable/DSL)"));
    EXPECT_EQ(wizard.SpeedButton(1)->text(), S("Medium (56K Modem)"));
    EXPECT_EQ(wizard.SpeedButton(2)->text(), S("Small (28.8K Modem)"));
    EXPECT_EQ(wizard.CBShowResults()->text(), S("Show results after optimization."));
    EXPECT_EQ(wizard.CBDontResize()->text(),
              S("Do not resize the images. Leave them as they are."));
    EXPECT_EQ(wizard.SBtnContinue()->text(), S("Send Email"));
    EXPECT_FALSE(wizard.SBtnContinue()->isEnabled());
    EXPECT_EQ(wizard.SBtnMoreFiles()->text(), S("Add More Files"));
    EXPECT_EQ(wizard.SBtnCancel()->text(), S("Close"));
    EXPECT_EQ(wizard.SBtnClearSelection()->text(), S("Clear Selected"));
    EXPECT_EQ(wizard.SBtnClearList()->text(), S("Clear List"));
    EXPECT_EQ(wizard.LblList()->text(), S("Files to Email"));
    EXPECT_EQ(wizard.ResizeProgressBar()->value(), 0);
    EXPECT_EQ(wizard.Mail().TextToSend, EmailFooterLines());
    EXPECT_EQ(wizard.Mail().ErrorMessage, S("Error sending mail"));

    EXPECT_FALSE(wizard.FilesShown());
    EXPECT_EQ(wizard.width(), RightEdgePlus16(wizard.StaticText1()));
    // Showing the list pane widens the window up to the list box and switches the toggle's text;
    // the second click reverses both.
    QTest::mouseClick(wizard.SBtnShowFiles(), Qt::LeftButton);
    EXPECT_TRUE(wizard.FilesShown());
    EXPECT_EQ(wizard.width(), RightEdgePlus16(wizard.FileListBox()));
    EXPECT_EQ(wizard.SBtnShowFiles()->text(), S("< Hide Files"));
    QTest::mouseClick(wizard.SBtnShowFiles(), Qt::LeftButton);
    EXPECT_FALSE(wizard.FilesShown());
    EXPECT_TRUE(wizard.LblList()->isHidden());
    EXPECT_EQ(wizard.width(), RightEdgePlus16(wizard.StaticText1()));
    EXPECT_EQ(wizard.SBtnShowFiles()->text(), S("Show Files >"));
}

// Each speed choice is as wide as its text, stands clear of the next circle and inside its
// group, with a small and with a large font.
TEST_F(EmailSizeDlgTest, SpeedChoicesAreWholeAndStandApart) {
    // Two font sizes check that the layout follows the text size instead of fixed widths.
    for (const qreal points : {9.0, 18.0}) {
        SCOPED_TRACE(points);
        QFont font = QApplication::font();
        const QFont before = font;
        font.setPointSizeF(points);
        QApplication::setFont(font);
        // The scope guard restores the application font even when an assertion ends the loop body
        // early, so later tests keep the normal font.
        const auto restore = qScopeGuard([before] { QApplication::setFont(before); });
        TEmailSizeDlg wizard(&host);
        const QRect inside = wizard.RGSpeed()->contentsRect();
        for (int i = 0; i < EmailSpeedCount; ++i) {
            const QRadioButton* item = wizard.SpeedButton(i);
            EXPECT_GE(item->width(), item->sizeHint().width()) << i;
            EXPECT_TRUE(inside.contains(item->geometry()))
                << i << " " << item->x() << "," << item->y() << " " << item->width() << "x"
                << item->height() << " in " << inside.width() << "x" << inside.height();
            // Each button is widened by 8 pixels before the overlap test, which requires a gap of
            // at least that much before the next choice.
            for (int j = i + 1; j < EmailSpeedCount; ++j)
                EXPECT_FALSE(item->geometry()
                                 .adjusted(0, 0, 8, 0)
                                 .intersects(wizard.SpeedButton(j)->geometry()))
                    << i << " runs into " << j;
        }
        // The speed group must end above the results checkbox, so larger fonts push the controls
        // below it down.
        EXPECT_LE(wizard.RGSpeed()->geometry().bottom(), wizard.CBShowResults()->y());
    }
}

TEST_F(EmailSizeDlgTest, TabReachesTheListButtonsOnlyWhileTheListPaneIsShown) {
    Add("a.png", PngBytes(4, 4));
    TEmailSizeDlg wizard(&host);
    wizard.AddEmailFiles(source.path(), {S("a.png")});
    wizard.ShowWizard();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&wizard));
    // The pane is hidden, shown, then hidden again, so the check also covers leaving the shown
    // state.
    for (bool shown : {false, true, false}) {
        if (wizard.FilesShown() != shown)
            QTest::mouseClick(wizard.SBtnShowFiles(), Qt::LeftButton);
        wizard.SBtnContinue()->setFocus();
        QSet<QWidget*> reached;
        // Thirty Tab presses are more than enough to visit every focusable control once, so the
        // set holds all widgets that Tab can reach.
        for (int i = 0; i < 30; ++i) {
            ASSERT_NE(QApplication::focusWidget(), nullptr);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            reached.insert(QApplication::focusWidget());
        }
        EXPECT_TRUE(reached.contains(wizard.SBtnShowFiles())) << "the walk went round";
        // The list buttons must be skipped while the pane is hidden and reachable while it is
        // shown.
        EXPECT_EQ(reached.contains(wizard.SBtnClearSelection()), shown) << shown;
        EXPECT_EQ(reached.contains(wizard.SBtnClearList()), shown) << shown;
    }
}

TEST_F(EmailSizeDlgTest, SettingsAreReadAtCreationAndWrittenAtDestruction) {
    // Each case writes raw strings to the settings store, or writes nothing when speed is null,
    // and then gives the speed index and byte limit the wizard must report.
    const struct {
        const char* speed;
        const char* showResults;
        const char* dontOptimize;
        int speedIndex;
        qint64 limit;
    } cases[] = {
        {nullptr, nullptr, nullptr, 1, 65536},
        {"2", "True", "True", 2, 32768},
        {"0", "False", "1", 0, 393216},
        {"9", "yes", "False", -1, 65536},
    };
    for (const auto& c : cases) {
        QFile::remove(SettingsStorePath());
        if (c.speed) {
            WriteRegString(RegNames::InetSpeed, S(c.speed));
            WriteRegString(RegNames::ShowOptResults, S(c.showResults));
            WriteRegString(RegNames::DontOptimize, S(c.dontOptimize));
        }
        // The expected state is taken from ReadRegBool itself, so stored values such as "1" follow
        // whatever the settings reader makes of them.
        const bool dontResize = c.dontOptimize && ReadRegBool(RegNames::DontOptimize, false);
        {
            TEmailSizeDlg wizard(&host);
            EXPECT_EQ(wizard.SpeedIndex(), c.speedIndex) << c.speed;
            EXPECT_EQ(wizard.SizeLimit(), c.limit) << c.speed;
            EXPECT_EQ(wizard.CBShowResults()->isChecked(),
                      c.showResults && S(c.showResults) == S("True"));
            EXPECT_EQ(wizard.CBDontResize()->isChecked(), dontResize);
            // Sizes and results mean nothing while the images are left as they are.
            EXPECT_EQ(wizard.RGSpeed()->isEnabled(), !dontResize);
            EXPECT_EQ(wizard.CBShowResults()->isEnabled(), !dontResize);
        }
    }

    {
        // This wizard's settings are written when it is destroyed at the closing brace, and the
        // reads below check what was saved.
        TEmailSizeDlg wizard(&host);
        wizard.SetSpeedIndex(0);
        wizard.CBShowResults()->setChecked(true);
        wizard.CBDontResize()->setChecked(true);
        EXPECT_FALSE(wizard.RGSpeed()->isEnabled());
        EXPECT_FALSE(wizard.CBShowResults()->isEnabled());
        // The last checkbox state wins, so "False" is stored for DontOptimize, even though it was
        // checked for a while.
        wizard.CBDontResize()->setChecked(false);
        EXPECT_TRUE(wizard.RGSpeed()->isEnabled());
    }
    EXPECT_EQ(ReadRegString(S("InetSpeed")), S("0"));
    EXPECT_EQ(ReadRegString(S("ShowOptResults")), S("True"));
    EXPECT_EQ(ReadRegString(S("DontOptimize")), S("False"));
}

TEST_F(EmailSizeDlgTest, AddingListsEachFileOnceAndPreviewsTheFirst) {
    const QString photo = Photo();
    const QString bitmap = Add("pic.bmp", BitmapBytes(640, 480));
    TEmailSizeDlg wizard(&host);
    // With one file the title names it, Send Email is enabled, and the close button becomes
    // "Cancel".
    wizard.AddEmailFiles(source.path(), {S("photo.jpg")});
    EXPECT_EQ(wizard.windowTitle(), S("Email photo.jpg"));
    EXPECT_TRUE(wizard.SBtnContinue()->isEnabled());
    EXPECT_EQ(wizard.SBtnCancel()->text(), S("Cancel"));
    EXPECT_EQ(wizard.FileListBox()->currentRow(), 0);
    EXPECT_EQ(wizard.PreviewFile(), photo);
    // A 1600 x 1200 JPEG fitted into 62 x 58, read at an eighth of its size.
    EXPECT_EQ(wizard.PreviewBitmap().Width(), 62);
    // 1600×1200 scaled to 62 wide gives 62 × 1200/1600 = 46.5, so 46 rows, which fits the 58-row
    // box.
    EXPECT_EQ(wizard.PreviewBitmap().Height(), 46);
    // "(Approx.)" marks dimensions read from a JPEG decoded at reduced scale.
    EXPECT_EQ(wizard.LblDimensions()->text(), S("1600x1200 (Approx.)"));
    // The size is the byte count divided by 1024 to two places: 200000 / 1024 = 195.3125, shown as
    // 195.31 KB.
    EXPECT_EQ(wizard.LblSize()->text(), S("195.31 KB"));
    // The labels sit 6 pixels to the right of the preview's 62-pixel-wide area, whatever the
    // picture's width.
    EXPECT_EQ(wizard.LblDimensions()->x(), 62 + wizard.ImagePreview()->x() + 6);
    EXPECT_EQ(wizard.LblSize()->x(), wizard.LblDimensions()->x());

    // A file already listed, and one passed twice in the same call, are each listed only once, in
    // the order they first appear.
    wizard.AddEmailFiles(source.path(), {S("photo.jpg"), S("pic.bmp"), S("pic.bmp")});
    EXPECT_EQ(wizard.EmailFiles(), QStringList({photo, bitmap}));
    EXPECT_EQ(Rows(wizard), QStringList({S("photo.jpg"), S("pic.bmp")}));
    EXPECT_EQ(wizard.windowTitle(), S("Email 2 Images"));
    // Adding files does not move the current row, so the preview keeps showing the photo.
    EXPECT_EQ(wizard.PreviewFile(), photo) << "the selected row stays";

    // The user picks the bitmap: exact dimensions, no "(Approx.)".
    wizard.FileListBox()->setCurrentRow(1);
    EXPECT_EQ(wizard.PreviewFile(), bitmap);
    EXPECT_EQ(wizard.LblDimensions()->text(), S("640x480"));
    EXPECT_EQ(wizard.LblSize()->text(), S("900.05 KB"));
    EXPECT_EQ(wizard.LblDimensions()->x(), 62 + wizard.ImagePreview()->x() + 6);
}

TEST_F(EmailSizeDlgTest, DeleteRemovesEverySelectedRow) {
    for (const char* name : {"0.png", "1.png", "2.png", "3.png"})
        Add(name, PngBytes(4, 4));
    TEmailSizeDlg wizard(&host);
    wizard.AddEmailFiles(source.path(), {S("0.png"), S("1.png"), S("2.png"), S("3.png")});
    QListWidget* list = wizard.FileListBox();
    list->clearSelection();
    // With nothing selected, Clear Selected leaves the list alone rather than removing the current
    // row.
    QTest::mouseClick(wizard.SBtnClearSelection(), Qt::LeftButton);
    EXPECT_EQ(list->count(), 4) << "nothing selected, nothing removed";

    list->item(1)->setSelected(true);
    list->item(3)->setSelected(true);
    // The Delete key removes the selected rows, like Clear Selected, and EmailFiles shrinks with
    // the list.
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(Rows(wizard), QStringList({S("0.png"), S("2.png")}));
    EXPECT_EQ(wizard.EmailFiles(), QStringList({JoinPath(source.path(), S("0.png")),
                                                JoinPath(source.path(), S("2.png"))}));
    // After the removal the first remaining row becomes current and selected, so the preview
    // always has a file.
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_TRUE(list->item(0)->isSelected());
    EXPECT_EQ(wizard.windowTitle(), S("Email 2 Images"));

    list->selectAll();
    // Removing every row brings the wizard back to its empty state: no preview, no labels, Send
    // disabled and "Close".
    QTest::mouseClick(wizard.SBtnClearSelection(), Qt::LeftButton);
    EXPECT_EQ(list->count(), 0);
    EXPECT_TRUE(wizard.PreviewFile().isEmpty());
    EXPECT_TRUE(wizard.LblDimensions()->text().isEmpty());
    EXPECT_EQ(wizard.PreviewBitmap().Width(), 0);
    EXPECT_FALSE(wizard.SBtnContinue()->isEnabled());
    EXPECT_EQ(wizard.SBtnCancel()->text(), S("Close"));
    EXPECT_EQ(wizard.windowTitle(), S("No Files to Email"));
}

// Ways of closing the window only hide it and keep the files, Cancel hides it and empties the
// list, and Clear List empties the list while the window stays open.
TEST_F(EmailSizeDlgTest, ClosingKeepsTheListWhileCancelAndClearListEmptyIt) {
    Add("a.png", PngBytes(4, 4));
    const struct {
        const char* what;
        std::function<void(TEmailSizeDlg&)> act;
        bool hidden;
        bool kept;
    } cases[] = {
        {"Add More Files",
         [](TEmailSizeDlg& w) { QTest::mouseClick(w.SBtnMoreFiles(), Qt::LeftButton); }, true,
         true},
        {"Escape", [](TEmailSizeDlg& w) { QTest::keyClick(w.FileListBox(), Qt::Key_Escape); }, true,
         true},
        {"close box", [](TEmailSizeDlg& w) { w.close(); }, true, true},
        {"Cancel", [](TEmailSizeDlg& w) { QTest::mouseClick(w.SBtnCancel(), Qt::LeftButton); },
         true, false},
        {"Clear List",
         [](TEmailSizeDlg& w) { QTest::mouseClick(w.SBtnClearList(), Qt::LeftButton); }, false,
         false},
    };
    TEmailSizeDlg wizard(&host);
    // One wizard is used for all cases, and a.png is added again each time; duplicates are
    // dropped, so the list holds one file whenever it was kept.
    for (const auto& c : cases) {
        wizard.AddEmailFiles(source.path(), {S("a.png")});
        wizard.ShowWizard();
        ASSERT_TRUE(wizard.isVisible());
        c.act(wizard);
        EXPECT_EQ(wizard.isHidden(), c.hidden) << c.what;
        EXPECT_EQ(wizard.EmailFiles().size(), c.kept ? 1 : 0) << c.what;
        EXPECT_EQ(wizard.windowTitle(), c.kept ? S("Email a.png") : S("No Files to Email"))
            << c.what;
    }
}

TEST_F(EmailSizeDlgTest, AnUnreadablePreviewGoesToTheErrorBox) {
    Add("broken.png", QByteArray("not a picture"));
    TEmailSizeDlg wizard(&host);
    SeenHelpBox seen;
    {
        // The error box is modal, so the queued answer closes it while AddEmailFiles runs and
        // records its caption and text.
        ModalAnswers answers{CloseHelpBox(&seen)};
        wizard.AddEmailFiles(source.path(), {S("broken.png")});
    }
    EXPECT_EQ(seen.caption, S("Error"));
    EXPECT_FALSE(seen.detail.isEmpty());
    // A preview that cannot be read removes no file from the list; only the preview and its labels
    // stay empty.
    EXPECT_EQ(wizard.EmailFiles().size(), 1) << "the file stays listed";
    EXPECT_TRUE(wizard.PreviewFile().isEmpty());
    EXPECT_TRUE(wizard.LblDimensions()->text().isEmpty());
    EXPECT_TRUE(wizard.LblSize()->text().isEmpty());
}

TEST_F(EmailSizeDlgTest, EmailCommandAddsTheSelectionAndShowsTheWizard) {
    Add("a.png", PngBytes(4, 4));
    Add("b.png", PngBytes(4, 4));
    const struct {
        const char* what;
        bool slideShow;
        QStringList selection;
        bool shown;
        QStringList rows;
    } cases[] = {
        {"slide show running", true, {S("a.png")}, false, {}},
        {"nothing selected", false, {}, true, {}},
        {"two selected", false, {S("b.png"), S("a.png")}, true, {S("b.png"), S("a.png")}},
    };
    for (const auto& c : cases) {
        TEmailSizeDlg wizard(&host);
        // The host is set up after the wizard is created, so only the values at the time of
        // EmailSelection count.
        host.slideShow = c.slideShow;
        host.folder = source.path();
        host.selection = c.selection;
        // While a slide show runs, the command adds nothing and stays hidden; otherwise it shows
        // the wizard, even when the selection is empty.
        wizard.EmailSelection();
        EXPECT_EQ(wizard.isVisible(), c.shown) << c.what;
        EXPECT_FALSE(wizard.isModal()) << c.what;
        // Files are listed in the order the host's selection gives, not sorted.
        EXPECT_EQ(Rows(wizard), c.rows) << c.what;
    }
}

TEST_F(EmailSizeDlgTest, SendingShrinksReportsHandsOverAndOffersToClearTheList) {
    FakeMailProgram program;
    const QString photo = Photo();
    const QString small = Add("small.png", PngBytes(4, 4));
    TEmailSizeDlg wizard(&host);
    wizard.CBShowResults()->setChecked(true);
    wizard.AddEmailFiles(source.path(), {S("photo.jpg"), S("small.png")});
    wizard.ShowWizard();

    SeenHelpBox results;
    QString question;
    std::optional<bool> sent;
    {
        // The results box and the clear-list question are both modal, and each is answered by its
        // own queued handler.
        ModalAnswers answers{CloseHelpBox(&results),
                             PressMessageBoxButton(QMessageBox::Yes, &question)};
        sent = Send(wizard);
    }
    ASSERT_EQ(sent, true);
    EXPECT_EQ(results.caption, S("Results of Email Optimization"));
    EXPECT_EQ(results.heading, S("Results of Email Optimization:"));
    EXPECT_EQ(results.detail,
              S("photo.jpg - Resized from 1600x1200 to 768x576\nsmall.png - Unchanged"));
    // Icon 0 is used when the results box was asked for and nothing failed.
    EXPECT_EQ(results.icon, 0) << "information, not error";
    EXPECT_EQ(results.okCaption, S("Continue"));

    // Copies are written into the mail folder under the temporary folder, so the mail program can
    // still read them after the run ends.
    const QString copy = JoinPath(MailFolderIn(TempFolder()), S("photo.jpg"));
    EXPECT_EQ(program.Values(S("--subject")), QStringList({S("photo.jpg, small.png")}));
    // The body is the footer lines joined with newlines, passed as one argument.
    EXPECT_EQ(program.Values(S("--body")),
              QStringList({EmailFooterLines().join(QLatin1Char('\n'))}));
    // Only the shrunk photo is attached as a copy; the small PNG goes as the user's own file.
    EXPECT_EQ(program.Values(S("--attach")), QStringList({copy, small}));
    EXPECT_EQ(PictureSize(copy), QSize(768, 576));
    QFile::remove(copy);
    EXPECT_EQ(ReadFile(photo).size(), 200000) << "the user's file was changed";

    EXPECT_EQ(question, S("Finished. Would you like to clear the file list?"));
    EXPECT_TRUE(wizard.EmailFiles().isEmpty()) << "Yes clears the list";
    EXPECT_EQ(wizard.windowTitle(), S("No Files to Email"));
    // After a finished run the progress bar is back at 0 and the host was set busy once and then
    // released.
    EXPECT_EQ(wizard.ResizeProgressBar()->value(), 0);
    EXPECT_EQ(host.busyCalls, QList<bool>({true, false}));
}

TEST_F(EmailSizeDlgTest, EnterSendsAndOnlyOneSendRunsAtATime) {
    FakeMailProgram program;
    Add("small.png", PngBytes(4, 4));
    TEmailSizeDlg wizard(&host);
    wizard.AddEmailFiles(source.path(), {S("small.png")});
    std::optional<bool> sent;
    QObject::connect(&wizard, &TEmailSizeDlg::SendFinished, &wizard,
                     [&sent](bool success) { sent = success; });
    // No results box: nothing failed and results were not asked for.
    ModalAnswers answers{PressMessageBoxButton(QMessageBox::No)};
    // Return in the file list starts the same send as the Send Email button.
    QTest::keyClick(wizard.FileListBox(), Qt::Key_Return);
    EXPECT_TRUE(wizard.IsSending());
    EXPECT_FALSE(wizard.SBtnContinue()->isEnabled());
    // The send in progress is not finished yet, so this second request must not start another; the
    // single subject value below confirms the mail program was called once.
    wizard.OptimizeAndSend(); // ignored while the mail program has the first
    ASSERT_TRUE(RunUntil([&] { return sent.has_value(); }));
    EXPECT_EQ(sent, true);
    EXPECT_EQ(program.Values(S("--subject")), QStringList({S("small.png")}));
    EXPECT_EQ(wizard.EmailFiles().size(), 1) << "No keeps the list";
    EXPECT_TRUE(wizard.SBtnContinue()->isEnabled());
}

TEST_F(EmailSizeDlgTest, AFailedHandOffShowsItsCodeAndKeepsTheList) {
    const struct {
        const char* what;
        bool installed;
        const char* textStart;
    } cases[] = {
        {"mail program fails", true, "Error sending mail (4)."},
        {"no mail program", false, "Error sending mail (-1).\n\n"},
    };
    Add("small.png", PngBytes(4, 4));
    for (const auto& c : cases) {
        FakeMailProgram program(c.installed);
        program.SetExitStatus(4);
        TEmailSizeDlg wizard(&host);
        // A long grace period makes the mail program's exit code the outcome, whether it exits
        // early or late.
        wizard.Mail().SetGracePeriod(10 * 60 * 1000); // the exit status always counts
        wizard.AddEmailFiles(source.path(), {S("small.png")});
        QString text;
        std::optional<bool> sent;
        {
            ModalAnswers answers{PressMessageBoxButton(QMessageBox::Ok, &text)};
            sent = Send(wizard);
        }
        EXPECT_EQ(sent, false) << c.what;
        // Code 4 is the exit status the program set, while -1 stands for a program that could not
        // be started, followed by further text after a blank line.
        EXPECT_TRUE(text.startsWith(S(c.textStart))) << text.toStdString();
        EXPECT_EQ(wizard.EmailFiles().size(), 1) << c.what;
    }
}

// Even with results turned off, a failed file opens the results box with the error icon, and the
// remaining files are still sent.
TEST_F(EmailSizeDlgTest, FailedFilesAreReportedWithTheErrorIconAndTheRestIsSent) {
    FakeMailProgram program;
    const QString small = Add("small.png", PngBytes(4, 4));
    Add("corrupt.jpg", QByteArray(100000, 'x'));
    TEmailSizeDlg wizard(&host);
    wizard.AddEmailFiles(source.path(), {S("small.png"), S("corrupt.jpg")});
    SeenHelpBox results;
    {
        ModalAnswers answers{CloseHelpBox(&results), PressMessageBoxButton(QMessageBox::No)};
        EXPECT_EQ(Send(wizard), true);
    }
    // Icon 3 marks the error box, unlike the icon 0 of the box the user asked for.
    EXPECT_EQ(results.icon, 3) << "error icon: results were not asked for";
    EXPECT_TRUE(results.detail.startsWith(S("corrupt.jpg - ERROR: ")))
        << results.detail.toStdString();
    EXPECT_EQ(program.Values(S("--attach")), QStringList({small}));
}

// With resizing off there are no result lines, so no results box opens even with results checked;
// only the clear-list question needs an answer.
TEST_F(EmailSizeDlgTest, LeavingImagesAsTheyAreShowsNoResultsWithoutAnError) {
    FakeMailProgram program;
    const QString photo = Photo();
    TEmailSizeDlg wizard(&host);
    wizard.CBShowResults()->setChecked(true);
    wizard.CBDontResize()->setChecked(true);
    wizard.AddEmailFiles(source.path(), {S("photo.jpg")});
    {
        ModalAnswers answers{PressMessageBoxButton(QMessageBox::No)};
        EXPECT_EQ(Send(wizard), true);
    }
    EXPECT_EQ(program.Values(S("--attach")), QStringList({photo}));
}

TEST_F(EmailSizeDlgTest, CopiesWaitInTheMailFolderAndOutliveTheCloseCleanUp) {
    FakeMailProgram program;
    Photo();
    const QString temp = TempFolder();
    const QString mailFolder = MailFolderIn(temp);
    // A user's file named like a thumbnail strip stays apart from the strips.
    const QString stripName = S("tn001002.jpg");
    Add("tn001002.jpg", JpegOfFileSize(1600, 1200, 200000));
    const QString strip = WriteFile(temp, stripName, "strip");

    // "/nosplash" skips the start screen, so the main window comes up right away and provides the
    // wizard used below.
    auto form = std::make_unique<TMainForm>(QStringList{S("/nosplash")});
    form->show();
    TEmailSizeDlg& wizard = *form->EmailWizard();
    wizard.AddEmailFiles(source.path(), {S("photo.jpg"), stripName});
    {
        ModalAnswers answers{PressMessageBoxButton(QMessageBox::No)};
        EXPECT_EQ(Send(wizard), true);
    }
    const QStringList copies{JoinPath(mailFolder, S("photo.jpg")), JoinPath(mailFolder, stripName)};
    EXPECT_EQ(program.Values(S("--attach")), copies);
    EXPECT_EQ(ReadFile(strip), QByteArray("strip")) << "the strip file was overwritten";

    // Closing the main window empties the temporary folder of its own image files; the mail
    // program may read the copies only when the user presses Send, after that.
    form->close();
    form.reset();
    EXPECT_FALSE(QFileInfo::exists(strip));
    for (const QString& copy : copies) {
        // Both copies were shrunk from 1600×1200 photos, so each must still be a readable 768×576
        // picture after the clean-up.
        EXPECT_EQ(PictureSize(copy), QSize(768, 576)) << copy.toStdString();
        QFile::remove(copy);
    }
}
