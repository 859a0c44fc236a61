// SPDX-License-Identifier: MIT
// The folder view window as the folder model's host: the filmstrip, the caption and the main
// window.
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

// --- FolderViewHost: the filmstrip ---

int TFolderViewForm::ThumbScrollPosition() const {
    // Each filmstrip call is forwarded only while filmstrip_ exists; the destructor nulls it
    // before the model is freed, so calls during teardown get 0 or do nothing.
    return filmstrip_ ? filmstrip_->ThumbScrollPosition() : 0;
}

int TFolderViewForm::ThumbImageWidth() const {
    return filmstrip_ ? filmstrip_->ThumbImageWidth() : 0;
}

void TFolderViewForm::RedrawStrip() {
    if (filmstrip_)
        filmstrip_->RedrawStrip();
}

void TFolderViewForm::DrawFrames() {
    if (filmstrip_)
        filmstrip_->DrawFrames();
}

void TFolderViewForm::UpdateScrollRange() {
    if (filmstrip_)
        filmstrip_->UpdateScrollRange();
}

void TFolderViewForm::ScrollIntoView(const QString& name) {
    if (filmstrip_)
        filmstrip_->ScrollIntoView(name);
}

void TFolderViewForm::ShowStatus(const FolderStatus& status) {
    // Without a filmstrip the status panels stay unchanged too.
    if (!filmstrip_)
        return;
    filesPanel_->setText(status.filesText);
    selectionPanel_->setText(status.selectionText);
    filmstrip_->ShowStatus(status);
    // Main window commands are refreshed only when this view is the main window's current folder.
    if (IsCurrentFolder())
        main_.UpdateCommands();
}

void TFolderViewForm::ShowLongHint(const QString& text) {
    main_.ShowLongHint(text);
}

// --- FolderViewHost: the caption and the main window ---

void TFolderViewForm::SetViewCaption(const QString& caption) {
    setWindowTitle(caption);
    // The tab text changes only while docked and only if this view is a page of the tab control;
    // indexOf returns -1 otherwise.
    if (QTabWidget* tabs = main_.ThumbPageControl(); tabs && !floating_) {
        const int index = tabs->indexOf(this);
        if (index >= 0) {
            QString text = caption;
            // QTabWidget reads a single '&' as a mnemonic marker, so "R&D" is stored as "R&&D" to
            // show literally; the window title keeps the raw caption.
            tabs->setTabText(index, text.replace(QLatin1Char('&'), QStringLiteral("&&")));
        }
    }
}

bool TFolderViewForm::FilmstripVisible() const {
    return main_.FilmstripVisible();
}

bool TFolderViewForm::FolderTabAreaHidden() const {
    return main_.ThumbPageControl()->isHidden();
}

bool TFolderViewForm::IsCurrentFolder() const {
    return main_.CurrentFolder() == this;
}

void TFolderViewForm::MakeCurrentFolder() {
    main_.SetCurrentFolder(this);
}

QString TFolderViewForm::CurrentImageName() const {
    return main_.CurrentImageName();
}

QString TFolderViewForm::CurrentImagePath() const {
    return main_.CurrentImagePath();
}

void TFolderViewForm::SetCurrentImage(const QString& name, const QString& path) {
    main_.SetCurrentImage(name, path);
}

void TFolderViewForm::UpdateCaption() {
    main_.UpdateCaption();
}

void TFolderViewForm::ShowImage(const QString& name) {
    main_.ShowImage(this, name);
}

void TFolderViewForm::ClearViewer() {
    main_.ClearViewer();
}

bool TFolderViewForm::PromptSaveModified() {
    return main_.PromptSaveModified();
}

void TFolderViewForm::SetProgress(int value, int maximum) {
    main_.SetProgress(value, maximum);
}

void TFolderViewForm::SetBusy(bool busy) {
    // Each call with true should be followed by one call with false, as these map directly onto
    // BeginBusy and EndBusy.
    if (busy)
        main_.BeginBusy(false);
    else
        main_.EndBusy();
}

void TFolderViewForm::ShowErrorMessage(const QString& message) {
    // The box is parented to this view, so it appears over the view's own window when floating.
    QMessageBox::critical(this, QStringLiteral("Error"), message);
}

void TFolderViewForm::FolderWasDeleted() {
    if (IsClosing())
        return;
    // A save is offered only for the current folder when the viewer's image is modified; mrCancel
    // runs save-as only when it was offered, and any other answer saves nothing.
    const bool offerSave = IsCurrentFolder() && main_.ImageModified();
    // The folder goes either way; a show over it ends now, so the offered save can run.
    if (IsCurrentFolder() && main_.SlideShowActive())
        main_.StopSlideShow();
    if (HelpDlg().ShowFolderDeletedPrompt(offerSave) == mrCancel && offerSave)
        main_.SaveImageAs();
    // CloseFolder skips the close confirmation; the folder closes whatever the prompt answer and
    // whatever SaveImageAs returns.
    CloseFolder();
}
