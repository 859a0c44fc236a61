// SPDX-License-Identifier: MIT
// The folder view window: floating and docking, the advanced list's sorting, selection and
// in-place rename, closing with and without the prompt, and the folder-deleted question.
#include "../viewer/MainWindowFixture.h"

#include "dialogs/Dialogs.h"
#include "dialogs/HelpDlgUnit.h"
#include "folderview/FileClipboard.h"
#include "folderview/Filmstrip.h"
#include "imaging/GenUtilWidgets.h"
#include "imaging/ImageFormats.h"

#include <QAction>
#include <QHeaderView>
#include <QIcon>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTreeView>

namespace {

// Adds to MainWindowFixture a sample folder and the folder view opened on it, which the tests
// drive together with the main form.
class FolderViewFormTest : public MainWindowFixture {
protected:
    QString folder;
    TFolderViewForm* view = nullptr;

    // Makes a folder named Pics with three PNG files and opens it; a failed open ends only this
    // helper, leaving view null.
    void OpenSample() {
        folder =
            MakeFolder(QStringLiteral("Pics"),
                       {QStringLiteral("a.png"), QStringLiteral("b.png"), QStringLiteral("c.png")});
        view = Open(folder);
        ASSERT_NE(view, nullptr);
    }
    // The advanced list's current row order, which column sorting changes.
    QStringList ListOrder() const { return view->Model().ListOrder(); }
    // Clicks a row of the details list, with modifiers.
    void ClickRow(int row, Qt::KeyboardModifiers modifiers = {}) {
        QTreeView* list = view->DetailsView();
        // The click lands on the centre of the row's first cell in viewport coordinates, so the
        // view's own selection handling runs as for a user.
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, rect.center());
    }
};

// The two-file selection made here must survive a float and a dock; the tab caption is the
// folder's name.
TEST_F(FolderViewFormTest, FloatingAndDockingKeepTheSelectionAndSwitchTheCaption) {
    OpenSample();
    view->Model().SelectOnly(QStringLiteral("b.png"));
    view->Model().AddToSelection(QStringLiteral("c.png"));
    EXPECT_EQ(Form().ThumbPageControl()->tabText(0), QStringLiteral("Pics"));

    // Floating takes the view out of the tab control into its own window, titled with the full
    // path and sized to the undocked defaults.
    view->FloatView();
    EXPECT_TRUE(view->IsFloating());
    EXPECT_TRUE(view->isWindow());
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(view->windowTitle(), folder);
    EXPECT_EQ(view->size(), QSize(TFolderViewForm::UndockedWidth, TFolderViewForm::UndockedHeight));
    EXPECT_EQ(Form().ThumbPageControl()->count(), 0);
    // A floating view shows its own image view and status bar, while the filmstrip and its
    // Advanced Folder View item are hidden.
    EXPECT_TRUE(view->ImageView()->isVisible());
    EXPECT_TRUE(view->StatusBar1()->isVisible());
    EXPECT_FALSE(view->Filmstrip().isVisible());
    EXPECT_FALSE(view->Filmstrip().MenuItems().AdvancedFolderView1->isVisible());
    EXPECT_EQ(view->Model().SelectedFiles(),
              (QStringList{QStringLiteral("b.png"), QStringLiteral("c.png")}));
    // The list shows the model's selection.
    const QModelIndexList rows = view->DetailsView()->selectionModel()->selectedRows();
    // Both selected files are selected in the details list too.
    EXPECT_EQ(rows.size(), 2);
    // The floating view stays one of the form's open folders and stays current.
    EXPECT_EQ(Form().OpenFolders(), QList<TFolderViewForm*>{view});
    EXPECT_EQ(Form().CurrentFolder(), view);

    // Docking through the Dock1 action puts the view back as the only tab, with the filmstrip
    // shown and the image view hidden.
    view->findChild<QAction*>(QStringLiteral("Dock1"))->trigger();
    EXPECT_FALSE(view->IsFloating());
    EXPECT_FALSE(view->isWindow());
    ASSERT_EQ(Form().ThumbPageControl()->count(), 1);
    EXPECT_EQ(Form().ThumbPageControl()->widget(0), view);
    EXPECT_EQ(Form().ThumbPageControl()->tabText(0), QStringLiteral("Pics"));
    EXPECT_TRUE(view->Filmstrip().isVisible());
    EXPECT_FALSE(view->ImageView()->isVisible());
    EXPECT_TRUE(view->Filmstrip().MenuItems().AdvancedFolderView1->isVisible());
    EXPECT_EQ(view->Model().SelectedFiles(),
              (QStringList{QStringLiteral("b.png"), QStringLiteral("c.png")}));

    // A second float comes back at the size the window had.
    view->FloatView();
    view->resize(420, 300);
    view->DockView();
    view->FloatView();
    EXPECT_EQ(view->size(), QSize(420, 300));
}

