// SPDX-License-Identifier: MIT
// The Save Image dialog on a temporary folder: opening it on a file, the type filter and the
// name's extension, the preview, the checks on confirming (unsupported names, the replace
// question), double-clicks, F5 and Delete, up one level, new folder and the view styles.
#include "ModalDriver.h"
#include "dialogs/PreviewControls.h"
#include "dialogs/SaveAsUnit.h"
#include "dialogs/ShellFolderCombo.h"
#include "dialogs/ShellListModel.h"
#include "imaging/Bitmap.h"
#include "imaging/GenUtilUnit.h"
#include "imaging/ImageFormats.h"
#include "imaging/PictureSaving.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

class SaveAsDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Fixes the resolution at 96 for the pixel checks below; TearDown sets it back to 0.
        SetScreenResolutionOverride(96);
        ASSERT_TRUE(temp.isValid());
        photos = JoinPath(temp.path(), QStringLiteral("Photos"));
        ASSERT_TRUE(QDir().mkpath(JoinPath(photos, QStringLiteral("sub"))));
        MakeImage(QStringLiteral("b.png"), 40, 30);
        MakeImage(QStringLiteral("c.jpg"), 64, 48);
        MakeImage(QStringLiteral("e.jpeg"), 8, 8);
        MakeImage(QStringLiteral("i.ico"), 16, 16);
        QFile notes(In("notes.txt"));
        ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    }
    void TearDown() override { SetScreenResolutionOverride(0); }

    QString In(const char* name) const { return JoinPath(photos, QString::fromUtf8(name)); }
    void MakeImage(const QString& name, int width, int height) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        // The icon is written with QImage::save in ICO format; every other name goes through
        // SavePictureAs.
        if (name.endsWith(QStringLiteral(".ico")))
            ASSERT_TRUE(image.save(JoinPath(photos, name), "ICO"));
        else
            SavePictureAs(TBitmap(image), JoinPath(photos, name));
    }
    // Types `name`, confirms with Enter and leaves with Esc; what the refusal said, and whether
    // the dialog stayed open after the confirmation.
    struct Refusal {
        bool stayedOpen = false;
        QString message;
    };
    // Types the name, presses Enter with a handler ready for the message box it opens, records
    // whether the dialog is still up, and leaves with Esc; the answer must then be 2, showing that
    // the refused Enter did not confirm.
    static Refusal ConfirmRefused(TSaveAsForm& dialog, const QString& name) {
        Refusal refusal;
        SeenMessage seen;
        WhenModalShown([&](QWidget* modal) {
            TypeName(dialog, name);
            // Registered before Enter, since the message box blocks inside the key press until it
            // is closed.
            WhenModalShown(NoteAndCloseMessageBox(seen));
            QTest::keyClick(modal, Qt::Key_Return);
            refusal.stayedOpen = modal->isVisible();
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        EXPECT_EQ(dialog.ShowModal(), 2);
        refusal.message = seen.text;
        return refusal;
    }
    // Entry names in row order; in the expected lists the folder sub comes before the files.
    static QStringList Listed(const TSaveAsForm& dialog) {
        const TShellListModel* model = dialog.StShellList()->Model();
        QStringList names;
        for (int row = 0; row < model->rowCount(); ++row)
            names << model->Entry(row).name;
        return names;
    }
    // RowOf gives a negative row for a missing name; the ASSERT stops the helper before SelectRow
    // is called with it.
    static void Select(TSaveAsForm& dialog, const char* name) {
        const int row = dialog.StShellList()->Model()->RowOf(QString::fromUtf8(name));
        ASSERT_GE(row, 0) << name;
        dialog.StShellList()->SelectRow(row);
    }
    static QStringList Labels(const TSaveAsForm& dialog) {
        return {dialog.LblDimensions()->text(), dialog.LblSize()->text(),
                dialog.LblModified()->text()};
    }
    // Sets the text directly, without key events.
    static void TypeName(TSaveAsForm& dialog, const QString& name) {
        dialog.EdtFileName()->setText(name);
    }
    // Answers the message box on screen with `button`, noting its text.
    static std::function<void(QWidget*)> Answer(QMessageBox::StandardButton button, QString* text) {
        return [button, text](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr) << "expected a message box";
            *text = box->text();
            box->button(button)->click();
        };
    }

    QTemporaryDir temp;
    QString photos;
};

} // namespace

