// SPDX-License-Identifier: MIT
// The main window's open folders: tabs, the current folder, closing, the tab area's height, the
// "Windows" menu and the command line.
#include "MainWindowFixture.h"

#include <QScreen>

#include "folderview/Filmstrip.h"
#include "imaging/GenUtilUnit.h"
#include "imaging/ImageFormats.h"

#include <QAction>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>

namespace {

using MainFoldersTest = MainWindowFixture;

// The window title is this prefix followed by the full path of the image shown.
const QString Title = QStringLiteral("Orvo Image Browser - ");

TEST_F(MainFoldersTest, FoldersOpenAsTabsAndTheCurrentFolderFollowsTheActiveTab) {
    const QString a =
        MakeFolder(QStringLiteral("Alpha"), {QStringLiteral("a1.png"), QStringLiteral("a2.png")});
    const QString b = MakeFolder(QStringLiteral("Beta"), {QStringLiteral("b1.png")});
    TFolderViewForm* viewA = Open(a);
    // A trailing slash still opens the folder under its own name as the tab's caption.
    TFolderViewForm* viewB = Open(b + QLatin1Char('/'));
    QTabWidget* tabs = Form().ThumbPageControl();
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Alpha"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Beta"));
    // OpenFolders follows the tab order; the folder opened last becomes current and shows its
    // first file.
    EXPECT_EQ(Form().OpenFolders(), (QList<TFolderViewForm*>{viewA, viewB}));
    EXPECT_EQ(Form().CurrentFolder(), viewB);
    EXPECT_EQ(tabs->currentWidget(), viewB);
    EXPECT_EQ(Form().CurrentImagePath(), JoinPath(b, QStringLiteral("b1.png")));
    EXPECT_EQ(Form().windowTitle(), Title + JoinPath(b, QStringLiteral("b1.png")));

    // The user clicks the first tab: its folder becomes current and its selection is shown.
    QTabBar* bar = tabs->tabBar();
    // A real click on the middle of the first tab, so the tab widget's own change signal drives
    // the switch.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
    EXPECT_EQ(Form().CurrentFolder(), viewA);
    EXPECT_EQ(Form().CurrentImagePath(), JoinPath(a, QStringLiteral("a1.png")));
    EXPECT_EQ(Form().windowTitle(), Title + JoinPath(a, QStringLiteral("a1.png")));
}

TEST_F(MainFoldersTest, OpeningAnImageShowsItInTheTabOfItsFolder) {
    const QString a =
        MakeFolder(QStringLiteral("A"), {QStringLiteral("x.png"), QStringLiteral("y.png")});
    const QString b = MakeFolder(QStringLiteral("B"), {QStringLiteral("z.png")});
    TFolderViewForm* viewA = Open(a);
    Open(b);
    // The image's folder is already open as the first tab, so no tab is added; that tab is made
    // current and only the image is selected.
    Form().OpenImagePath(JoinPath(a, QStringLiteral("y.png")), false);
    EXPECT_EQ(Form().ThumbPageControl()->count(), 2);
    EXPECT_EQ(Form().ThumbPageControl()->currentWidget(), viewA);
    EXPECT_EQ(viewA->Model().SelectedFiles(), QStringList{QStringLiteral("y.png")});
    EXPECT_EQ(Form().CurrentFolder(), viewA);
    EXPECT_EQ(Form().CurrentImageName(), QStringLiteral("y.png"));

    // A folder not yet open opens as a new tab with the image selected; nothing happens for a
    // file that does not exist or for a folder.
    const QString c =
        MakeFolder(QStringLiteral("C"), {QStringLiteral("p.png"), QStringLiteral("q.png")});
    // A missing file and a bare folder path both leave the tab count at two.
    Form().OpenImagePath(JoinPath(c, QStringLiteral("missing.png")), false);
    Form().OpenImagePath(c, false);
    EXPECT_EQ(Form().ThumbPageControl()->count(), 2);
    Form().OpenImagePath(JoinPath(c, QStringLiteral("q.png")), false);
    ASSERT_EQ(Form().ThumbPageControl()->count(), 3);
    EXPECT_EQ(Form().CurrentFolder()->FolderPath(), c);
    EXPECT_EQ(Form().CurrentImageName(), QStringLiteral("q.png"));
}