TEST_F(FolderViewFormTest, ClickingAColumnSortsAndClickingItAgainReverses) {
    // Mixed-case names show whether the name sort ignores case when ordering letters.
    folder = MakeFolder(QStringLiteral("Pics"), {QStringLiteral("b.png"), QStringLiteral("C.png"),
                                                 QStringLiteral("a.png")});
    // Sizes: a large file, a middle one and the smallest.
    for (const auto& [name, bytes] :
         {std::pair{"a.png", 3000}, std::pair{"b.png", 1000}, std::pair{"C.png", 2000}}) {
        // Appended zero bytes set the sizes apart in 1000-byte steps: a.png largest, C.png middle,
        // b.png smallest.
        QFile file(JoinPath(folder, QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write(QByteArray(bytes, '\0'));
    }
    view = Open(folder);
    // Sorting is done on the floating view's details list.
    view->FloatView();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    QHeaderView* header = view->DetailsView()->header();
    // A click on a column header (the header's own click signal).
    const auto click = [&](int column) { emit header->sectionClicked(column); };
    // A column clicked for the first time sorts ascending, the same column clicked again sorts
    // descending, and case is ignored in the name order.
    const struct {
        int column;
        bool ascending;
        QStringList order;
    } steps[] = {
        {FolderListModel::SizeColumn,
         true,
         {QStringLiteral("b.png"), QStringLiteral("C.png"), QStringLiteral("a.png")}},
        {FolderListModel::SizeColumn,
         false,
         {QStringLiteral("a.png"), QStringLiteral("C.png"), QStringLiteral("b.png")}},
        {FolderListModel::NameColumn,
         true,
         {QStringLiteral("a.png"), QStringLiteral("b.png"), QStringLiteral("C.png")}},
        {FolderListModel::NameColumn,
         false,
         {QStringLiteral("C.png"), QStringLiteral("b.png"), QStringLiteral("a.png")}},
    };
    for (const auto& step : steps) {
        click(step.column);
        EXPECT_EQ(view->SortColumn(), step.column);
        EXPECT_EQ(view->SortAscending(), step.ascending);
        EXPECT_EQ(ListOrder(), step.order) << step.column << step.ascending;
    }
    // The filmstrip order is not touched; navigation follows the list while floating.
    view->Model().SelectOnly(QStringLiteral("C.png"));
    view->Model().SelectNext();
    EXPECT_EQ(view->Model().FirstSelected(), QStringLiteral("b.png"));
}

TEST_F(FolderViewFormTest, TheDetailsListShowsItsColumnHeadersAndAClickOnOneSorts) {
    // A long name with spaces, a comma and digits checks that columns widen to fit their text.
    const QString longName = QStringLiteral("a picture with a rather long name, 2024-06-01.png");
    folder = MakeFolder(QStringLiteral("Pics"), {QStringLiteral("b.png"), longName});
    // b.png gets 4000 extra bytes, so it is the larger file.
    QFile bigger(JoinPath(folder, QStringLiteral("b.png")));
    ASSERT_TRUE(bigger.open(QIODevice::Append));
    bigger.write(QByteArray(4000, '\0'));
    bigger.close();
    view = Open(folder);
    view->FloatView();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    QTreeView* list = view->DetailsView();
    QHeaderView* header = list->header();
    ASSERT_TRUE(header->isVisible());
    // The header must be taller than one line of its font, so captions are not clipped.
    EXPECT_GT(header->height(), header->fontMetrics().height());
    const QStringList captions{QStringLiteral("Name"), QStringLiteral("Size"),
                               QStringLiteral("Type"), QStringLiteral("Modified"),
                               QStringLiteral("Approx. Dimensions")};
    for (int column = 0; column < captions.size(); ++column) {
        EXPECT_EQ(list->model()->headerData(column, Qt::Horizontal).toString(), captions[column]);
        // Wide enough for the caption and for every text shown in the column.
        EXPECT_GE(list->columnWidth(column), header->sectionSizeHint(column)) << column;
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            const QString text = list->model()->index(row, column).data().toString();
            const int icon = column == FolderListModel::NameColumn
                                 ? list->style()->pixelMetric(QStyle::PM_SmallIconSize)
                                 : 0;
            EXPECT_GE(list->columnWidth(column), list->fontMetrics().horizontalAdvance(text) + icon)
                << text.toStdString();
        }
        EXPECT_GE(list->columnWidth(column), FolderListModel::ColumnWidth(column)) << column;
    }
    // A click on the "Size" caption sorts by size, a second click reverses.
    const auto clickCaption = [&](int column) {
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    };
    clickCaption(FolderListModel::SizeColumn);
    // Ascending by size puts the smaller long-named file before b.png.
    EXPECT_EQ(ListOrder(), (QStringList{longName, QStringLiteral("b.png")}));
    EXPECT_TRUE(view->SortAscending());
    clickCaption(FolderListModel::SizeColumn);
    EXPECT_EQ(ListOrder(), (QStringList{QStringLiteral("b.png"), longName}));
    EXPECT_FALSE(view->SortAscending());
}

TEST_F(FolderViewFormTest, EveryRowHasItsTypesIconAndTheIconStylesShowWholeNames) {
    // Sorted first, so it is the shown image: a real PNG.
    const QString longName = QStringLiteral("a picture with a rather long name, 2024-06-01.png");
    folder = MakeFolder(QStringLiteral("Pics"),
                        {QStringLiteral("a.png"), QStringLiteral("b.jpg"), QStringLiteral("c.gif"),
                         QStringLiteral("d.bmp"), longName});
    view = Open(folder);
    view->FloatView();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    const QAbstractItemModel* rows = view->DetailsView()->model();
    // Every row carries a non-null decoration icon, whatever its image type.
    for (int row = 0; row < rows->rowCount(); ++row)
        EXPECT_FALSE(rows->index(row, 0).data(Qt::DecorationRole).value<QIcon>().isNull())
            << rows->index(row, 0).data().toString().toStdString();
    // The long name's row in the list model, used to find its item in the icon views.
    const int longRow = view->Model().ListModel().RowOf(longName);
    ASSERT_GE(longRow, 0);
    using Style = TFolderViewForm::ListStyle;
    // In both the list and small-icon styles, the long name's item must be as wide as the whole
    // name.
    for (Style style : {Style::List, Style::SmallIcon}) {
        view->SetListStyle(style);
        QListView* icons = view->IconsView();
        // Laying out the items first makes visualRect reflect the newly set style.
        icons->doItemsLayout();
        const QRect rect = icons->visualRect(icons->model()->index(longRow, 0));
        EXPECT_GE(rect.width(), icons->fontMetrics().horizontalAdvance(longName)) << int(style);
    }
}

TEST_F(FolderViewFormTest, FloatingAgainScrollsTheSelectedRowIntoView) {
    QStringList names;
    // Two-digit padding makes name order equal number order, f00 to f59.
    for (int i = 0; i < 60; ++i)
        names << QStringLiteral("f%1.png").arg(i, 2, 10, QLatin1Char('0'));
    folder = MakeFolder(QStringLiteral("Many"), names);
    view = Open(folder);
    view->FloatView();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    // Name descending puts the first file at the bottom of the list.
    emit view->DetailsView()->header()->sectionClicked(FolderListModel::NameColumn);
    ASSERT_EQ(ListOrder().last(), QStringLiteral("f00.png"));
    view->Model().SelectOnly(QStringLiteral("f00.png"));
    // After docking, scrolling to the top and floating again, f00.png's row is out of view unless
    // floating scrolls to the selection.
    view->DockView();
    view->DetailsView()->scrollToTop();
    view->FloatView();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    QTreeView* list = view->DetailsView();
    // Row 59, the last of 60, holds f00.png in descending order, and its centre must lie inside
    // the viewport.
    const QRect row = list->visualRect(list->model()->index(names.size() - 1, 0));
    EXPECT_TRUE(list->viewport()->rect().contains(row.center()));
}

TEST_F(FolderViewFormTest, TheListSelectionFeedsTheFolderSelection) {
    OpenSample();
    view->FloatView();
    // A plain click replaces the selection and makes the clicked file the form's current image.
    ClickRow(1);
    EXPECT_EQ(view->Model().SelectedFiles(), QStringList{QStringLiteral("b.png")});
    EXPECT_EQ(Form().CurrentImageName(), QStringLiteral("b.png"));
    ClickRow(2, Qt::ControlModifier);
    EXPECT_EQ(view->Model().SelectedFiles(),
              (QStringList{QStringLiteral("b.png"), QStringLiteral("c.png")}));
    // Ctrl+click toggles: b.png leaves the selection, and the current image moves to c.png, the
    // file still selected.
    ClickRow(1, Qt::ControlModifier);
    EXPECT_EQ(view->Model().SelectedFiles(), QStringList{QStringLiteral("c.png")});
    EXPECT_EQ(Form().CurrentImageName(), QStringLiteral("c.png"));
    // Ctrl+A selects everything through the window's keys.
    QTest::keyClick(view->DetailsView(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(view->Model().SelectionCount(), 3);
}

TEST_F(FolderViewFormTest, RenamingInPlaceKeepsTheExtension) {
    OpenSample();
    view->FloatView();
    // Changing only the extension's letter case is allowed, and the renamed file keeps a.png's
    // place at the top.
    view->RenameInPlace(QStringLiteral("a.png"), QStringLiteral("renamed.PNG"));
    EXPECT_TRUE(QFile::exists(JoinPath(folder, QStringLiteral("renamed.PNG"))));
    EXPECT_EQ(ListOrder().first(), QStringLiteral("renamed.PNG"));

    QString title;
    // The error box that follows is answered ahead of time, and its title is recorded.
    AnswerNextModal(1, &title);
    // Changing png to jpg is refused with an error, leaving the file and its row as they were.
    view->RenameInPlace(QStringLiteral("b.png"), QStringLiteral("b.jpg"));
    EXPECT_EQ(title, QStringLiteral("Error"));
    EXPECT_EQ(HelpDlg().DetailText(),
              QStringLiteral("The file extension must match previous file extension."));
    EXPECT_TRUE(QFile::exists(JoinPath(folder, QStringLiteral("b.png"))));
    EXPECT_EQ(ListOrder().at(1), QStringLiteral("b.png"));
}

TEST_F(FolderViewFormTest, KeysTypedIntoTheInPlaceEditorStayThere) {
    OpenSample();
    view->FloatView();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    // The window must be active for key clicks to reach the editor.
    QApplication::setActiveWindow(view);
    ClickRow(0);
    QTreeView* list = view->DetailsView();
    // Starts the in-place editor on a.png's name and waits until a text entry has focus.
    list->edit(list->model()->index(0, 0));
    ASSERT_TRUE(WaitFor([] { return IsTextEntry(QApplication::focusWidget()); }));
    QWidget* editor = QApplication::focusWidget();
    // Any window opened by a key (the rename dialog for Ctrl+Enter) is noted and closed.
    QStringList opened;
    // Polls every 5 ms for a modal dialog, records its title and rejects it, so a dialog opened by
    // a key cannot block the test.
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&opened] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            opened << dialog->windowTitle();
            dialog->reject();
        }
    });
    poll.start();
    // End then Delete at the end of the text removes nothing, so the name stays a.png.
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClick(editor, Qt::Key_Delete);
    // Ctrl+A and Ctrl+C must act inside the editor rather than select all files or copy them to
    // the file clipboard.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
    // Enter ends the edit (the same name renames nothing); with Ctrl it is no rename command.
    QTest::keyClick(editor, Qt::Key_Return, Qt::ControlModifier);
    // The 50 ms wait lets queued events and the poll run before the checks.
    QTest::qWait(50);
    poll.stop();
    EXPECT_TRUE(opened.isEmpty()) << opened.join(QLatin1Char(',')).toStdString();
    // Unchanged selection, order and file clipboard show that no key reached the window's file
    // commands.
    EXPECT_EQ(view->Model().SelectedFiles(), QStringList{QStringLiteral("a.png")});
    EXPECT_EQ(ListOrder(), (QStringList{QStringLiteral("a.png"), QStringLiteral("b.png"),
                                        QStringLiteral("c.png")}));
    EXPECT_TRUE(Form().FileClipboard().Paths().isEmpty());
}

