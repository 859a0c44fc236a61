// SPDX-License-Identifier: MIT
// Zoom commands in the window, full screen with its control choices, and the slide show.
#include "ViewerFixture.h"

#include "folderview/FileClipboard.h"
#include "viewer/ControlVisibility.h"
#include "viewer/ImageBox.h"
#include "viewer/SlideShowState.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

namespace {

// Adds helpers that find actions by object name and read whether the menu, status bar and
// filmstrip are in view.
class ViewerModesTest : public ViewerFixture {
protected:
    QAction* Item(const char* name) {
        return Form().findChild<QAction*>(QString::fromLatin1(name));
    }
    // The File menu's delete command (the folder views' menus have a "Delete1" of their own).
    QAction* FileDelete() {
        // Searches only the first menu of the bar, matching the item's exact text. No match gives
        // null.
        for (QAction* item : Form().menuBar()->actions().first()->menu()->actions())
            if (item->text() == QStringLiteral("Delete Image(s) [Del]"))
                return item;
        return nullptr;
    }
    bool MenuShown() { return !Form().menuBar()->isHidden(); }
    // The status bar counts as shown by its height rather than its hidden flag: a zero height
    // means it is out of sight.
    bool StatusShown() { return Form().statusBar()->height() > 0; }
    // The filmstrip is ThumbPageControl, shown whenever that widget is not hidden.
    bool FilmstripShown() { return !Form().ThumbPageControl()->isHidden(); }
};

// --- zoom ---

TEST_F(ViewerModesTest, ZoomKeysAskToLeaveAutoFitAndZoomOnYes) {
    // The stored setting turns on the question asked before a zoom key leaves auto-fit.
    WriteRegString("ShowAutoFitPrompt", QStringLiteral("True"));
    OpenImages({QStringLiteral("a.png")});
    QString title;
    // No keeps auto-fit and the zoom at 100. Yes, arranged next, leaves auto-fit and applies one
    // step, from 100 to 110.
    AnswerNextModal(2, &title); // No
    Key(Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_FALSE(title.isEmpty());
    EXPECT_TRUE(Form().AutoFit());
    EXPECT_EQ(Form().ZoomPercent(), 100);
    AnswerNextModal(1); // Yes
    Key(Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_FALSE(Form().AutoFit());
    EXPECT_EQ(Form().ZoomPercent(), 110);
    EXPECT_FALSE(Item("ToggleAutofit1")->isChecked());
    // The main keyboard's minus does nothing; the keypad's zooms out.
    Key(Qt::Key_Minus);
    EXPECT_EQ(Form().ZoomPercent(), 110);
    Key(Qt::Key_Minus, Qt::KeypadModifier);
    // Keypad minus takes one 10-point step back, from 110 to 100, and the box shows 100%.
    EXPECT_EQ(Form().ZoomPercent(), 100);
    EXPECT_EQ(Form().CmbZoomPercent()->currentText(), QStringLiteral("100%"));
}

TEST_F(ViewerModesTest, TheZoomBoxTakesWholePercentagesAndPutsBackTheCurrentOne) {
    OpenImages({QStringLiteral("a.png")});
    // The test needs LeaveAutoFit to return false before zooms are set from text.
    ASSERT_FALSE(Form().LeaveAutoFit());
    const struct {
        const char* text;
        int percent;
    } cases[] = {{"150%", 150}, {"250", 250}, {"40%", 40},  {" 40% ", 40},
                 {"0%", 40},    {"abc", 40},  {"10001", 40}};
    for (const auto& c : cases) {
        Form().ZoomTextChanged(QString::fromLatin1(c.text));
        EXPECT_EQ(Form().ZoomPercent(), c.percent) << c.text;
        EXPECT_EQ(Form().CmbZoomPercent()->currentText(),
                  QString::number(c.percent) + QLatin1Char('%'))
            << c.text;
    }
    // 8 x 6 at 40 %.
    EXPECT_EQ(Form().Image1()->size(), QSize(3, 2));
}

TEST_F(ViewerModesTest, ATypedPercentageAppliesOnEnterAndAListChoiceAtOnce) {
    OpenImages({QStringLiteral("a.png")});
    ASSERT_FALSE(Form().LeaveAutoFit());
    QComboBox* box = Form().CmbZoomPercent();
    box->setFocus();
    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), QStringLiteral("250"));
    EXPECT_EQ(Form().ZoomPercent(), 100); // nothing while typing
    // Return confirms the typed 250. processEvents lets the queued handling run before the check.
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(Form().ZoomPercent(), 250);
    // A listed text typed and confirmed zooms once (the question would come once).
    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), QStringLiteral("150%"));
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(Form().ZoomPercent(), 150);
    // Emitting textActivated acts as a pick from the list: 50% applies with no Return.
    box->textActivated(QStringLiteral("50%"));
    QCoreApplication::processEvents();
    EXPECT_EQ(Form().ZoomPercent(), 50);
}

