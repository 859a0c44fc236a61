// SPDX-License-Identifier: MIT
// The folder view window: the file commands and the keys.
#include "folderview/FolderViewUnit.h"

#include "dialogs/Dialogs.h"
#include "dialogs/FileProgressDialog.h"
#include "dialogs/HelpDlgUnit.h"
#include "dialogs/ModalResult.h"
#include "dialogs/NotificationDlgUnit.h"
#include "dialogs/RenameDlgUnit.h"
#include "dialogs/ReplaceQuestion.h"
#include "folderview/FileClipboard.h"
#include "folderview/Filmstrip.h"
#include "folderview/FolderListSort.h"
#include "folderview/FolderModel.h"
#include "folderview/FolderViewMain.h"
#include "imaging/AppError.h"
#include "imaging/GenUtilWidgets.h"
#include "imaging/ImageFormats.h"
#include "settings/RegistryUnit.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDrag>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QScreen>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

// --- the file commands ---

void TFolderViewForm::RenameSelected() {
    if (IsClosing())
        return;
    // The renaming itself is done by ::RenameSelected, which reaches the user only through these
    // four callbacks.
    TRenameDlg& dialog = RenameDlg();
    RenameDialogCalls calls;
    // True only when this view is the current folder, the file is the image open in the viewer,
    // and PromptSaveModified returns true; because of the short-circuit, no other file causes a
    // prompt.
    calls.abandon = [this](const QString& name) {
        return IsCurrentFolder() && name == main_.CurrentImageName() && main_.PromptSaveModified();
    };
    calls.fill = [&dialog](const RenameDialogFields& fields) {
        dialog.Prepare(fields.baseName, fields.fileType);
    };
    // Yields nothing when the dialog closes with any result other than mrOk, otherwise the new
    // file name from the dialog.
    calls.show = [&dialog]() -> std::optional<QString> {
        if (dialog.ShowModal() != mrOk)
            return std::nullopt;
        return dialog.NewFileName();
    };
    calls.showError = [](const QString& message) { HelpDlg().ShowErrorMessage(message); };
    ::RenameSelected(*model_, calls);
}

void TFolderViewForm::DeleteSelected() {
    if (IsClosing() || model_->SelectionCount() == 0)
        return;
    // Only the files the question named: a selection changed meanwhile deletes nothing.
    const QStringList names = model_->SelectedFiles();
    // The selection is read again after the modal question, and QStringList equality depends on
    // order as well as content.
    if (!NotificationDlg().ConfirmDeleteImages(names) || model_->SelectedFiles() != names)
        return;
    // Busy covers the whole delete; the callback ends it around its own question and restarts it,
    // so the BeginBusy and EndBusy calls stay paired.
    main_.BeginBusy(false);
    DeleteResult result;
    try {
        result = ::DeleteSelected(*model_, [this](const QStringList& paths, const QString& reason) {
            // The question is answered with the normal pointer.
            main_.EndBusy();
            const bool agreed = AskDeleteForGood(this, paths, reason);
            main_.BeginBusy(false);
            return agreed;
        });
    } catch (const AppError& error) {
        main_.EndBusy();
        QMessageBox::critical(this, QStringLiteral("Error"), error.Message());
        return;
    }
    main_.EndBusy();
    ShowFileProblems(this, QStringLiteral("Some files could not be deleted:"),
                     result.ProblemLines());
}

// A single path is deleted with no confirmation, unlike DeleteSelected; the result is true only
// when AllGone reports the file removed.
bool TFolderViewForm::DeleteFileToTrash(const QString& path) {
    main_.BeginBusy(false);
    const bool gone = DeleteFiles({path}).AllGone();
    main_.EndBusy();
    return gone;
}

void TFolderViewForm::EmailSelection() {
    main_.EmailSelection();
}

void TFolderViewForm::CopySelected() {
    if (!IsClosing())
        main_.CopyToFileClipboard(*model_, false);
}

void TFolderViewForm::CutSelected() {
    if (!IsClosing())
        main_.CopyToFileClipboard(*model_, true);
}

void TFolderViewForm::PasteHere() {
    if (!IsClosing())
        main_.PasteFileClipboard(this);
}

void TFolderViewForm::RefreshFolder() {
    if (IsClosing())
        return;
    main_.BeginBusy(false);
    // The catch ends busy and rethrows, so a failed rescan still reaches the caller without
    // leaving the main window busy.
    try {
        model_->RescanFolder(TFolderModel::rmFull);
    } catch (...) {
        main_.EndBusy();
        throw;
    }
    main_.EndBusy();
    // The icons list is laid out again and whichever list is showing is repainted, once the
    // rescanned rows are in the model.
    iconsView_->doItemsLayout();
    ActiveListView()->viewport()->update();
}

// --- keys ---

void TFolderViewForm::keyPressEvent(QKeyEvent* event) {
    if (!HandleKey(event))
        QWidget::keyPressEvent(event);
}

// Returns true when the key was used; keyPressEvent hands any other key to QWidget, and
// eventFilter calls this for key presses on the two lists.
bool TFolderViewForm::HandleKey(QKeyEvent* event) {
    // Keys typed into the in-place rename editor stay there.
    if (IsClosing() || IsTextEntry(QApplication::focusWidget()))
        return false;
    // Only Shift, Ctrl and Alt count, so keypad or meta flags don't spoil the exact comparisons
    // below; ctrl means Ctrl alone, so Ctrl+Shift+X gives Ctrl|Shift, returns false and the key
    // passes on.
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool ctrl = modifiers == Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_X:
        if (ctrl)
            CutSelected();
        return ctrl;
    case Qt::Key_C:
        if (ctrl)
            CopySelected();
        return ctrl;
    case Qt::Key_V:
        if (ctrl)
            PasteHere();
        return ctrl;
    case Qt::Key_A:
        if (ctrl)
            model_->SelectAll();
        return ctrl;
    case Qt::Key_E:
        if (ctrl)
            main_.EmailSelection();
        return ctrl;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (ctrl)
            RenameSelected();
        return ctrl;
    case Qt::Key_F5:
        // Shift+F5 alone refreshes; plain F5 or Ctrl+Shift+F5 is left to other handlers.
        if (modifiers == Qt::ShiftModifier)
            RefreshFolder();
        return modifiers == Qt::ShiftModifier;
    case Qt::Key_Delete:
        // Delete is consumed whatever the modifiers, even when DeleteSelected returns at once
        // because the view is closing or nothing is selected.
        DeleteSelected();
        return true;
    default:
        return false;
    }
}