TEST_F(FolderViewFormTest, ClosingAFloatingWindowAsksUnlessItIsClosedByCommand) {
    OpenSample();
    // QPointer clears once the window object is destroyed, which is how each close is detected.
    QPointer<TFolderViewForm> guard = view;
    view->FloatView();
    // The title bar's close asks; "No" keeps the view open and working.
    QString title;
    // Answer 2 is No: the close is cancelled, the view is not left closing and stays shown.
    AnswerNextModal(2, &title);
    view->close();
    EXPECT_EQ(title, QStringLiteral("Close Folder?"));
    EXPECT_FALSE(guard.isNull());
    EXPECT_FALSE(view->IsClosing());
    EXPECT_TRUE(view->isVisible());
    // "Yes" closes it, and the window goes within a second.
    AnswerNextModal(1);
    view->close();
    // Destruction may come after close returns, so the test waits for the pointer to clear.
    ASSERT_TRUE(WaitFor([&] { return guard.isNull(); }));
    // A closed folder leaves the form's list of open folders.
    EXPECT_TRUE(Form().OpenFolders().isEmpty());

    // "Close Folder" from the window's own menu never asks.
    OpenSample();
    guard = view;
    view->FloatView();
    view->findChild<QAction*>(QStringLiteral("CloseFolder1"))->trigger();
    ASSERT_TRUE(WaitFor([&] { return guard.isNull(); }));

    // With the prompt switched off the title bar's close does not ask either.
    WriteRegString(RegNames::ShowCloseFolderPrompt, BoolToRegText(false));
    OpenSample();
    guard = view;
    view->FloatView();
    view->close();
    ASSERT_TRUE(WaitFor([&] { return guard.isNull(); }));
}