TEST_F(ViewerModesTest, AutoFitToggledByF12ShowsSmallPicturesAtTheirSize) {
    OpenImages({QStringLiteral("a.png")});
    // Under auto-fit the small 8 x 6 picture shows at its own size rather than stretched.
    EXPECT_EQ(Form().Image1()->size(), QSize(8, 6));
    Key(Qt::Key_F12);
    EXPECT_FALSE(Form().AutoFit());
    // With auto-fit off, 200% doubles the picture to 16 x 12. F12 again returns to auto-fit and to
    // 8 x 6.
    Form().ApplyZoom(200);
    EXPECT_EQ(Form().Image1()->size(), QSize(16, 12));
    Key(Qt::Key_F12);
    EXPECT_TRUE(Form().AutoFit());
    EXPECT_EQ(Form().Image1()->size(), QSize(8, 6));
}

// --- full screen ---

TEST_F(ViewerModesTest, FullScreenAppliesItsOwnChoicesAndEscLeavesIt) {
    OpenImages({QStringLiteral("a.png")});
    // F11 enters full screen with its own defaults: menu and status bar hidden, filmstrip shown,
    // and the menu item checked.
    Key(Qt::Key_F11);
    EXPECT_TRUE(Form().FullScreen());
    EXPECT_TRUE(Form().windowState().testFlag(Qt::WindowFullScreen));
    EXPECT_FALSE(MenuShown());
    EXPECT_FALSE(StatusShown());
    EXPECT_TRUE(FilmstripShown());
    EXPECT_TRUE(Item("ViewFullScreen1")->isChecked());
    // Esc leaves full screen, restores the windowed choices and keeps the window open.
    Key(Qt::Key_Escape);
    EXPECT_FALSE(Form().FullScreen());
    EXPECT_TRUE(MenuShown());
    EXPECT_TRUE(StatusShown());
    EXPECT_TRUE(Form().isVisible());
}

TEST_F(ViewerModesTest, AFullScreenChoiceChangedInAWindowCountsOnlyInFullScreen) {
    OpenImages({QStringLiteral("a.png")});
    // In a window, triggering the full-screen filmstrip choice unchecks it but changes nothing in
    // view. Only F11 then shows the filmstrip hidden.
    Item("FullThumbsVisible")->trigger();
    EXPECT_TRUE(FilmstripShown());
    EXPECT_FALSE(Item("FullThumbsVisible")->isChecked());
    Key(Qt::Key_F11);
    EXPECT_FALSE(FilmstripShown());
    // And a windowed choice changed in full screen waits for the window.
    Item("RegStatusVisible")->trigger();
    EXPECT_FALSE(StatusShown());
    Key(Qt::Key_F11);
    EXPECT_FALSE(StatusShown());
    EXPECT_TRUE(FilmstripShown());
}

TEST_F(ViewerModesTest, HidingTheMenuInAWindowOffersItInThePopupMenu) {
    Form();
    // Hiding the menu in a window makes the popup's ViewMainMenu1 item visible. Triggering that
    // item shows the menu and hides the item again.
    Item("RegMenuVisible")->trigger();
    EXPECT_FALSE(MenuShown());
    EXPECT_TRUE(Item("ViewMainMenu1")->isVisible());
    Item("ViewMainMenu1")->trigger();
    EXPECT_TRUE(MenuShown());
    EXPECT_FALSE(Item("ViewMainMenu1")->isVisible());
}

