// SPDX-License-Identifier: MIT
// The rename and create-folder dialogs' fields and keys, and the about window as splash.
#include "ModalDriver.h"
#include "dialogs/AboutInfo.h"
#include "dialogs/AboutUnit.h"
#include "dialogs/HelpDlgUnit.h"
#include "dialogs/NewFolderUnit.h"
#include "dialogs/NotificationDlgUnit.h"
#include "dialogs/RenameDlgUnit.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <initializer_list>
#include <vector>

// Before Prepare the type label holds a placeholder. The callback given to WhenModalShown runs
// once the dialog is up: it reads the selection, types b over the selected name and presses
// Return. ShowModal then returns 1 and NewFileName reads b.
TEST(RenameDlgTest, OldNameIsSelectedSoTypingReplacesIt) {
    TRenameDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Rename Image File"));
    EXPECT_EQ(dialog.LblFileType()->text(), QStringLiteral("[File Type]"));
    dialog.Prepare(QStringLiteral("holiday"), QStringLiteral("JPEG Image"));
    QString selected, fileType;
    WhenModalShown([&](QWidget*) {
        selected = dialog.EdtNewFileName()->selectedText();
        fileType = dialog.LblFileType()->text();
        QTest::keyClicks(dialog.EdtNewFileName(), QStringLiteral("b"));
        // Enter in the edit box answers OK.
        QTest::keyClick(dialog.EdtNewFileName(), Qt::Key_Return);
    });
    EXPECT_EQ(dialog.ShowModal(), 1);
    EXPECT_EQ(selected, QStringLiteral("holiday"));
    EXPECT_EQ(fileType, QStringLiteral("JPEG Image"));
    EXPECT_EQ(dialog.NewFileName(), QStringLiteral("b"));
}

// Every way out is tried in turn on one dialog: Esc, the Cancel button and the close box answer 2,
// and the OK button answers 1. The text set after Prepare survives each showing, so ShowModal does
// not refill the box from the name Prepare was given.
TEST(RenameDlgTest, CancelAnswersTwoAndShowingAgainKeepsTheTypedText) {
    const struct {
        const char* what;
        std::function<void(QWidget*)> answer;
        int expected;
    } cases[] = {
        {"Esc in the edit box",
         [](QWidget* w) { QTest::keyClick(w->findChild<QLineEdit*>(), Qt::Key_Escape); }, 2},
        {"Cancel button", ClickButton("SBtnCancel"), 2},
        {"close box", [](QWidget* w) { w->close(); }, 2},
        {"OK button", ClickButton("SBtnOkay"), 1},
    };
    TRenameDlg dialog;
    dialog.Prepare(QStringLiteral("a"), QStringLiteral("PNG Image"));
    dialog.EdtNewFileName()->setText(QStringLiteral("typed"));
    for (const auto& c : cases) {
        WhenModalShown(c.answer);
        EXPECT_EQ(dialog.ShowModal(), c.expected) << c.what;
        EXPECT_EQ(dialog.NewFileName(), QStringLiteral("typed")) << c.what;
    }
}

// Prepare clears an earlier name and shows the parent exactly as given, in a plain-text label, so
// the ampersand in Tom & Jerry is shown as typed. The name box has focus when the dialog opens.
// NewFolderPath joins the parent and the typed name with a slash.
TEST(NewFolderDlgTest, ShowsTheParentLiterallyAndJoinsTheTypedName) {
    TNewFolderDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Create Folder"));
    dialog.EdtNewFolderName()->setText(QStringLiteral("old"));
    dialog.Prepare(QStringLiteral("/home/u/Tom & Jerry"));
    EXPECT_EQ(dialog.LblCurFolder()->text(), QStringLiteral("/home/u/Tom & Jerry"));
    EXPECT_EQ(dialog.LblCurFolder()->textFormat(), Qt::PlainText);
    EXPECT_TRUE(dialog.NewFolderName().isEmpty());

    bool focused = false;
    WhenModalShown([&](QWidget* modal) {
        focused = modal->focusWidget() == dialog.EdtNewFolderName();
        QTest::keyClicks(dialog.EdtNewFolderName(), QStringLiteral("Cartoons"));
        QTest::keyClick(dialog.EdtNewFolderName(), Qt::Key_Enter);
    });
    EXPECT_EQ(dialog.ShowModal(), 1);
    EXPECT_TRUE(focused);
    EXPECT_EQ(dialog.NewFolderPath(), QStringLiteral("/home/u/Tom & Jerry/Cartoons"));

    // An empty name is accepted; the caller then finds the parent itself.
    dialog.Prepare(QStringLiteral("/home/u"));
    WhenModalShown(PressKey(Qt::Key_Return));
    EXPECT_EQ(dialog.ShowModal(), 1);
    // With nothing typed, the path is the parent followed by a lone slash.
    EXPECT_EQ(dialog.NewFolderPath(), QStringLiteral("/home/u/"));

    // Escape answers 2, as Cancel does in the rename dialog.
    WhenModalShown(PressKey(Qt::Key_Escape));
    EXPECT_EQ(dialog.ShowModal(), 2);
}