TEST_F(FolderViewFormTest, ClosingAFloatingFolderMakesItsNeighbourCurrent) {
    // Other is opened first and Pics second, so Pics is current when it floats.
    const QString other = MakeFolder(QStringLiteral("Other"), {QStringLiteral("z.png")});
    TFolderViewForm* first = Open(other);
    OpenSample();
    QPointer<TFolderViewForm> guard = view;
    view->FloatView();
    // Closed through its title bar, answering the close question "Yes".
    AnswerNextModal(1);
    view->close();
    ASSERT_TRUE(WaitFor([&] { return guard.isNull(); }));
    // Once Pics is closed, the remaining folder becomes current and its image is the form's
    // current image.
    EXPECT_EQ(Form().CurrentFolder(), first);
    EXPECT_EQ(Form().CurrentImagePath(), JoinPath(other, QStringLiteral("z.png")));
}

TEST_F(FolderViewFormTest, ADeletedFolderIsAnnouncedAndClosed) {
    OpenSample();
    QPointer<TFolderViewForm> guard = view;
    QString title;
    // The error box is answered ahead of time, and its title is recorded.
    AnswerNextModal(1, &title);
    // Reporting the folder as deleted shows the error, then the view closes and its tab goes.
    view->FolderWasDeleted();
    EXPECT_EQ(title, QStringLiteral("Error"));
    EXPECT_EQ(HelpDlg().DetailText(),
              QStringLiteral("The Image Folder you have open has been deleted."));
    ASSERT_TRUE(WaitFor([&] { return guard.isNull(); }));
    EXPECT_EQ(Form().ThumbPageControl()->count(), 0);
}