// SetInitialFile takes the folder, the name and the filter from the given file, and the list mask
// follows the filter: for c.jpg only sub, c.jpg and e.jpeg are listed.
TEST_F(SaveAsDialogTest, OpeningOnAFileShowsItsFolderNameAndFilter) {
    TSaveAsForm dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Save Image"));
    EXPECT_EQ(dialog.CmbFilter()->count(), 7);
    EXPECT_EQ(dialog.CmbFilter()->itemText(3), QStringLiteral("Windows Metafile Image (*.wmf)"));
    // OpenSavedImage starts out true.
    EXPECT_TRUE(dialog.OpenSavedImage());

    dialog.SetInitialFile(In("c.jpg"));
    EXPECT_EQ(dialog.StShellList()->Folder(), photos);
    EXPECT_EQ(dialog.StShellCombo()->Folder(), photos);
    EXPECT_EQ(dialog.EdtFileName()->text(), QStringLiteral("c.jpg"));
    EXPECT_EQ(dialog.CmbFilter()->currentIndex(), 0);
    EXPECT_EQ(Listed(dialog), (QStringList{QStringLiteral("sub"), QStringLiteral("c.jpg"),
                                           QStringLiteral("e.jpeg")}));
    // The file's row has the focus mark but is not selected: nothing is previewed.
    EXPECT_EQ(dialog.StShellList()->CurrentRow(), 1);
    EXPECT_EQ(dialog.StShellList()->SelectedRow(), -1);
    EXPECT_TRUE(dialog.SavePreviewFile().isEmpty());
    EXPECT_EQ(dialog.GetSavePath(), In("c.jpg"));

    dialog.SetInitialFile(In("b.png"));
    EXPECT_EQ(dialog.CmbFilter()->currentIndex(), 2);
    EXPECT_EQ(Listed(dialog), (QStringList{QStringLiteral("sub"), QStringLiteral("b.png")}));

    // ".jpeg" is no item's default extension: filter and list stay as they were.
    dialog.SetInitialFile(In("e.jpeg"));
    EXPECT_EQ(dialog.EdtFileName()->text(), QStringLiteral("e.jpeg"));
    EXPECT_EQ(dialog.CmbFilter()->currentIndex(), 2);
    EXPECT_EQ(dialog.StShellList()->Mask(), QStringLiteral("*.png"));

    // An icon selects the bitmap filter and keeps its own name.
    dialog.SetInitialFile(In("i.ico"));
    EXPECT_EQ(dialog.CmbFilter()->currentIndex(), 1);
    EXPECT_EQ(dialog.EdtFileName()->text(), QStringLiteral("i.ico"));

    // A file that does not exist is still named, in its folder.
    dialog.SetInitialFile(JoinPath(temp.path(), QStringLiteral("gone.jpg")));
    EXPECT_EQ(dialog.EdtFileName()->text(), QStringLiteral("gone.jpg"));
    EXPECT_EQ(dialog.StShellList()->Folder(), temp.path());
}

// The shown image's folder was deleted: the dialog opens in the nearest folder still there,
// with the image's name, instead of the folder and name of its last use.
TEST_F(SaveAsDialogTest, AFileWhoseFolderHasGoneIsOfferedInTheNearestExistingParent) {
    TSaveAsForm dialog;
    dialog.SetInitialFile(In("c.jpg"));
    ASSERT_TRUE(QDir(In("sub")).removeRecursively());
    dialog.SetInitialFile(JoinPath(In("sub"), QStringLiteral("deeper/shown.png")));
    EXPECT_EQ(dialog.StShellList()->Folder(), photos);
    EXPECT_EQ(dialog.StShellCombo()->Folder(), photos);
    EXPECT_EQ(dialog.EdtFileName()->text(), QStringLiteral("shown.png"));
    EXPECT_EQ(dialog.CmbFilter()->currentIndex(), 2);
    EXPECT_EQ(dialog.GetSavePath(), In("shown.png"));
}