// SplashWanted skips the splash only when the first argument is exactly /nosplash in lower case;
// the upper-case switch, or one after a file path, still shows it. A splash has its close button
// hidden and a 3500 ms auto-close timer running, and Escape hides it.
TEST(AboutDlgTest, SplashIsSkippedOnlyForTheExactSwitch) {
    const struct {
        QStringList arguments;
        bool splash;
    } cases[] = {
        {{}, true},
        {{QStringLiteral("/nosplash")}, false},
        {{QStringLiteral("/NOSPLASH")}, true},
        {{QStringLiteral("/nosplash"), QStringLiteral("/p/a.jpg")}, false},
        {{QStringLiteral("/p/a.jpg"), QStringLiteral("/nosplash")}, true},
    };
    TAboutDlg dialog;
    for (const auto& c : cases) {
        EXPECT_EQ(SplashWanted(c.arguments), c.splash)
            << c.arguments.join(QLatin1Char(' ')).toStdString();
        dialog.ShowSplashAtStart(c.arguments);
        EXPECT_EQ(dialog.isVisible(), c.splash);
        if (c.splash) {
            EXPECT_TRUE(dialog.SBtnClose()->isHidden());
            EXPECT_TRUE(dialog.AutoCloseTimer()->isActive());
            EXPECT_EQ(dialog.AutoCloseTimer()->interval(), 3500);
            QTest::keyClick(&dialog, Qt::Key_Escape);
            EXPECT_FALSE(dialog.isVisible());
        }
        // Every close brings the button back and stops the timer.
        EXPECT_FALSE(dialog.SBtnClose()->isHidden());
        EXPECT_FALSE(dialog.AutoCloseTimer()->isActive());
    }
}

TEST(AboutDlgTest, SplashClosesItselfWhenItsTimerFires) {
    TAboutDlg dialog;
    dialog.ShowSplash();
    ASSERT_TRUE(dialog.isVisible());
    // Restarting the timer with 1 ms makes it fire almost at once. The loop polls in 5 ms steps,
    // for at most ten seconds, until the dialog hides.
    dialog.AutoCloseTimer()->start(1); // the same timer, made to fire at once
    QElapsedTimer waited;
    waited.start();
    while (dialog.isVisible() && waited.elapsed() < 10000)
        QTest::qWait(5);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.SBtnClose()->isHidden());
}

// ShowAbout called while the splash is up must show the close button and stop the auto-close timer
// before its modal loop starts. The second call, answered with Return, checks the plain about
// window also closes.
TEST(AboutDlgTest, AboutWindowHasItsCloseButtonAlsoRightAfterTheSplash) {
    TAboutDlg dialog;
    dialog.ShowSplash();
    bool closeVisible = false, timerActive = true;
    WhenModalShown([&](QWidget* modal) {
        closeVisible = dialog.SBtnClose()->isVisible();
        timerActive = dialog.AutoCloseTimer()->isActive();
        ClickButton("SBtnClose")(modal);
    });
    dialog.ShowAbout();
    EXPECT_TRUE(closeVisible);
    EXPECT_FALSE(timerActive);
    EXPECT_FALSE(dialog.isVisible());

    WhenModalShown(PressKey(Qt::Key_Return));
    dialog.ShowAbout();
    EXPECT_FALSE(dialog.isVisible());
}

// The geometry of each named child, for the layout checks below.
QRect ChildRect(const QWidget& window, const char* name) {
    // A name that matches no child fails the test here and yields an empty QRect, which intersects
    // nothing.
    const auto* child = window.findChild<QWidget*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    // Maps the child's origin into window coordinates, so children under different parents are
    // compared in one coordinate space.
    return child ? QRect(child->mapTo(&window, QPoint(0, 0)), child->size()) : QRect();
}