TEST_F(FolderViewFormTest, ARenamedFolderChangesTheCaptions) {
    OpenSample();
    // Only the model's path changes; no folder is renamed on disk.
    const QString renamed = root.filePath(QStringLiteral("Renamed"));
    view->Model().SetFolderPath(renamed);
    // The tab takes the new last component, and the current image path and main window title are
    // rebuilt under the new folder.
    EXPECT_EQ(Form().ThumbPageControl()->tabText(0), QStringLiteral("Renamed"));
    EXPECT_EQ(Form().CurrentImagePath(), JoinPath(renamed, QStringLiteral("a.png")));
    EXPECT_EQ(Form().windowTitle(),
              QStringLiteral("Orvo Image Browser - ") + JoinPath(renamed, QStringLiteral("a.png")));
}

// Two folders open at once: A with a1.png and a2.png, B with b1.png.
class FolderViewFilesTest : public FolderViewFormTest {
protected:
    QString a, b;
    TFolderViewForm* viewA = nullptr;
    TFolderViewForm* viewB = nullptr;
    void OpenTwo() {
        a = MakeFolder(QStringLiteral("A"), {QStringLiteral("a1.png"), QStringLiteral("a2.png")});
        b = MakeFolder(QStringLiteral("B"), {QStringLiteral("b1.png")});
        viewA = Open(a);
        viewB = Open(b);
    }
    // Paste counts as enabled when the filmstrip menu's Paste1 item is.
    static bool PasteEnabled(TFolderViewForm* view) {
        return view->Filmstrip().MenuItems().Paste1->isEnabled();
    }
};