TEST_F(MainFoldersTest, ClosingFoldersRemovesTheirTabsAndDestroysTheViews) {
    const QString a = MakeFolder(QStringLiteral("A"), {QStringLiteral("x.png")});
    TFolderViewForm* first = Open(a);
    // QPointer turns null once the view is destroyed; the tabs of the same folder are still two.
    QPointer<TFolderViewForm> second = Open(a); // the same folder twice: two tabs
    ASSERT_EQ(Form().ThumbPageControl()->count(), 2);
    EXPECT_EQ(Captions(Form().WindowsMenu()), (QStringList{a, a}));

    // The close command, looked up by object name, closes the current tab, here the second; the
    // view goes away later, hence the wait.
    Form().findChild<QAction*>(QStringLiteral("CloseCurrentFolder1"))->trigger();
    ASSERT_TRUE(WaitFor([&] { return second.isNull(); }));
    EXPECT_EQ(Form().ThumbPageControl()->count(), 1);
    EXPECT_EQ(Form().OpenFolders(), QList<TFolderViewForm*>{first});
    EXPECT_EQ(Form().CurrentFolder(), first);
    EXPECT_EQ(Captions(Form().WindowsMenu()), QStringList{a});

    QPointer<TFolderViewForm> last = first;
    Form().CloseCurrentFolder();
    ASSERT_TRUE(WaitFor([&] { return last.isNull(); }));
    EXPECT_EQ(Form().ThumbPageControl()->count(), 0);
    EXPECT_EQ(Form().CurrentFolder(), nullptr);
    EXPECT_TRUE(Form().CurrentImagePath().isEmpty());
    // Without any folder the title is fixed text and the tab area shrinks to its scaled minimum.
    EXPECT_EQ(Form().windowTitle(), QStringLiteral("Orvo Image Browser by Tamblin"));
    EXPECT_EQ(Form().ThumbPageControl()->height(), ScaleForDpi(10));
    // The Windows menu keeps one placeholder item, disabled, when no folder is open.
    EXPECT_EQ(Captions(Form().WindowsMenu()), QStringList{QStringLiteral("[Empty]")});
    EXPECT_FALSE(Form().WindowsMenu()->actions().first()->isEnabled());
    EXPECT_FALSE(Form().findChild<QAction*>(QStringLiteral("CloseCurrentFolder1"))->isEnabled());
}

TEST_F(MainFoldersTest, ClosingTheActiveTabHandsOverToTheFollowingTabAndAfterTheLastToTheFirst) {
    QList<TFolderViewForm*> views;
    for (const char* name : {"A", "B", "C", "D"})
        views << Open(MakeFolder(QString::fromLatin1(name), {QStringLiteral("x.png")}));
    QTabWidget* tabs = Form().ThumbPageControl();
    QTabBar* bar = tabs->tabBar();
    // Trace: tabs A B C D. Closing tab 1 (B) makes C current, views[2]; the tabs become A C D, so
    // tab 2 is now D, the last tab, and closing it makes A current, views[0].
    const struct {
        int closedTab;
        int currentAfter;         // index into `views`
    } steps[] = {{1, 2}, {2, 0}}; // "B" hands over to "C"; "D", now the last tab, to "A"
    for (const auto& step : steps) {
        SCOPED_TRACE(step.closedTab);
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(step.closedTab).center());
        QPointer<TFolderViewForm> closed = Form().CurrentFolder();
        ASSERT_EQ(closed.data(), tabs->widget(step.closedTab));
        Form().CloseCurrentFolder();
        ASSERT_TRUE(WaitFor([&] { return closed.isNull(); }));
        TFolderViewForm* expected = views.at(step.currentAfter);
        EXPECT_EQ(tabs->currentWidget(), expected);
        EXPECT_EQ(Form().CurrentFolder(), expected);
        EXPECT_EQ(Form().CurrentImagePath(),
                  JoinPath(expected->FolderPath(), QStringLiteral("x.png")));
    }
}