TEST_F(ViewerModesTest, AMaximisedWindowComesBackMaximised) {
    Form().setWindowState(Qt::WindowMaximized);
    // A round trip through full screen must restore the earlier state: a maximised window comes
    // back maximised, and a normal one comes back normal.
    Form().SetFullScreen(true, false);
    Form().SetFullScreen(false, false);
    EXPECT_TRUE(Form().windowState().testFlag(Qt::WindowMaximized));
    Form().setWindowState(Qt::WindowNoState);
    Form().SetFullScreen(true, false);
    Form().SetFullScreen(false, false);
    EXPECT_FALSE(Form().windowState().testFlag(Qt::WindowMaximized));
}

TEST_F(ViewerModesTest, TheFullScreenQuestionAnsweredCancelChangesNothing) {
    WriteRegString("ShowFullScreenPrompt", QStringLiteral("True"));
    Form();
    // With the question on, answer 2 cancels and F11 changes nothing. Answer 1 then accepts.
    AnswerNextModal(2);
    Key(Qt::Key_F11);
    EXPECT_FALSE(Form().FullScreen());
    AnswerNextModal(1);
    Key(Qt::Key_F11);
    EXPECT_TRUE(Form().FullScreen());
}

// --- slide show ---

TEST_F(ViewerModesTest, ASlideShowGoesOnFromTheCurrentImageAndWraps) {
    TFolderViewForm* view =
        OpenImages({QStringLiteral("a.png"), QStringLiteral("b.png"), QStringLiteral("c.png")});
    // The show starts from the selected b.png, not from the first file.
    view->Model().SelectFile(QStringLiteral("b.png"));
    // S starts the show, going full screen with the filmstrip hidden.
    Key(Qt::Key_S);
    ASSERT_TRUE(Form().SlideShowActive());
    EXPECT_TRUE(Form().SlideShowTimer()->isActive());
    EXPECT_TRUE(Form().FullScreen());
    EXPECT_FALSE(FilmstripShown());
    EXPECT_EQ(Shown(), QStringLiteral("b.png"));
    QStringList order;
    for (int tick = 0; tick < 3; ++tick) {
        // The timer slot is called directly, so each call steps the show without waiting for the
        // interval. From b.png it goes to c, then a, then wraps to b.
        Form().SlideShowTimerTimer();
        order << Shown();
    }
    EXPECT_EQ(order, (QStringList{QStringLiteral("c.png"), QStringLiteral("a.png"),
                                  QStringLiteral("b.png")}));
    // S again stops the show and restores the windowed view with its filmstrip.
    Key(Qt::Key_S);
    EXPECT_FALSE(Form().SlideShowActive());
    EXPECT_FALSE(Form().FullScreen());
    EXPECT_TRUE(FilmstripShown());
}

TEST_F(ViewerModesTest, AReverseShowStartsAtTheLastImageAndWrapsToIt) {
    OpenImages({QStringLiteral("a.png"), QStringLiteral("b.png"), QStringLiteral("c.png")});
    // Reverse together with start-at-beginning begins on the last image, c.png. It then steps to b
    // and a, and wraps back to c.
    Form().SetPlayInReverse(true);
    Form().SetStartAtBeginning(true);
    Form().StartSlideShow();
    EXPECT_EQ(Shown(), QStringLiteral("c.png"));
    QStringList order;
    for (int tick = 0; tick < 3; ++tick) {
        Form().SlideShowTimerTimer();
        order << Shown();
    }
    EXPECT_EQ(order, (QStringList{QStringLiteral("b.png"), QStringLiteral("a.png"),
                                  QStringLiteral("c.png")}));
}

TEST_F(ViewerModesTest, PauseStopsTheTimerAndReleasesTheCommands) {
    OpenImages({QStringLiteral("a.png"), QStringLiteral("b.png")});
    Form().StartSlideShow();
    // While the show plays, File > Delete is disabled and the cursor hidden. P pauses the show,
    // keeping it active but stopping its timer.
    EXPECT_FALSE(FileDelete()->isEnabled());
    EXPECT_TRUE(Form().CursorHidden());
    Key(Qt::Key_P);
    EXPECT_TRUE(Form().SlideShowActive());
    EXPECT_FALSE(Form().SlideShowTimer()->isActive());
    // The pause item's caption switches with each press of P, and the cursor and Delete follow the
    // pause state.
    EXPECT_EQ(Item("PauseHoldH1")->text(), QStringLiteral("Continue Silde Show [P]"));
    EXPECT_FALSE(Form().CursorHidden());
    EXPECT_TRUE(FileDelete()->isEnabled());
    Key(Qt::Key_P);
    EXPECT_TRUE(Form().SlideShowTimer()->isActive());
    EXPECT_EQ(Item("PauseHoldH1")->text(), QStringLiteral("Pause Silde Show [P]"));
    EXPECT_TRUE(Form().CursorHidden());
}

