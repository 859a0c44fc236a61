// SPDX-License-Identifier: MIT
// Opening a folder: what is listed, in which order, what is selected; the folder path and
// caption; the rows of the advanced list; byte totals, status texts and menu states; icons.
#include "FakeFolderViewHost.h"

#include "folderview/FolderListModel.h"

#include <QAbstractItemModelTester>

namespace {

class FolderModelTest : public FolderModelFixture {};

// Besides five images this listing holds a text file, a name without extension and a dot-prefixed
// hidden name, and the directory made next carries an image extension; none of those four may be
// listed.
TEST_F(FolderModelTest, ListsImageFilesInLocaleOrderAndSelectsTheFirst) {
    MakeFiles({QStringLiteral("b.jpg"), QStringLiteral("A.jpg"), QStringLiteral("a.jpg"),
               QStringLiteral("C.png"), QStringLiteral("icon.ICO"), QStringLiteral("notes.txt"),
               QStringLiteral(".hidden.jpg"), QStringLiteral("noext")});
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.jpg")));

    // The result is expected in collation order, where a.jpg, the lower-case name, comes first
    // among names that differ only by case.
    OpenFolder();

    // Letter case orders names that differ only by it, and does not split the alphabet.
    const QStringList expected{QStringLiteral("a.jpg"), QStringLiteral("A.jpg"),
                               QStringLiteral("b.jpg"), QStringLiteral("C.png"),
                               QStringLiteral("icon.ICO")};
    EXPECT_EQ(model->ImageFiles(), expected);
    // ImageFiles and ListOrder start out equal; they only part once the advanced list is given
    // another order.
    EXPECT_EQ(model->ListOrder(), expected);
    EXPECT_EQ(model->ListModel().rowCount(), 5);
    // One thumbnail entry per listed file, so skipped entries must not reach the cache.
    EXPECT_EQ(model->Cache().ThumbnailCount(), 5);
    // The first file in collation order, a.jpg, is selected and handed to the host to show.
    EXPECT_EQ(model->SelectedFiles(), QStringList{QStringLiteral("a.jpg")});
    EXPECT_EQ(host.shown, QStringList{QStringLiteral("a.jpg")});
    // The total expects each file written by MakeFiles here to be 16 bytes: 5 × 16 = 80.
    EXPECT_EQ(model->TotalBytes(), 5 * 16);
    // Progress is reported up to the file count, so it peaks at 5 with maximum 5, and is back at 0
    // once listing ends.
    EXPECT_EQ(host.progressPeak, 5);
    EXPECT_EQ(host.progressValue, 0);
    EXPECT_EQ(host.progressMaximum, 5);
    // Opening lists and thumbnails files but loads none of them.
    EXPECT_TRUE(model->LoadedFiles().isEmpty());
}

// The requested name is taken from the path passed to OpenFolder; matching is case-sensitive, so
// B.jpg selects nothing although b.jpg exists, and b.jpeg differs by extension.
TEST_F(FolderModelTest, SelectsARequestedFileOnlyOnAnExactMatch) {
    MakeFiles({QStringLiteral("a.jpg"), QStringLiteral("A.jpg"), QStringLiteral("b.jpg")});
    const struct {
        const char* requested;
        const char* selected; // nullptr: nothing
    } cases[] = {{"b.jpg", "b.jpg"},
                 {"A.jpg", "A.jpg"},
                 {"a.jpg", "a.jpg"},
                 {"B.jpg", nullptr},
                 {"b.jpeg", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.requested);
        // A fresh host and model per case keep one case's selection and viewer calls out of the
        // next.
        FakeFolderViewHost viewer;
        viewer.folder = dir.path();
        TFolderModel opened(viewer, std::make_unique<TThumbnailCacheMgr>(cacheDir.path()));
        opened.OpenFolder(PathOf(QString::fromLatin1(c.requested)));
        // All three files are listed whether or not the requested one matched.
        EXPECT_EQ(opened.FileCount(), 3);
        if (c.selected) {
            EXPECT_EQ(opened.SelectedFiles(), QStringList{QString::fromLatin1(c.selected)});
            EXPECT_EQ(viewer.shown, QStringList{QString::fromLatin1(c.selected)});
        } else {
            EXPECT_EQ(opened.SelectionCount(), 0);
            EXPECT_TRUE(viewer.shown.isEmpty());
            // Without a match the viewer is cleared at least once instead of showing some other
            // file.
            EXPECT_GE(viewer.viewerClears, 1);
        }
    }
}

TEST_F(FolderModelTest, AFolderOfThousandsIsIndexedInListOrder) {
    // Large enough for the name index to be built beside the rows.
    const int count = 5000;
    QStringList names;
    // Unpadded numbers p0 to p4999, so the test checks IndexOf against positions in ImageFiles
    // rather than against the loop counter.
    for (int i = 0; i < count; ++i)
        names.append(QStringLiteral("p%1.jpg").arg(i));
    MakeFiles(names);

    OpenFolder();

    ASSERT_EQ(model->FileCount(), count);
    EXPECT_EQ(model->ListOrder(), model->ImageFiles());
    // IndexOf must agree with each name's position in ImageFiles, checked for all 5000 names.
    for (int i = 0; i < count; ++i)
        ASSERT_EQ(model->IndexOf(model->ImageFiles().at(i)), i);
    EXPECT_EQ(model->Cache().ThumbnailCount(), count);
    // qint64 arithmetic: 5000 × 16 = 80,000 bytes.
    EXPECT_EQ(model->TotalBytes(), qint64(count) * 16);
    // p0.jpg sorts first and is the one selected.
    EXPECT_EQ(model->SelectedFiles(), QStringList{QStringLiteral("p0.jpg")});
}

TEST_F(FolderModelTest, OpensAFolderWithoutImages) {
    // A non-image file alone yields an empty listing.
    MakeFile(QStringLiteral("readme.txt"));
    OpenFolder();
    EXPECT_EQ(model->FileCount(), 0);
    EXPECT_EQ(model->TotalBytes(), 0);
    EXPECT_EQ(model->SelectionCount(), 0);
    // With nothing selected, FirstSelected gives a null string.
    EXPECT_EQ(model->FirstSelected(), QString());
    // The totals text keeps its plural noun and two decimals even for zero files.
    EXPECT_EQ(host.status.filesText, QStringLiteral("0 Images File(s) (0.00 KB)"));
    EXPECT_EQ(host.status.selectionText, QStringLiteral("0 Images File(s) Selected"));
    EXPECT_GE(host.viewerClears, 1);
    EXPECT_TRUE(host.shown.isEmpty());
}

TEST_F(FolderModelTest, FolderPathAndCaption) {
    MakeFile(QStringLiteral("a.jpg"));
    // Opening through a file path takes the folder from that path.
    model->OpenFolder(PathOf(QStringLiteral("a.jpg")));
    EXPECT_EQ(model->FolderPath(), dir.path());
    EXPECT_EQ(model->GetFolderPath(), dir.path());
    // The caption is the last path component, the temporary folder's own name.
    EXPECT_EQ(model->FolderCaption(), QDir(dir.path()).dirName());
    EXPECT_EQ(host.viewCaption, model->FolderCaption());

    // Moved elsewhere: the viewer's path follows; a floating view shows the full path.
    host.floating = true;
    const QString moved = dir.path() + QStringLiteral("-moved");
    // Only the model's folder path changes here; the test moves nothing on disk, yet the host's
    // image path is rebuilt from the new folder and the shown name.
    model->SetFolderPath(moved);
    EXPECT_EQ(host.imagePath, JoinPath(moved, QStringLiteral("a.jpg")));
    // Because the host reports itself floating, the caption is the whole new path rather than its
    // last component.
    EXPECT_EQ(host.viewCaption, moved);
    // Exactly one caption update for one path change.
    EXPECT_EQ(host.captionUpdates, 1);

    // A separate host and model, never opened, check the caption of the root folder, which is the
    // path itself.
    FakeFolderViewHost rootHost;
    TFolderModel root(rootHost, std::make_unique<TThumbnailCacheMgr>(cacheDir.path()));
    root.SetFolderPath(QStringLiteral("/"));
    EXPECT_EQ(root.FolderCaption(), QStringLiteral("/"));
}

// Three files of 1.5 GiB make 4.5 GiB, more than a 32-bit signed int holds, so the total and each
// row's size must be 64-bit.
TEST_F(FolderModelTest, TotalBytesGoBeyondTwoGibibytes) {
    OpenFolder();
    const qint64 big = Q_INT64_C(1536) * 1024 * 1024; // 1.5 GiB each
    for (const char* name : {"x.jpg", "y.jpg", "z.jpg"})
        model->AddFile(QString::fromLatin1(name), big, QDateTime::currentDateTime(), false, true);
    EXPECT_EQ(model->TotalBytes(), 3 * big);
    // 3 × 1,572,864 KB = 4,718,592 KB, printed with thousands separators and two decimals.
    EXPECT_EQ(model->Status().filesText, QStringLiteral("3 Images File(s) (4,718,592.00 KB)"));
    // x.jpg is row 0, and ByteSizeRole must give its full byte count rather than display text.
    EXPECT_EQ(model->ListModel()
                  .data(model->ListModel().index(0, FolderListModel::SizeColumn),
                        FolderListModel::ByteSizeRole)
                  .toLongLong(),
              big);

    // Removing y.jpg subtracts its size, leaving 2 × big.
    model->RemoveFile(QStringLiteral("y.jpg"), false, false, true);
    EXPECT_EQ(model->TotalBytes(), 2 * big);
    // Adding a listed name again changes nothing.
    model->AddFile(QStringLiteral("x.jpg"), 5, QDateTime::currentDateTime(), false, true);
    // x.jpg is still counted at its first size, not at the 5 bytes passed again.
    EXPECT_EQ(model->TotalBytes(), 2 * big);
    EXPECT_EQ(model->FileCount(), 2);
}

// a.jpg (2048 bytes) and b.png (1024 bytes) total 3072 bytes, 3.00 KB; opening on a name that does
// not exist leaves nothing selected at the start.
TEST_F(FolderModelTest, StatusTextsAndMenuCaptionsFollowTheSelection) {
    MakeFile(QStringLiteral("a.jpg"), 2048);
    MakeFile(QStringLiteral("b.png"), 1024);
    model->OpenFolder(PathOf(QStringLiteral("none.jpg")));

    const struct {
        QStringList selection;
        const char* selectionText;
        const char* plural; // "Image" or "Images"
    } cases[] = {
        {{}, "0 Images File(s) Selected", "Images"},
        {{QStringLiteral("a.jpg")}, "Type: JPEG Image (2.00 KB)", "Image"},
        {{QStringLiteral("b.png"), QStringLiteral("a.jpg")}, "2 Images File(s) Selected", "Images"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selectionText);
        // SelectAll then removing every listed name empties the selection, so each case starts
        // from nothing selected.
        model->SelectAll();
        for (const QString& name : model->ImageFiles())
            model->RemoveFromSelection(name);
        for (const QString& name : c.selection)
            model->AddToSelection(name);
        // host.status holds what the model last pushed to the host; comparing it with Status()
        // shows the host got the current state.
        const FolderStatus& s = host.status;
        const int n = static_cast<int>(c.selection.size());
        const QString noun = QString::fromLatin1(c.plural);
        EXPECT_EQ(s, model->Status());
        // The totals line does not depend on the selection.
        EXPECT_EQ(s.filesText, QStringLiteral("2 Images File(s) (3.00 KB)"));
        // One selected file shows its type and size, 2048 / 1024 = 2.00 KB, instead of a count.
        EXPECT_EQ(s.selectionText, QString::fromLatin1(c.selectionText));
        // Rename is enabled only for exactly one file, and its caption never changes.
        EXPECT_EQ(s.rename, (MenuItemState{n == 1, QStringLiteral("Rename... [Ctrl+ENTER]")}));
        // Delete, Email, Copy and Cut are enabled for any selection; their noun is Image for one
        // file and Images otherwise, zero included.
        EXPECT_EQ(s.remove, (MenuItemState{n > 0, QStringLiteral("Delete %1 [Del]").arg(noun)}));
        EXPECT_EQ(s.email, (MenuItemState{n > 0, QStringLiteral("Email %1 [Ctrl+E]").arg(noun)}));
        EXPECT_EQ(s.copy, (MenuItemState{n > 0, QStringLiteral("Copy %1 [Ctrl+C]").arg(noun)}));
        EXPECT_EQ(s.cut, (MenuItemState{n > 0, QStringLiteral("Cut %1 [Ctrl+X]").arg(noun)}));
    }
}

TEST_F(FolderModelTest, RowsCarryTheColumnsOfTheAdvancedList) {
    // A fixed modification time lets the Modified column and ModifiedTimeRole be compared exactly.
    const QDateTime written(QDate(2021, 3, 4), QTime(15, 6, 7));
    MakeFile(QStringLiteral("photo.jpg"), 1234567, written);
    MakeFile(QStringLiteral("art.gif"), 10);
    OpenFolder();
    const FolderListModel& rows = model->ListModel();

    // Captions and default widths of the five columns, in column order.
    const char* captions[] = {"Name", "Size", "Type", "Modified", "Approx. Dimensions"};
    const int widths[] = {170, 80, 90, 150, 105};
    ASSERT_EQ(rows.columnCount(), 5);
    for (int column = 0; column < 5; ++column) {
        EXPECT_EQ(rows.headerData(column, Qt::Horizontal).toString(),
                  QString::fromLatin1(captions[column]));
        EXPECT_EQ(FolderListModel::ColumnWidth(column), widths[column]);
    }

    // art.gif sorts before photo.jpg, so photo.jpg is row 1.
    const int row = rows.RowOf(QStringLiteral("photo.jpg"));
    ASSERT_EQ(row, 1);
    auto text = [&](int column) { return rows.data(rows.index(row, column)).toString(); };
    EXPECT_EQ(text(FolderListModel::NameColumn), QStringLiteral("photo.jpg"));
    // 1,234,567 / 1024 = 1,205.63 KB.
    EXPECT_EQ(text(FolderListModel::SizeColumn), QStringLiteral("1,205.63 KB"));
    // Only the AlignRight bit is checked, so vertical alignment flags may be set as well.
    EXPECT_EQ(rows.data(rows.index(row, FolderListModel::SizeColumn), Qt::TextAlignmentRole)
                      .value<Qt::Alignment>() &
                  Qt::AlignRight,
              Qt::AlignRight);
    EXPECT_EQ(text(FolderListModel::TypeColumn), QStringLiteral("JPEG Image"));
    // The column text must be exactly what ModifiedText makes of the stored time.
    EXPECT_EQ(text(FolderListModel::ModifiedColumn), FolderListModel::ModifiedText(written));
    EXPECT_TRUE(text(FolderListModel::ModifiedColumn).startsWith(QStringLiteral("3/4/21 3:06:07")));
    // Dimensions stay empty until the loader reports them.
    EXPECT_EQ(text(FolderListModel::DimensionsColumn), QString());
    EXPECT_EQ(rows.data(rows.index(row, 0), FolderListModel::ModifiedTimeRole).toDateTime(),
              written);

    // The loader's dimension text, and a list order set for sorting.
    model->MarkLoaded(QStringLiteral("photo.jpg"), QStringLiteral("4000x3000"));
    // MarkLoaded puts the loader's dimension text on the row and records the file as loaded.
    EXPECT_EQ(text(FolderListModel::DimensionsColumn), QStringLiteral("4000x3000"));
    EXPECT_TRUE(model->IsLoaded(QStringLiteral("photo.jpg")));
    // SetOrder reorders the rows; ListOrder follows it while ImageFiles keeps collation order.
    ASSERT_TRUE(
        model->ListModel().SetOrder({QStringLiteral("photo.jpg"), QStringLiteral("art.gif")}));
    EXPECT_EQ(model->ListOrder(),
              (QStringList{QStringLiteral("photo.jpg"), QStringLiteral("art.gif")}));
    EXPECT_EQ(model->ImageFiles(),
              (QStringList{QStringLiteral("art.gif"), QStringLiteral("photo.jpg")}));
    // Each row's columns moved with its name.
    EXPECT_EQ(rows.RowOf(QStringLiteral("photo.jpg")), 0);
    EXPECT_EQ(rows.data(rows.index(0, FolderListModel::DimensionsColumn)).toString(),
              QStringLiteral("4000x3000"));
    // art.gif's 10 bytes show as 0.01 KB: 10 / 1024 ≈ 0.0098, rounded to two decimals.
    EXPECT_EQ(rows.data(rows.index(1, FolderListModel::SizeColumn)).toString(),
              QStringLiteral("0.01 KB"));
    // SetOrder returns false for a name given twice and for an order that leaves out a listed
    // name.
    EXPECT_FALSE(
        model->ListModel().SetOrder({QStringLiteral("photo.jpg"), QStringLiteral("photo.jpg")}));
    EXPECT_FALSE(model->ListModel().SetOrder({QStringLiteral("photo.jpg")}));
}

TEST_F(FolderModelTest, RowChangesAreAnnouncedToViews) {
    // The tester fails the test on any change a view could not follow.
    QAbstractItemModelTester tester(&model->ListModel(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    MakeFiles({QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")});
    OpenFolder();
    // A persistent index on c.jpg's row, which the model must carry along when rows move.
    QPersistentModelIndex cRow = model->ListModel().index(2, 0);
    ASSERT_TRUE(model->ListModel().SetOrder(
        {QStringLiteral("c.jpg"), QStringLiteral("a.jpg"), QStringLiteral("b.jpg")}));
    // c.jpg moved from row 2 to row 0.
    EXPECT_EQ(cRow.row(), 0);
    // The file is renamed on disk before the model is told, so folder and listing agree before the
    // rescan.
    QFile::rename(PathOf(QStringLiteral("a.jpg")), PathOf(QStringLiteral("z.jpg")));
    model->RenameEntry(QStringLiteral("a.jpg"), QStringLiteral("z.jpg"), false);
    MakeFile(QStringLiteral("d.jpg"));
    QFile::remove(PathOf(QStringLiteral("b.jpg")));
    // The full rescan finds d.jpg new and b.jpg gone.
    model->RescanFolder(TFolderModel::rmFull);
    // Neither list is re-sorted: z.jpg keeps a.jpg's slot in each, d.jpg is appended at the end
    // and b.jpg is dropped.
    EXPECT_EQ(model->ListOrder(), (QStringList{QStringLiteral("c.jpg"), QStringLiteral("z.jpg"),
                                               QStringLiteral("d.jpg")}));
    EXPECT_EQ(model->ImageFiles(), (QStringList{QStringLiteral("z.jpg"), QStringLiteral("c.jpg"),
                                                QStringLiteral("d.jpg")}));
    // After the reorder, the rename and the rescan, the persistent index still points at c.jpg.
    EXPECT_EQ(cRow.data().toString(), QStringLiteral("c.jpg"));
}

TEST_F(FolderModelTest, RemoveFileThroughTheTrash) {
    MakeFiles({QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")});
    OpenFolder();
    // The middle file is selected so the file shown after its removal can be checked.
    model->SelectOnly(QStringLiteral("b.jpg"));

    host.trashWorks = false;
    // When the trash fails, RemoveFile returns "-" and leaves the listing and selection as they
    // were.
    EXPECT_EQ(model->RemoveFile(QStringLiteral("b.jpg"), true, true, true), QStringLiteral("-"));
    EXPECT_EQ(model->FileCount(), 3);
    EXPECT_TRUE(model->IsSelected(QStringLiteral("b.jpg")));

    host.trashWorks = true;
    // With the trash working, RemoveFile returns the name now shown, c.jpg, the file after b.jpg.
    EXPECT_EQ(model->RemoveFile(QStringLiteral("b.jpg"), true, true, true),
              QStringLiteral("c.jpg"));
    EXPECT_FALSE(QFile::exists(PathOf(QStringLiteral("b.jpg"))));
    // The removed file leaves every list: names, list order, rows and thumbnail cache.
    EXPECT_EQ(model->ImageFiles(), (QStringList{QStringLiteral("a.jpg"), QStringLiteral("c.jpg")}));
    EXPECT_EQ(model->ListOrder(), model->ImageFiles());
    EXPECT_EQ(model->ListModel().rowCount(), 2);
    EXPECT_EQ(model->Cache().ThumbnailCount(), 2);
    EXPECT_EQ(host.shown.last(), QStringLiteral("c.jpg"));
    // Not listed: nothing happens.
    EXPECT_EQ(model->RemoveFile(QStringLiteral("zz.jpg"), true, true, true), QString());
}

TEST_F(FolderModelTest, IconsAreSharedPerExtensionExceptForIconFiles) {
    // TShellIcons is used on its own, without a folder or model.
    TShellIcons icons;
    const int jpg = icons.ShellIconIndex(PathOf(QStringLiteral("a.jpg")));
    // Extensions compare without case, so b.JPG gets a.jpg's index.
    EXPECT_EQ(icons.ShellIconIndex(PathOf(QStringLiteral("b.JPG"))), jpg);
    const int png = icons.ShellIconIndex(PathOf(QStringLiteral("c.png")));
    EXPECT_NE(png, jpg);
    const int ico1 = icons.ShellIconIndex(PathOf(QStringLiteral("d.ico")));
    const int ico2 = icons.ShellIconIndex(PathOf(QStringLiteral("d.ico")));
    // Each .ico request gets a new index, even for the same path twice.
    EXPECT_NE(ico1, ico2);
    // Four entries: jpg, png and the two .ico requests.
    EXPECT_EQ(icons.ShellIconList().size(), 4);
}

TEST_F(FolderModelTest, ListedRowsGetTheIconOfTheirKindAndIconFilesTheirOwn) {
    // Runs of one extension (in either letter case) share an icon; each icon file has its own,
    // also right after another one.
    MakeFiles({QStringLiteral("a.jpg"), QStringLiteral("b.JPG"), QStringLiteral("c.ico"),
               QStringLiteral("d.ico"), QStringLiteral("e.jpg"), QStringLiteral("f.png")});
    // Collation lists a, b, c, d, e, f, so c.ico and d.ico are adjacent and e.jpg comes right
    // after an icon file.
    OpenFolder();
    const FolderListModel& rows = model->ListModel();
    // Find returns the row record for a name; every name asked for here is listed.
    const auto icon = [&](const char* name) { return rows.Find(QString::fromLatin1(name))->icon; };
    EXPECT_EQ(icon("b.JPG"), icon("a.jpg"));
    EXPECT_EQ(icon("e.jpg"), icon("a.jpg"));
    EXPECT_NE(icon("c.ico"), icon("d.ico"));
    EXPECT_NE(icon("c.ico"), icon("a.jpg"));
    EXPECT_NE(icon("f.png"), icon("a.jpg"));
    EXPECT_NE(icon("f.png"), icon("d.ico"));
    // Four icons: one shared by the jpg and JPG rows, one for png and one for each .ico file.
    EXPECT_EQ(model->ShellIcons().ShellIconList().size(), 4);
}

} // namespace