TEST_F(MainFoldersTest, TheTabAreaFitsTheFilmstripAndHidesTheHeaderForASingleFolder) {
    const QString a = MakeFolder(QStringLiteral("A"), {QStringLiteral("x.png")});
    const QString b = MakeFolder(QStringLiteral("B"), {QStringLiteral("y.png")});
    // The client border is counted once on each side of the tab area.
    const int border = 2 * TMainForm::ClientBorderWidth;
    for (const bool hide : {false, true}) {
        SCOPED_TRACE(hide ? "hidden header" : "header shown");
        // Dropping the window lets Form() build a new one that reads the HideFolderTab setting
        // just written.
        form.reset();
        WriteRegString(RegNames::HideFolderTab, BoolToRegText(hide));
        Form();
        QTabWidget* tabs = Form().ThumbPageControl();
        EXPECT_EQ(tabs->height(), ScaleForDpi(10));
        Open(a);
        // With a header the area is tab height + filmstrip panel + both borders + 1; with the
        // header hidden for a single folder it is panel + both borders + 2, and with it shown it
        // stays at withTabs.
        const int withTabs = Form().TabHeight() + TFilmstrip::PanelHeight + border + 1;
        const int single = hide ? TFilmstrip::PanelHeight + border + 2 : withTabs;
        EXPECT_EQ(tabs->height(), single);
        // The header's visibility can change only after events are processed, so it is waited for.
        EXPECT_TRUE(WaitFor([&] { return tabs->tabBar()->isHidden() == hide; }));
        QPointer<TFolderViewForm> second = Open(b);
        EXPECT_EQ(tabs->height(), withTabs);
        EXPECT_TRUE(WaitFor([&] { return tabs->tabBar()->isVisible(); }));
        // With one folder left the height and header go back to the single-folder state.
        second->CloseFolder();
        ASSERT_TRUE(WaitFor([&] { return second.isNull(); }));
        EXPECT_EQ(tabs->height(), single);
        EXPECT_TRUE(WaitFor([&] { return tabs->tabBar()->isHidden() == hide; }));
    }
}

TEST_F(MainFoldersTest, TheWindowsMenuListsTheOpenFoldersAndActivatesThem) {
    const QString a = MakeFolder(QStringLiteral("A"), {QStringLiteral("x.png")});
    // A caption holding an ampersand: the tab shows it doubled so that Qt draws it as a literal
    // character instead of a shortcut marker.
    const QString b = MakeFolder(QStringLiteral("Tom & Jerry"), {QStringLiteral("y.png")});
    EXPECT_EQ(Captions(Form().WindowsMenu()), QStringList{QStringLiteral("[Empty]")});
    TFolderViewForm* viewA = Open(a);
    Open(b);
    EXPECT_EQ(Captions(Form().WindowsMenu()), (QStringList{a, b}));
    EXPECT_EQ(Form().ThumbPageControl()->tabText(1), QStringLiteral("Tom && Jerry"));
    // Triggering the first item brings folder A's tab forward and makes it current.
    Form().WindowsMenu()->actions().first()->trigger();
    EXPECT_EQ(Form().ThumbPageControl()->currentWidget(), viewA);
    EXPECT_EQ(Form().CurrentFolder(), viewA);
}

TEST_F(MainFoldersTest, TheCommandLineOpensTheLastFolderOrImageFolderNamed) {
    const QString a = MakeFolder(QStringLiteral("A"), {QStringLiteral("x.png")});
    const QString b =
        MakeFolder(QStringLiteral("B"), {QStringLiteral("y.png"), QStringLiteral("z.png")});
    // The arguments act as a command line: only the last one counts, so {A, B/z.png} opens B alone
    // with z.png selected, while the reversed order opens A alone.
    Form({a, JoinPath(b, QStringLiteral("z.png"))});
    ASSERT_EQ(Form().OpenFolders().size(), 1);
    EXPECT_EQ(Form().CurrentFolder()->FolderPath(), b);
    EXPECT_EQ(Form().CurrentImageName(), QStringLiteral("z.png"));
    form.reset();
    Form({JoinPath(b, QStringLiteral("z.png")), a});
    ASSERT_EQ(Form().OpenFolders().size(), 1);
    EXPECT_EQ(Form().CurrentFolder()->FolderPath(), a);
    form.reset();
    // A missing image as the last argument opens no folder at all.
    Form({JoinPath(a, QStringLiteral("missing.png"))});
    EXPECT_TRUE(Form().OpenFolders().isEmpty());
}