TEST_F(ViewerModesTest, EscStopsTheShowThenLeavesFullScreenThenCloses) {
    OpenImages({QStringLiteral("a.png"), QStringLiteral("b.png")});
    Form().SetFullScreen(true, false);
    // Full screen was already on before the show, so stopping the show leaves full screen in
    // place.
    Form().StartSlideShow();
    // Each Esc undoes one level: first the show, then full screen, then the window itself, which
    // is waited for to shut down.
    Key(Qt::Key_Escape);
    EXPECT_FALSE(Form().SlideShowActive());
    EXPECT_TRUE(Form().FullScreen());
    EXPECT_TRUE(FilmstripShown()); // the full-screen choices are back
    Key(Qt::Key_Escape);
    EXPECT_FALSE(Form().FullScreen());
    Key(Qt::Key_Escape);
    EXPECT_TRUE(WaitFor([this] { return Form().ShuttingDown(); }));
}

TEST_F(ViewerModesTest, AShowWhoseFirstImageIsSkippedEndsCleanly) {
    const QString folder = MakeFolder(QStringLiteral("S"), {QStringLiteral("b.png")});
    QFile bad(folder + QStringLiteral("/a.png"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("broken");
    bad.close();
    AnswerNextModal(2); // Skip, when the folder opens on a.png
    Open(folder);
    ASSERT_TRUE(WaitFor([this] { return Shown() == QStringLiteral("b.png"); }));
    Form().SetStartAtBeginning(true);
    AnswerNextModal(2); // Skip again, for the show's first image
    // When its first image is skipped, StartSlideShow leaves no show active, no timer running and
    // the cursor shown.
    Form().StartSlideShow();
    EXPECT_FALSE(Form().SlideShowActive());
    EXPECT_FALSE(Form().SlideShowTimer()->isActive());
    EXPECT_FALSE(Form().CursorHidden());
}

TEST_F(ViewerModesTest, AFitOfATinyPictureKeepsTheZoomWithinRange) {
    const QString folder = MakeFolder(QStringLiteral("T"), {QStringLiteral("b.png")});
    QImage tiny(2, 2, QImage::Format_RGB32);
    tiny.fill(Qt::red);
    ASSERT_TRUE(tiny.save(folder + QStringLiteral("/a.png"), "PNG"));
    Open(folder);
    ASSERT_EQ(Shown(), QStringLiteral("a.png"));
    ASSERT_FALSE(Form().LeaveAutoFit());
    Form().ZoomToFit(); // a 2 x 2 picture over the whole viewing area: far beyond 10000 %
    // The fit is held at the top of the zoom range, 10000%.
    EXPECT_EQ(Form().ZoomPercent(), 10000);
    Key(Qt::Key_Right);
    EXPECT_EQ(Shown(), QStringLiteral("b.png"));
    // The zoom carries over to the next picture instead of refitting it.
    EXPECT_EQ(Form().Image1()->size(), QSize(800, 600)); // 8 x 6 at 10000 %
    Key(Qt::Key_Minus, Qt::KeypadModifier);
    // From 10000, keypad minus gives 9990, a step of 10 as from 110 to 100 earlier.
    EXPECT_EQ(Form().ZoomPercent(), 9990);
}

TEST_F(ViewerModesTest, TheFilmstripsRememberedTabComesBackOnceOnly) {
    TFolderViewForm* first = Open(MakeFolder(QStringLiteral("A"), {QStringLiteral("a.png")}));
    TFolderViewForm* second = Open(MakeFolder(QStringLiteral("B"), {QStringLiteral("b.png")}));
    ASSERT_EQ(Form().CurrentFolder(), second);
    Item("RegThumbsVisible")->trigger(); // hidden: B remembered
    Item("RegThumbsVisible")->trigger(); // shown: B again
    // B, remembered when the filmstrip was hidden, was restored when it came back. A full-screen
    // round trip after the user picks A must keep A, so the remembered tab is used once only.
    Form().ThumbPageControl()->setCurrentWidget(first);
    ASSERT_EQ(Form().CurrentFolder(), first);
    Form().SetFullScreen(true, false);
    Form().SetFullScreen(false, false);
    EXPECT_EQ(Form().CurrentFolder(), first);
}

TEST_F(ViewerModesTest, KeysTypedIntoTheZoomBoxStayThere) {
    TFolderViewForm* view = OpenImages({QStringLiteral("a.png"), QStringLiteral("b.png")});
    QComboBox* box = Form().CmbZoomPercent();
    // The window is made active so that the focus set next becomes the application's focus widget.
    QApplication::setActiveWindow(&Form());
    box->setFocus();
    // Keys go where the application delivers them: to the control with the focus, which for an
    // editable combo box is the box itself (it hands them to its line).
    QWidget* focus = QApplication::focusWidget();
    ASSERT_TRUE(focus == box || focus == box->lineEdit());
    // Keys that are commands on the key-grab field: select all, delete, copy, cut, S for the show,
    // Right and Space to step, and Shift+F5.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{Qt::Key_A, Qt::ControlModifier}, {Qt::Key_Delete, Qt::NoModifier},
                {Qt::Key_C, Qt::ControlModifier}, {Qt::Key_X, Qt::ControlModifier},
                {Qt::Key_S, Qt::NoModifier},      {Qt::Key_Right, Qt::NoModifier},
                {Qt::Key_Space, Qt::NoModifier},  {Qt::Key_F5, Qt::ShiftModifier}};
    for (const auto& typed : keys)
        QTest::keyClick(focus, typed.key, typed.modifiers);
    QCoreApplication::processEvents();
    // None of the keys acted. There is no show, a.png is still shown, one file is selected, the
    // file clipboard is empty and both files remain on disk.
    EXPECT_FALSE(Form().SlideShowActive());
    EXPECT_EQ(Shown(), QStringLiteral("a.png"));
    EXPECT_EQ(view->Model().SelectionCount(), 1);
    EXPECT_TRUE(Form().FileClipboard().Paths().isEmpty());
    for (const char* name : {"a.png", "b.png"})
        EXPECT_TRUE(QFileInfo::exists(JoinPath(view->FolderPath(), QString::fromLatin1(name))))
            << name;
    // Back on the key-grab field the same keys are commands again.
    Key(Qt::Key_A, Qt::ControlModifier);
    // The same Ctrl+A, sent through Key, now selects both files.
    EXPECT_EQ(view->Model().SelectionCount(), 2);
}

TEST_F(ViewerModesTest, HintsGoToTheFirstStatusPanelAndLeaveTheImageText) {
    OpenImages({QStringLiteral("a.png")});
    auto* button = Form().findChild<QToolButton*>(QStringLiteral("SBtnNext"));
    // A status-tip event sent to SBtnNext carries the button's own tip, as hovering over it would.
    QStatusTipEvent tip(button->statusTip());
    QApplication::sendEvent(button, &tip);
    QStringList texts;
    for (const QLabel* label : Form().statusBar()->findChildren<QLabel*>())
        texts << label->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("View Next Image. [N]")));
    // The hint lands in one label while the image's text stays in another.
    EXPECT_TRUE(texts.contains(QStringLiteral("a.png (8x6)")));
}