TEST_F(SaveAsDialogTest, FilterChangeRewritesTheExtensionAndTheList) {
    TSaveAsForm dialog;
    dialog.SetInitialFile(In("c.jpg"));
    dialog.CmbFilter()->setCurrentIndex(2);
    EXPECT_EQ(dialog.EdtFileName()->text(), QStringLiteral("c.png"));
    EXPECT_EQ(dialog.StShellList()->Mask(), QStringLiteral("*.png"));
    EXPECT_EQ(Listed(dialog), (QStringList{QStringLiteral("sub"), QStringLiteral("b.png")}));

    TypeName(dialog, QString());
    dialog.CmbFilter()->setCurrentIndex(5);
    EXPECT_TRUE(dialog.EdtFileName()->text().isEmpty());
    TypeName(dialog, QStringLiteral("holiday"));
    dialog.CmbFilter()->setCurrentIndex(6);
    EXPECT_EQ(dialog.EdtFileName()->text(), QStringLiteral("holiday.pcx"));
}

// While the dialog is shown, the labels describe b.png although no row is selected, and the name
// is left alone.
TEST_F(SaveAsDialogTest, OpeningOnAFilePreviewsItWithoutSelectingIt) {
    TSaveAsForm dialog;
    dialog.SetInitialFile(In("b.png"));
    QStringList shown;
    int selectedRow = 0;
    WhenModalShown([&](QWidget* modal) {
        shown = Labels(dialog);
        selectedRow = dialog.StShellList()->SelectedRow();
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    EXPECT_EQ(dialog.ShowModal(), 2);
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown.at(0), QStringLiteral("Dimensions: 40x30"));
    // The number depends on the file's size on disk, so only the " KB" ending is checked.
    EXPECT_TRUE(shown.at(1).endsWith(QStringLiteral(" KB"))) << shown.at(1).toStdString();
    // The date must add something after its prefix.
    EXPECT_GT(shown.at(2).size(), QStringLiteral("Modified Date: ").size());
    EXPECT_EQ(selectedRow, -1);
    EXPECT_EQ(dialog.EdtFileName()->text(), QStringLiteral("b.png"));
}

// Selecting a file writes its name into the edit, replacing typed.png, and previews it at x 412, y
// 48 + (169 - 30) / 2 = 117, unscaled.
TEST_F(SaveAsDialogTest, PreviewShowsTheSelectedWritableFile) {
    TSaveAsForm dialog;
    dialog.SetInitialFile(In("b.png"));
    TypeName(dialog, QStringLiteral("typed.png"));
    Select(dialog, "b.png");
    EXPECT_EQ(dialog.SavePreviewFile(), In("b.png"));
    EXPECT_EQ(dialog.ImagePreview()->geometry(), QRect(412, 48 + (169 - 30) / 2, 40, 30));
    EXPECT_EQ(dialog.LblDimensions()->text(), QStringLiteral("Dimensions: 40x30"));
    EXPECT_TRUE(dialog.LblSize()->text().endsWith(QStringLiteral(" KB")));
    EXPECT_TRUE(dialog.LblModified()->text().startsWith(QStringLiteral("Modified Date: ")));
    EXPECT_EQ(dialog.EdtFileName()->text(), QStringLiteral("b.png"));

    // A folder empties the preview and leaves the name as it was.
    TypeName(dialog, QStringLiteral("typed.png"));
    // Selecting a folder clears the preview and the label values but keeps the typed name.
    Select(dialog, "sub");
    EXPECT_TRUE(dialog.SavePreviewFile().isEmpty());
    EXPECT_EQ(dialog.ImagePreview()->size(), QSize(0, 0));
    EXPECT_EQ(Labels(dialog), (QStringList{QStringLiteral("Dimensions:"), QStringLiteral("Size:"),
                                           QStringLiteral("Modified Date:")}));
    EXPECT_EQ(dialog.EdtFileName()->text(), QStringLiteral("typed.png"));

    // JPEG dimensions come from a reduced decode.
    dialog.CmbFilter()->setCurrentIndex(0);
    Select(dialog, "c.jpg");
    EXPECT_EQ(dialog.LblDimensions()->text(), QStringLiteral("Approx. Dimensions: 64x48"));
}

// On confirming, a name with no extension takes the filter's: "photo" with the GIF filter becomes
// photo.gif, both in the edit and in the answer.
TEST_F(SaveAsDialogTest, NameWithoutExtensionTakesTheFiltersOnSave) {
    TSaveAsForm dialog;
    dialog.SetInitialFile(In("c.jpg"));
    dialog.CBOpenSavedImage()->setChecked(false);
    dialog.CmbFilter()->setCurrentIndex(5); // GIF
    WhenModalShown([&dialog](QWidget* modal) {
        QLineEdit* edit = dialog.EdtFileName();
        edit->clear();
        QTest::keyClicks(edit, QStringLiteral("photo"));
        QTest::keyClick(modal, Qt::Key_Return);
    });
    EXPECT_EQ(dialog.ShowModal(), 1);
    EXPECT_EQ(dialog.EdtFileName()->text(), QStringLiteral("photo.gif"));
    EXPECT_EQ(dialog.GetSavePath(), In("photo.gif"));
    EXPECT_FALSE(dialog.OpenSavedImage()); // kept between uses, like the filter

    WhenModalShown(ClickButton("SBtnCancel"));
    EXPECT_EQ(dialog.ShowModal(), 2);
    // The filter chosen earlier is still in place even after a show that was cancelled.
    EXPECT_EQ(dialog.CmbFilter()->currentIndex(), 5);
}

TEST_F(SaveAsDialogTest, UnwritableNamesAreRefusedAndTheDialogStaysOpen) {
    TSaveAsForm dialog;
    dialog.SetInitialFile(In("i.ico"));
    // The existing icon and a name with an unknown extension are both refused, with the full path
    // in the message.
    for (const char* name : {"i.ico", "my.picture"}) {
        SCOPED_TRACE(name);
        const Refusal refusal = ConfirmRefused(dialog, QString::fromUtf8(name));
        EXPECT_TRUE(refusal.stayedOpen);
        EXPECT_EQ(refusal.message, In(name) + QStringLiteral(" is not a supported save format!"));
    }

    // An empty name keeps the dialog open without a word.
    bool emptyStayedOpen = false;
    // No message handler is registered: an empty name must open no box, and the dialog stays the
    // active modal widget.
    WhenModalShown([&](QWidget* modal) {
        TypeName(dialog, QString());
        ClickButton("SBtnSave")(modal);
        emptyStayedOpen = QApplication::activeModalWidget() == modal && modal->isVisible();
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    EXPECT_EQ(dialog.ShowModal(), 2);
    EXPECT_TRUE(emptyStayedOpen);
}

// A folder of the typed name cannot take the picture: the dialog says so and stays open,
// rather than answering with a path the save then fails on.
TEST_F(SaveAsDialogTest, AFolderOfTheTypedNameIsRefusedAndTheDialogStaysOpen) {
    // A folder named album.png, a name whose extension alone would be accepted.
    ASSERT_TRUE(QDir(photos).mkdir(QStringLiteral("album.png")));
    TSaveAsForm dialog;
    dialog.SetInitialFile(In("b.png"));
    const Refusal refusal = ConfirmRefused(dialog, QStringLiteral("album.png"));
    EXPECT_TRUE(refusal.stayedOpen);
    EXPECT_EQ(refusal.message, In("album.png") + QStringLiteral(" is a folder."));
}

// A preview that failed leaves no trace: once the file is readable, selecting it again shows it.
TEST_F(SaveAsDialogTest, AFailedPreviewIsClearedAndTriedAgain) {
    // A .png holding plain text cannot be decoded, so selecting it brings up an error box.
    QFile damaged(In("d.png"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("not a picture");
    damaged.close();
    TSaveAsForm dialog;
    dialog.SetInitialFile(In("b.png"));
    QString caption;
    // Registered before Select, because the error box opens during the selection.
    WhenModalShown([&caption](QWidget* box) {
        caption = box->windowTitle();
        ClickButton("SbtnOkay")(box);
    });
    Select(dialog, "d.png");
    EXPECT_EQ(caption, QStringLiteral("Error"));
    EXPECT_TRUE(dialog.SavePreviewFile().isEmpty());
    EXPECT_EQ(dialog.ImagePreview()->size(), QSize(0, 0));

    // After the broken file is replaced with a real image, UpdateSavePreview shows it, so the
    // earlier failure was not kept.
    QFile::remove(In("d.png"));
    MakeImage(QStringLiteral("d.png"), 20, 10);
    dialog.UpdateSavePreview();
    EXPECT_EQ(dialog.SavePreviewFile(), In("d.png"));
    EXPECT_EQ(dialog.LblDimensions()->text(), QStringLiteral("Dimensions: 20x10"));
}

// Enter on an existing name asks before replacing: No keeps the dialog open with the name
// unchanged, and Yes answers 1 with that path.
TEST_F(SaveAsDialogTest, ExistingFileIsReplacedOnlyWhenTheUserSaysYes) {
    TSaveAsForm dialog;
    dialog.SetInitialFile(In("b.png"));
    QString question;
    bool stayedOpen = false;
    WhenModalShown([&](QWidget* modal) {
        WhenModalShown(Answer(QMessageBox::No, &question));
        QTest::keyClick(modal, Qt::Key_Return);
        stayedOpen = modal->isVisible();
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    EXPECT_EQ(dialog.ShowModal(), 2);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(question,
              In("b.png") + QStringLiteral(" already exists!\n\rDo you you want to replace it?"));
    EXPECT_EQ(dialog.EdtFileName()->text(), QStringLiteral("b.png"));

    question.clear();
    WhenModalShown([&](QWidget* modal) {
        WhenModalShown(Answer(QMessageBox::Yes, &question));
        QTest::keyClick(modal, Qt::Key_Return);
    });
    EXPECT_EQ(dialog.ShowModal(), 1);
    EXPECT_FALSE(question.isEmpty());
    EXPECT_EQ(dialog.GetSavePath(), In("b.png"));
}

// A click selects c.jpg (row 1), and the double-click confirms it; the replace question that
// follows is answered Yes, giving 1.
TEST_F(SaveAsDialogTest, DoubleClicksConfirmOnlyWritableFilesAndOpenFolders) {
    TSaveAsForm dialog;
    dialog.SetInitialFile(In("c.jpg"));
    QString question;
    WhenModalShown([&](QWidget*) {
        QAbstractItemView* view = dialog.StShellList()->CurrentView();
        const QModelIndex row = view->model()->index(1, 0); // c.jpg
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(row).center());
        WhenModalShown(Answer(QMessageBox::Yes, &question));
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(row).center());
    });
    EXPECT_EQ(dialog.ShowModal(), 1);
    // The text before the first space is the full path of the file being replaced.
    EXPECT_EQ(question.section(QLatin1Char(' '), 0, 0), In("c.jpg"));
    EXPECT_EQ(dialog.GetSavePath(), In("c.jpg"));

    // A folder opens; the dialog stays.
    bool stayedOpen = false;
    // Double-clicking sub (row 0) opens it in both the list and the combo instead of confirming.
    WhenModalShown([&](QWidget* modal) {
        QAbstractItemView* view = dialog.StShellList()->CurrentView();
        const QRect sub = view->visualRect(view->model()->index(0, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, sub.center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, sub.center());
        stayedOpen = modal->isVisible();
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    EXPECT_EQ(dialog.ShowModal(), 2);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(dialog.StShellList()->Folder(), In("sub"));
    EXPECT_EQ(dialog.StShellCombo()->Folder(), In("sub"));
}

// A double-click on the preview confirms with the typed name, not with the previewed file;
// copy.png does not exist, so no replace question comes up.
TEST_F(SaveAsDialogTest, DoubleClickOnTheShownPreviewConfirms) {
    TSaveAsForm dialog;
    dialog.SetInitialFile(In("b.png"));
    TypeName(dialog, QStringLiteral("copy.png"));
    WhenModalShown([&](QWidget*) {
        Select(dialog, "b.png");
        // Selecting b.png wrote its name into the edit, so the wanted name is typed again.
        TypeName(dialog, QStringLiteral("copy.png"));
        QTest::mouseDClick(dialog.ImagePreview(), Qt::LeftButton);
    });
    EXPECT_EQ(dialog.ShowModal(), 1);
    EXPECT_EQ(dialog.GetSavePath(), In("copy.png"));
}

// a.png is made after the list was read, so it appears only after F5; Delete moves it into the
// trash under XDG_DATA_HOME, and the list and the preview drop it.
TEST_F(SaveAsDialogTest, RefreshFollowsTheFolderAndDeleteUsesTheTrash) {
    TSaveAsForm dialog;
    dialog.SetInitialFile(In("b.png"));
    MakeImage(QStringLiteral("a.png"), 5, 5);
    EXPECT_EQ(Listed(dialog), (QStringList{QStringLiteral("sub"), QStringLiteral("b.png")}));
    WhenModalShown([&](QWidget* modal) {
        QTest::keyClick(modal, Qt::Key_F5);
        Select(dialog, "a.png");
        QAbstractItemView* view = dialog.StShellList()->CurrentView();
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Delete);
        // Esc closes the dialog once the delete is done, so ShowModal returns 2.
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    EXPECT_EQ(dialog.ShowModal(), 2);
    EXPECT_FALSE(QFileInfo::exists(In("a.png")));
    const QString trash = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Trash/files");
    EXPECT_TRUE(QFileInfo::exists(trash + QStringLiteral("/a.png")));
    EXPECT_EQ(Listed(dialog), (QStringList{QStringLiteral("sub"), QStringLiteral("b.png")}));
    EXPECT_TRUE(dialog.SavePreviewFile().isEmpty());
}

// XDG_DATA_HOME is pointed below notes.txt, a plain file, so no trash can be made there; Delete
// then asks before deleting for good, and No keeps the file while Yes removes it.
TEST_F(SaveAsDialogTest, WithoutATrashDeletingForGoodIsAskedFirst) {
    // A data folder below a plain file cannot hold a trash.
    const QByteArray savedDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", (In("notes.txt") + QStringLiteral("/data")).toUtf8());
    TSaveAsForm dialog;
    dialog.SetInitialFile(In("b.png"));
    // Refusing comes first, so b.png still exists for the pass that agrees.
    for (const bool agree : {false, true}) {
        SCOPED_TRACE(agree ? "agreed" : "refused");
        Select(dialog, "b.png");
        QString question;
        // Focus is put on the list view before the delete.
        dialog.StShellList()->CurrentView()->setFocus();
        WhenModalShown(Answer(agree ? QMessageBox::Yes : QMessageBox::No, &question));
        dialog.DeleteSelectedEntry();
        EXPECT_FALSE(question.isEmpty());
        EXPECT_EQ(QFileInfo::exists(In("b.png")), !agree);
    }
    // Restored before the last check so the changed variable does not reach later tests.
    qputenv("XDG_DATA_HOME", savedDataHome);
    EXPECT_EQ(Listed(dialog), QStringList{QStringLiteral("sub")});
}

// New folders are named "New Folder", then "New Folder (2)" once that name is taken; the newest is
// selected while the file name stays.
TEST_F(SaveAsDialogTest, UpOneLevelAndNewFolder) {
    TSaveAsForm dialog;
    dialog.SetInitialFile(In("b.png"));
    dialog.SBtnNewFolderClick();
    EXPECT_TRUE(QFileInfo(In("New Folder")).isDir());
    EXPECT_EQ(dialog.StShellList()->SelectedName(), QStringLiteral("New Folder"));
    dialog.SBtnNewFolderClick();
    EXPECT_TRUE(QFileInfo(In("New Folder (2)")).isDir());
    EXPECT_EQ(dialog.EdtFileName()->text(), QStringLiteral("b.png"));

    // Up one level moves both the list and the combo to the temporary folder, where Photos is the
    // only entry.
    dialog.SBtnBackFolderClick();
    EXPECT_EQ(dialog.StShellList()->Folder(), temp.path());
    EXPECT_EQ(dialog.StShellCombo()->Folder(), temp.path());
    EXPECT_EQ(Listed(dialog), QStringList{QStringLiteral("Photos")});
    // The combo leads back down to any folder above.
    const int photosEntry = dialog.StShellCombo()->findData(temp.path());
    ASSERT_GE(photosEntry, 1);
    // Emitted as a user's pick would be, since setting the index alone sends no activated signal.
    emit dialog.StShellCombo()->activated(photosEntry - 1);
    EXPECT_EQ(dialog.StShellList()->Folder(), QFileInfo(temp.path()).path());
}

// The view styles act as one exclusive group: Details checks itself and keeps the selection and
// preview; SetViewStyle(Thumbnails) checks its own action, unchecks Details and turns on
// thumbnails in the model.
TEST_F(SaveAsDialogTest, ViewStylesShareOneSelection) {
    TSaveAsForm dialog;
    dialog.SetInitialFile(In("b.png"));
    Select(dialog, "b.png");
    QAction* details = dialog.ViewModeMenu()->findChild<QAction*>(QStringLiteral("Details"));
    ASSERT_NE(details, nullptr);
    details->trigger();
    EXPECT_TRUE(details->isChecked());
    EXPECT_EQ(dialog.StShellList()->ViewStyle(), ShellViewStyle::Details);
    EXPECT_EQ(dialog.StShellList()->SelectedName(), QStringLiteral("b.png"));
    EXPECT_EQ(dialog.SavePreviewFile(), In("b.png"));

    dialog.SetViewStyle(ShellViewStyle::Thumbnails);
    EXPECT_TRUE(
        dialog.ViewModeMenu()->findChild<QAction*>(QStringLiteral("Thumbnails"))->isChecked());
    EXPECT_FALSE(details->isChecked());
    EXPECT_TRUE(dialog.StShellList()->Model()->Thumbnails());
}

// F2 starts renaming in place; Enter in that editor must finish the rename without confirming the
// dialog.
TEST_F(SaveAsDialogTest, EnterWhileRenamingInPlaceEndsTheEditNotTheDialog) {
    TSaveAsForm dialog;
    dialog.SetInitialFile(In("b.png"));
    bool stayedOpen = false;
    WhenModalShown([&](QWidget* modal) {
        Select(dialog, "b.png");
        QAbstractItemView* view = dialog.StShellList()->CurrentView();
        view->setFocus();
        QTest::keyClick(view, Qt::Key_F2);
        auto* editor = view->viewport()->findChild<QLineEdit*>();
        // Without an editor the test records a failure and closes with Esc, so ShowModal still
        // returns.
        if (!editor) {
            ADD_FAILURE() << "no editor";
            QTest::keyClick(modal, Qt::Key_Escape);
            return;
        }
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("renamed.png"));
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents(); // the edit is committed after the key
        stayedOpen = modal->isVisible();
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    EXPECT_EQ(dialog.ShowModal(), 2);
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(QFileInfo::exists(In("renamed.png")));
    EXPECT_FALSE(QFileInfo::exists(In("b.png")));
    // The renamed file is previewed and named under its new name.
    EXPECT_EQ(dialog.SavePreviewFile(), In("renamed.png"));
    EXPECT_EQ(dialog.EdtFileName()->text(), QStringLiteral("renamed.png"));
}