// The items are found by object name; those that need no image stay enabled.
TEST_F(MainFoldersTest, ImageCommandsArePresentAndDisabledWithoutAnImage) {
    for (const char* name : {"OpenImage1", "Exit1", "About1"}) {
        auto* item = Form().findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(item, nullptr) << name;
        EXPECT_TRUE(item->isEnabled()) << name;
    }
    for (const char* name :
         {"SaveCtrlS1", "SaveAs1", "Rename1", "SetasDesktopWallpaper1", "CopyToClipboard1",
          "FileProperties1", "PrintCtrlP1", "ReloadImageF51", "PreviousImage1", "NextImage1"}) {
        auto* item = Form().findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(item, nullptr) << name;
        EXPECT_FALSE(item->isEnabled()) << name;
    }
    // Zoom, Rotate and Flip are submenus, disabled through the action that opens them.
    for (const char* name : {"Zoom1", "Rotate1", "Flip1"}) {
        auto* menu = Form().findChild<QMenu*>(QString::fromLatin1(name));
        ASSERT_NE(menu, nullptr) << name;
        EXPECT_FALSE(menu->menuAction()->isEnabled()) << name;
    }
}

TEST_F(MainFoldersTest, ClosingTheWindowClosesEveryFolderAndKeepsThePlacement) {
    const QString a = MakeFolder(QStringLiteral("A"), {QStringLiteral("x.png")});
    QPointer<TFolderViewForm> docked = Open(a);
    QPointer<TFolderViewForm> floating = Open(a);
    // A floating folder window is closed with the main window just like a docked one.
    floating->FloatView();
    Form().setGeometry(40, 50, 700, 500);
    Form().close();
    EXPECT_TRUE(Form().ShuttingDown());
    ASSERT_TRUE(WaitFor([&] { return docked.isNull() && floating.isNull(); }));
    // Stored as left,top,right,bottom with right = left + width: 40,50 at 700x500 gives 740,550.
    EXPECT_EQ(ReadRegSubString(QStringLiteral("WinState\\MainForm"), QStringLiteral("NormalPos")),
              QStringLiteral("40,50,740,550"));
    form.reset();
    // A new window reads the stored placement back and takes the same geometry.
    EXPECT_EQ(Form().geometry(), QRect(40, 50, 700, 500));
}

// Stores `placement` as a former run left the main window, as left,top,right,bottom.
void StorePlacement(const QRect& placement) {
    // Right and bottom are left + width and top + height, matching the stored form of the closing
    // test, not QRect::right(), which is one less.
    WriteRegSubString(QStringLiteral("WinState\\MainForm"), QStringLiteral("NormalPos"),
                      QStringLiteral("%1,%2,%3,%4")
                          .arg(placement.left())
                          .arg(placement.top())
                          .arg(placement.left() + placement.width())
                          .arg(placement.top() + placement.height()));
}

TEST_F(MainFoldersTest, RestoredPlacementIsBroughtOntoTheScreen) {
    const QRect available = QApplication::primaryScreen()->availableGeometry();
    // Stored by a run on a screen twice as large: it reaches this screen but does not fit.
    const QRect stored(available.left() + available.width() / 2,
                       available.top() + available.height() / 2, available.width() * 2 - 100,
                       available.height() * 2 - 200);
    StorePlacement(stored);
    EXPECT_TRUE(available.contains(Form().geometry()))
        << Form().geometry().x() << "," << Form().geometry().y() << " " << Form().geometry().width()
        << "x" << Form().geometry().height();
}

// A placement whose inside fits but whose title bar would stand above the screen's top edge
// (stored by a run at a larger scale factor) is moved down so that the title bar shows.
TEST_F(MainFoldersTest, ARestoredWindowKeepsItsTitleBarOnTheScreen) {
    const QRect available = QApplication::primaryScreen()->availableGeometry();
    // Two pixels below the top edge fit the inside, but the title bar above it would stand off the
    // screen; 24 pixels below the top are required, while left and size must stay as stored.
    const QRect stored(available.left() + 50, available.top() + 2, 400, 300);
    StorePlacement(stored);
    EXPECT_EQ(Form().geometry().left(), stored.left());
    EXPECT_GE(Form().geometry().top(), available.top() + 24);
    EXPECT_EQ(Form().geometry().size(), stored.size());
}

} // namespace