TEST_F(ViewerModesTest, TheSlideShowQuestionAnsweredCancelStartsNothing) {
    // With the question on, answer 2 cancels, so neither the show nor full screen starts.
    WriteRegString("ShowSlideShowPrompt", QStringLiteral("True"));
    OpenImages({QStringLiteral("a.png")});
    AnswerNextModal(2);
    Form().StartSlideShow();
    EXPECT_FALSE(Form().SlideShowActive());
    EXPECT_FALSE(Form().FullScreen());
}

TEST_F(ViewerModesTest, NoShowStartsWithoutAFolder) {
    // No folder is open, so StartSlideShow starts nothing.
    Form().StartSlideShow();
    EXPECT_FALSE(Form().SlideShowActive());
}

// --- the plain state classes ---

TEST(ControlVisibilityTest, DefaultsAndWhatShowsInEachMode) {
    // With both flags false, each control follows its windowed default, all true here. The first
    // flag alone gives the full-screen value, where only the filmstrip shows. Both flags together
    // show nothing, and the second flag alone gives the windowed value again.
    TControlVisibility visibility;
    const struct {
        ViewControl control;
        bool windowed, full;
    } defaults[] = {{ViewControl::MainMenu, true, false},
                    {ViewControl::Filmstrip, true, true},
                    {ViewControl::ToolBar, true, false},
                    {ViewControl::StatusBar, true, false},
                    {ViewControl::AdvancedViews, true, false}};
    for (const auto& d : defaults) {
        EXPECT_EQ(visibility.Shown(d.control, false, false), d.windowed) << int(d.control);
        EXPECT_EQ(visibility.Shown(d.control, true, false), d.full) << int(d.control);
        EXPECT_FALSE(visibility.Shown(d.control, true, true)) << int(d.control);
        EXPECT_EQ(visibility.Shown(d.control, false, true), d.windowed) << int(d.control);
    }
    // Floating views always show in a window.
    visibility.SetWindowed(ViewControl::AdvancedViews, false);
    EXPECT_TRUE(visibility.Windowed(ViewControl::AdvancedViews));
}