TEST_F(FolderViewFilesTest, CopyAndPasteBetweenOpenFoldersListsTheCopiesAtTheEnd) {
    OpenTwo();
    viewA->FloatView();
    viewA->Model().SelectOnly(QStringLiteral("a2.png"));
    // Nothing has been copied yet, so B cannot paste.
    EXPECT_FALSE(PasteEnabled(viewB));
    // Ctrl+C on A's floating details list copies the selected file and enables paste in the other
    // open folder.
    QTest::keyClick(viewA->DetailsView(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(PasteEnabled(viewB));
    // One file was copied, so the caption is singular.
    EXPECT_EQ(viewB->Filmstrip().MenuItems().Paste1->text(),
              QStringLiteral("Paste Image [Ctrl+V]"));
    viewB->PasteHere();
    // The copy is appended after B's existing file rather than sorted in, and A keeps its
    // original.
    EXPECT_EQ(viewB->Model().ImageFiles(),
              (QStringList{QStringLiteral("b1.png"), QStringLiteral("a2.png")}));
    EXPECT_TRUE(QFile::exists(JoinPath(a, QStringLiteral("a2.png"))));
    EXPECT_EQ(viewA->Model().FileCount(), 2);
    // Each copy pastes once.
    EXPECT_FALSE(PasteEnabled(viewA));
    EXPECT_FALSE(PasteEnabled(viewB));
}

TEST_F(FolderViewFilesTest, CutAndPasteMovesTheFilesAndTheSourceDropsThem) {
    OpenTwo();
    viewA->Model().SelectOnly(QStringLiteral("a1.png"));
    // The cut is made on a docked view, without a key.
    viewA->CutSelected();
    // Only the cut file is dimmed until it is pasted.
    EXPECT_TRUE(viewA->FileOps().IsDimmed(QStringLiteral("a1.png")));
    EXPECT_FALSE(viewA->FileOps().IsDimmed(QStringLiteral("a2.png")));
    // Pasting a cut file moves it: gone from A's folder on disk and listed in B.
    viewB->PasteHere();
    EXPECT_TRUE(QFile::exists(JoinPath(b, QStringLiteral("a1.png"))));
    EXPECT_FALSE(QFile::exists(JoinPath(a, QStringLiteral("a1.png"))));
    EXPECT_TRUE(viewB->Model().IsListed(QStringLiteral("a1.png")));
    // A drops the moved file only after the paste returns, so the test waits for it.
    EXPECT_TRUE(WaitFor([&] { return !viewA->Model().IsListed(QStringLiteral("a1.png")); }));
    // Once the file is gone from A, it is no longer dimmed.
    EXPECT_FALSE(viewA->FileOps().IsDimmed(QStringLiteral("a1.png")));
}

TEST_F(FolderViewFilesTest, DroppingRowsOnAnotherFolderMovesThemAndTheSameFolderRefuses) {
    OpenTwo();
    // A second view on folder A checks that a drop is refused for the same folder, not only for
    // the same view.
    TFolderViewForm* sameAsA = Open(a);
    viewA->Model().SelectOnly(QStringLiteral("a2.png"));
    QAbstractItemModel* rows = viewA->DetailsView()->model();
    // Drag data for row 1, a2.png, of A's details list.
    std::unique_ptr<QMimeData> data(rows->mimeData({rows->index(1, 0)}));
    ASSERT_TRUE(data);
    // A drop into the folder the rows came from is refused from either view of it, and empty data
    // is refused everywhere.
    EXPECT_FALSE(viewA->CanAcceptDrop(*data));
    EXPECT_FALSE(sameAsA->CanAcceptDrop(*data));
    EXPECT_TRUE(viewB->CanAcceptDrop(*data));
    EXPECT_FALSE(viewB->CanAcceptDrop(QMimeData()));
    // Dropping on B moves a2.png there: listed in B and, after a wait, gone from A.
    viewB->DropOnView(*data);
    EXPECT_TRUE(QFile::exists(JoinPath(b, QStringLiteral("a2.png"))));
    EXPECT_TRUE(viewB->Model().IsListed(QStringLiteral("a2.png")));
    EXPECT_TRUE(WaitFor([&] { return !viewA->Model().IsListed(QStringLiteral("a2.png")); }));
}

} // namespace