// Checks every pair of names once (j starts after i), so four names make six checks.
void ExpectApart(const QWidget& window, std::initializer_list<const char*> names) {
    const std::vector<const char*> all(names);
    for (std::size_t i = 0; i < all.size(); ++i)
        for (std::size_t j = i + 1; j < all.size(); ++j)
            EXPECT_FALSE(ChildRect(window, all[i]).intersects(ChildRect(window, all[j])))
                << all[i] << " runs into " << all[j];
}

// Fixed-size dialogs offer their close box only: no minimise or maximise button.
void ExpectDialogFrame(const QWidget& dialog) {
    const Qt::WindowFlags flags = dialog.windowFlags();
    // CustomizeWindowHint makes the title bar show only the button hints that are set, so the
    // close hint alone gives a window with just a close box.
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint)) << dialog.objectName().toStdString();
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint)) << dialog.objectName().toStdString();
    EXPECT_FALSE(flags.testAnyFlags(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint))
        << dialog.objectName().toStdString();
}

TEST(SmallDialogsTest, DialogsOfferNeitherMinimiseNorMaximise) {
    // Each dialog is a temporary that lives until the end of its statement, long enough for the
    // flag checks.
    ExpectDialogFrame(TRenameDlg());
    ExpectDialogFrame(TNewFolderDlg());
    ExpectDialogFrame(THelpDlg());
    ExpectDialogFrame(TNotificationDlg());
}

TEST(RenameDlgTest, FileTypeStandsApartFromItsCaption) {
    TRenameDlg dialog;
    dialog.Prepare(QStringLiteral("holiday"), QStringLiteral("GIF Image"));
    // The type label must neither overlap its caption Label1 nor stick out of Bevel1.
    ExpectApart(dialog, {"Label1", "LblFileType"});
    EXPECT_TRUE(ChildRect(dialog, "Bevel1").contains(ChildRect(dialog, "LblFileType")));
}

TEST(AboutDlgTest, TextsLinksAndButtonNeitherOverlapNorLeaveTheWindow) {
    TAboutDlg dialog;
    const char* const texts[] = {"LblOrvo", "LblImageBrowser", "LblBuild", "LblComments",
                                 "Label1",  "Label2",          "Label3",   "SBtnClose"};
    // Overlaps are checked in two groups, each including the close button. The inside check below
    // shrinks the window by 2 pixels on each side.
    ExpectApart(dialog, {"LblOrvo", "LblImageBrowser", "LblBuild", "SBtnClose"});
    ExpectApart(dialog, {"LblComments", "Label1", "Label2", "Label3", "SBtnClose"});
    const QRect inside = dialog.rect().adjusted(2, 2, -2, -2);
    for (const char* name : texts) {
        // LblOrvo is exempt from the inside check only; it still takes part in the overlap checks
        // above.
        if (QString::fromLatin1(name) == QLatin1String("LblOrvo"))
            continue; // drawn over the picture from its top edge
        EXPECT_TRUE(inside.contains(ChildRect(dialog, name))) << name << " is cut off";
    }
    // The comment and the web address do not run together.
    EXPECT_GE(ChildRect(dialog, "Label1").left() - ChildRect(dialog, "LblComments").right(), 3);
    // The button stands beside the picture, not on it.
    EXPECT_FALSE(ChildRect(dialog, "SBtnClose").intersects(ChildRect(dialog, "ImgSplash")));
    // The labels are as wide as their texts: nothing cut at their own edges.
    for (const char* name : texts) {
        // findChild gives null for names that are not labels, such as SBtnClose and ImgSplash, so
        // those are skipped.
        const auto* label = dialog.findChild<QLabel*>(QString::fromLatin1(name));
        if (label)
            EXPECT_GE(label->width(), label->sizeHint().width()) << name;
    }
}

// The expected left edge is the centre, 350 × resolution / 96, less half the width, rounded. At
// 144 that is 525 − 82 / 2 = 484.
TEST(AboutDlgTest, CloseButtonIsCentredOnScaledX350) {
    const struct {
        int resolution, left, width;
    } cases[] = {
        {96, 314, 73},  // 350 - 36.5 = 313.5 -> 314
        {144, 484, 82}, // 525 - 41
        {120, 399, 78}, // 437.5 -> 438, width 77.56 -> 78
    };
    for (const auto& c : cases) {
        const CloseButtonPlace place = AboutCloseButtonPlace(c.resolution);
        EXPECT_EQ(place.width, c.width) << c.resolution;
        EXPECT_EQ(place.left, c.left) << c.resolution;
    }
}