TEST(ControlVisibilityTest, AClickOnTheOtherModesChoiceOnlyFlipsIt) {
    TControlVisibility visibility;
    // A click on the full-screen choice while in a window returns false and only turns the stored
    // filmstrip choice from true to false. The windowed click returns true, and Windowed still
    // reads true afterwards.
    EXPECT_FALSE(visibility.ClickTakesEffect(ViewControl::Filmstrip, true, false));
    EXPECT_FALSE(visibility.Full(ViewControl::Filmstrip));
    EXPECT_TRUE(visibility.ClickTakesEffect(ViewControl::Filmstrip, false, false));
    EXPECT_TRUE(visibility.Windowed(ViewControl::Filmstrip));
}

TEST(SlideShowStateTest, PointerComesBackAfterMovingMoreThanFivePixels) {
    TSlideShowState state;
    // The checks fit a rule of more than 5 pixels on either axis: moves of up to 5 on each axis
    // stay near, while 6 on one axis counts as far.
    EXPECT_FALSE(state.PointerMovedFar(QPoint(5, 5)));
    EXPECT_TRUE(state.PointerMovedFar(QPoint(6, 0)));
    EXPECT_FALSE(state.PointerMovedFar(QPoint(1, 5)));
    EXPECT_TRUE(state.PointerMovedFar(QPoint(6, 11)));
}

TEST(SlideShowStateTest, StatesAndTheirTexts) {
    TSlideShowState state;
    // CanStart needs the first flag set, at least one file and the third flag clear. Three files
    // without the first flag, zero files, or the third flag set each refuse.
    EXPECT_FALSE(TSlideShowState::CanStart(false, 3, false));
    EXPECT_FALSE(TSlideShowState::CanStart(true, 0, false));
    EXPECT_FALSE(TSlideShowState::CanStart(true, 3, true));
    EXPECT_TRUE(TSlideShowState::CanStart(true, 1, false));
    // Pausing before any start leaves the state inactive.
    state.TogglePause();
    EXPECT_FALSE(state.Active());
    // Start(true) runs the timer, and the caption then offers Stop. A pause keeps the show active
    // with the timer stopped.
    state.Start(true);
    EXPECT_TRUE(state.TimerRunning());
    EXPECT_EQ(state.SlideShowCaption(), QStringLiteral("&Stop Slide Show [S]"));
    state.TogglePause();
    EXPECT_TRUE(state.Active());
    EXPECT_FALSE(state.TimerRunning());
    // The hint holds two texts split by '|', a short form and a long form.
    EXPECT_EQ(state.WindowHint(),
              QStringLiteral("Slide Show Paused|Slide Show Paused (Press [P] to Continue)"));
    state.Stop();
    EXPECT_EQ(state.SlideShowCaption(), QStringLiteral("&Start Slide Show [S]"));
    // After Stop the caption offers Start again, and FullScreenBefore reports true, matching the
    // true given to Start.
    EXPECT_TRUE(state.FullScreenBefore());
}

} // namespace
