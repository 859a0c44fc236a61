// SPDX-License-Identifier: MIT
#include "dialogs/SaveAsUnit.h"
#include "dialogs/DialogFrame.h"

#include "dialogs/FileProgressDialog.h"
#include "dialogs/HelpDlgUnit.h"
#include "dialogs/ModalResult.h"
#include "dialogs/PreviewControls.h"
#include "dialogs/ReplaceQuestion.h"
#include "dialogs/ShellFolderCombo.h"
#include "dialogs/ShellListModel.h"
#include "imaging/AppError.h"
#include "imaging/GenUtilWidgets.h"
#include "imaging/ImageFormats.h"
#include "platform/FileOperations.h"

#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStandardPaths>

namespace {

// This x position is shared by the preview, its three labels and the checkbox, and ShowLabels uses
// it to compute the width left for wrapping.
constexpr int PreviewLeft = 412;
constexpr int PreviewBoxTop = 48;

// The folder the list starts in: the user's documents, else the home folder.
QString StartFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The documents folder is used only if it is both known and an existing directory. Otherwise
    // the home folder is used.
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
}

// Where a file goes whose folder and every parent have gone: the user's pictures, else
// documents, else the home folder.
QString FallbackFolder() {
    // Pictures is tried before documents, each only if it exists as a directory. The home folder
    // is used when neither does.
    for (const auto location :
         {QStandardPaths::PicturesLocation, QStandardPaths::DocumentsLocation}) {
        const QString folder = QStandardPaths::writableLocation(location);
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            return folder;
    }
    return QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
}

} // namespace

TSaveAsForm::TSaveAsForm(QWidget* parent) : TModalDialog(parent) {
    setObjectName(QStringLiteral("SaveAsForm"));
    UseDialogFrame(this);
    setWindowTitle(QStringLiteral("Save Image"));
    setFixedSize(612, 375);
    CreateControls();
    WidenButtonsForDpi(this);
    // This uses filter 0's masks to match the combo's initial index 0, which is set in
    // CreateControls.
    stShellList_->SetFolder(StartFolder(), SaveFilterMasks(0));
}

TSaveAsForm::~TSaveAsForm() = default;

void TSaveAsForm::CreateControls() {
    stShellCombo_ = new TShellFolderCombo(this);
    stShellCombo_->setObjectName(QStringLiteral("StShellCombo"));
    stShellCombo_->setGeometry(12, 12, 250, 25);

    stShellList_ = new TShellFolderList(this);
    stShellList_->setObjectName(QStringLiteral("StShellList"));
    stShellList_->setGeometry(12, 48, 390, 250);
    // If the list refuses the picked folder, the combo is set back to the list's folder so the two
    // never show different places. In the other direction, the list's FolderChanged drives the
    // combo.
    connect(stShellCombo_, &TShellFolderCombo::FolderPicked, this, [this](const QString& folder) {
        if (!stShellList_->SetFolder(folder))
            stShellCombo_->SetFolder(stShellList_->Folder());
    });
    connect(stShellList_, &TShellFolderList::FolderChanged, stShellCombo_,
            &TShellFolderCombo::SetFolder);
    // A newly filled list may not contain the previewed file, so the preview is cleared.
    connect(stShellList_, &TShellFolderList::ListFilled, this, &TSaveAsForm::ClearSavePreview);
    // UpdateSavePreview rethrows a load failure after clearing, so each call from a signal goes
    // through ReportErrors.
    connect(stShellList_, &TShellFolderList::SelectionChanged, this,
            [this] { ReportErrors([this] { UpdateSavePreview(); }); });
    connect(stShellList_, &TShellFolderList::FileDoubleClicked, this,
            &TSaveAsForm::FileDoubleClicked);
    connect(stShellList_, &TShellFolderList::DeletePressed, this,
            &TSaveAsForm::DeleteSelectedEntry);
    connect(stShellList_, &TShellFolderList::RenameFailed, this,
            [this](const QString& message) { ShowStandardErrorBox(message, this); });
    // A renamed file is previewed (and named in the box) under its new name.
    connect(stShellList_->Model(), &TShellListModel::Renamed, this, [this] {
        // Clearing first empties savePreviewFile_, so UpdateSavePreview cannot take its same-file
        // early return. It reloads the preview and, for a selected row, rewrites the name box.
        ClearSavePreview();
        ReportErrors([this] { UpdateSavePreview(); });
    });

    refreshMenu_ = new QMenu(this);
    refreshMenu_->setObjectName(QStringLiteral("RefreshMenu"));
    QAction* refresh1 = refreshMenu_->addAction(QStringLiteral("Refresh [F5]"));
    refresh1->setObjectName(QStringLiteral("Refresh1"));
    connect(refresh1, &QAction::triggered, this, &TSaveAsForm::RefreshView);
    // This menu's Refresh does the same as pressing F5, which keyPressEvent handles.
    stShellList_->SetContextMenu(refreshMenu_);

    CreateToolButtons();

    MakeDialogLabel(this, QStringLiteral("File Name:"), 12, 314, "Label1");
    edtFileName_ = new QLineEdit(this);
    edtFileName_->setObjectName(QStringLiteral("EdtFileName"));
    edtFileName_->setGeometry(90, 310, 312, 25);
    MakeDialogLabel(this, QStringLiteral("File Type:"), 12, 344, "Label2");
    cmbFilter_ = new QComboBox(this);
    cmbFilter_->setObjectName(QStringLiteral("CmbFilter"));
    cmbFilter_->setGeometry(90, 340, 312, 25);
    cmbFilter_->addItems(SaveFilterItemTexts());
    cmbFilter_->setCurrentIndex(0);
    // The connection is made after the initial index is set, so building the combo does not call
    // CmbFilterChange.
    connect(cmbFilter_, &QComboBox::currentIndexChanged, this, &TSaveAsForm::CmbFilterChange);

    MakeLogoLabels(this, 420, 462, 16);
    imagePreview_ = new TImagePreview(this, PreviewLeft, PreviewBoxTop);
    // Double-clicking the picture goes through accept, with the same checks as the Save button.
    connect(imagePreview_, &TImagePreview::PictureDoubleClicked, this, &TSaveAsForm::accept);
    lblDimensions_ = MakeDialogLabel(this, QString(), PreviewLeft, 222, "LblDimensions");
    lblSize_ = MakeDialogLabel(this, QString(), PreviewLeft, 238, "LblSize");
    lblModified_ = MakeDialogLabel(this, QString(), PreviewLeft, 254, "LblModified");

    cbOpenSavedImage_ = new QCheckBox(QStringLiteral("Open Saved Image"), this);
    cbOpenSavedImage_->setObjectName(QStringLiteral("CBOpenSavedImage"));
    cbOpenSavedImage_->move(PreviewLeft, 288);
    cbOpenSavedImage_->adjustSize();
    cbOpenSavedImage_->setChecked(true);

    sbtnSave_ = MakeDialogButton(this, QStringLiteral("Save"), QRect(430, 310, 72, 25), "SBtnSave");
    sbtnCancel_ =
        MakeDialogButton(this, QStringLiteral("Cancel"), QRect(430, 340, 72, 25), "SBtnCancel");
    connect(sbtnSave_, &QPushButton::clicked, this, &TSaveAsForm::accept);
    connect(sbtnCancel_, &QPushButton::clicked, this, &TSaveAsForm::reject);
    // This call comes last because it needs the preview and its three labels, which are created
    // above.
    ClearSavePreview();
}

void TSaveAsForm::CreateToolButtons() {
    sbtnBack_ =
        MakePictureButton(this, QStyle::SP_ArrowBack, QStringLiteral("Go To Last Folder Visited"),
                          QRect(268, 12, 30, 25), "SBtnBack");
    // The back button takes the same place as the up button and starts hidden.
    sbtnBack_->hide();
    sbtnBackFolder_ =
        MakePictureButton(this, QStyle::SP_FileDialogToParent, QStringLiteral("Up One Level"),
                          QRect(268, 12, 30, 25), "SBtnBackFolder");
    sbtnNewFolder_ =
        MakePictureButton(this, QStyle::SP_FileDialogNewFolder, QStringLiteral("Create New Folder"),
                          QRect(303, 12, 30, 25), "SBtnNewFolder");
    sbtnViewMode_ =
        MakePictureButton(this, QStyle::SP_FileDialogListView, QStringLiteral("View Menu"),
                          QRect(338, 12, 40, 25), "SBtnViewMode");
    connect(sbtnBackFolder_, &QPushButton::clicked, this, &TSaveAsForm::SBtnBackFolderClick);
    connect(sbtnNewFolder_, &QPushButton::clicked, this, &TSaveAsForm::SBtnNewFolderClick);
    CreateViewModeMenu();
}

void TSaveAsForm::CreateViewModeMenu() {
    viewModeMenu_ = new QMenu(this);
    viewModeMenu_->setObjectName(QStringLiteral("ViewModeMenu"));
    auto* group = new QActionGroup(viewModeMenu_);
    // SetViewStyle uses a style's numeric value as an index into this menu's actions, so this
    // order must match ShellViewStyle's values.
    const std::pair<const char*, ShellViewStyle> items[] = {
        {"Thumbnails", ShellViewStyle::Thumbnails},
        {"Icons", ShellViewStyle::Icons},
        {"List", ShellViewStyle::List},
        {"Details", ShellViewStyle::Details}};
    for (const auto& item : items) {
        const ShellViewStyle style = item.second;
        const QString caption = QString::fromLatin1(item.first);
        QAction* action = viewModeMenu_->addAction(caption);
        action->setObjectName(caption);
        action->setCheckable(true);
        // List starts checked. The action group is exclusive by default, so checking one style
        // unchecks the others.
        action->setChecked(style == ShellViewStyle::List);
        group->addAction(action);
        connect(action, &QAction::triggered, this, [this, style] { SetViewStyle(style); });
    }
    sbtnViewMode_->setMenu(viewModeMenu_);
}

void TSaveAsForm::SetInitialFile(const QString& path) {
    // An empty path leaves the dialog in its start folder with an empty name box.
    if (path.isEmpty())
        return;
    const QFileInfo info(path);
    const std::optional<int> filter = FilterIndexForFile(path);
    if (filter) {
        // Only the list follows: the name keeps its own extension (a read-only photo kind's name
        // is offered as a JPEG below).
        const QSignalBlocker blocker(cmbFilter_);
        cmbFilter_->setCurrentIndex(*filter);
    }
    // A file whose folder has gone (deleted while its image was shown) is offered in the nearest
    // folder still there, under its own name.
    const QString folder = NearestExistingFolder(info.absolutePath()).value_or(FallbackFolder());
    // When no filter item matches, the list keeps its current mask.
    stShellList_->SetFolder(folder, filter ? SaveFilterMasks(*filter) : stShellList_->Mask());
    edtFileName_->setText(InitialSaveName(info.fileName()));
    // This marks the file's row, which UpdateSavePreview previews through CurrentRow while nothing
    // is selected.
    stShellList_->FocusName(info.fileName());
}

int TSaveAsForm::ShowModal() {
    return exec();
}

QString TSaveAsForm::GetSavePath() const {
    // After accept, the box holds the confirmed name, so this path is the one CheckSaveName
    // examined.
    return JoinPath(stShellList_->Folder(), edtFileName_->text());
}

bool TSaveAsForm::OpenSavedImage() const {
    return cbOpenSavedImage_->isChecked();
}

void TSaveAsForm::CmbFilterChange(int index) {
    // An index of -1, or an item whose masks are already applied, changes nothing, so the name box
    // is not rewritten.
    if (index < 0 || stShellList_->Mask() == SaveFilterMasks(index))
        return;
    stShellList_->SetMask(SaveFilterMasks(index));
    edtFileName_->setText(NameForFilter(edtFileName_->text(), index));
    ClearSavePreview();
}

void TSaveAsForm::UpdateSavePreview() {
    // With nothing selected, the row with the focus mark (the file the dialog was opened on) is
    // previewed, so its dimensions, size and date are there from the start. It stays
    // unselected, so that Delete in the list cannot send the shown image away.
    const bool selected = stShellList_->SelectedRow() >= 0;
    const QString path = selected ? stShellList_->SelectedPath()
                                  : stShellList_->Model()->PathOf(stShellList_->CurrentRow());
    // A path that cannot be previewed clears the preview before the same-file test, so a stale
    // picture never stays.
    if (path.isEmpty() || !IsPreviewableSaveFile(path)) {
        ClearSavePreview();
        return;
    }
    // For the same file, the picture is not reloaded and the name box is not rewritten.
    if (path == savePreviewFile_)
        return;
    savePreviewFile_ = path;
    QString dimensionText;
    try {
        dimensionText = imagePreview_->Load(path);
    } catch (const std::exception&) {
        // Any failure (a decoder's error, no memory) leaves no half-shown preview behind, and
        // the same file is tried again on its next selection.
        ClearSavePreview();
        throw;
    }
    const QFileInfo info(path);
    ShowLabels(SavePreviewLabelsFor(path, dimensionText, info.size(), info.lastModified()));
    // Only a selected row writes its name into the box. The focus-marked row leaves the name set
    // by SetInitialFile, which may be the ".jpg" form.
    if (selected)
        edtFileName_->setText(stShellList_->SelectedName());
}

void TSaveAsForm::ClearSavePreview() {
    imagePreview_->Clear();
    ShowLabels(EmptySavePreviewLabels());
    // Emptying this lets the next UpdateSavePreview reload even the file that was just shown.
    savePreviewFile_.clear();
}

void TSaveAsForm::ShowLabels(const SavePreviewLabels& labels) {
    const std::pair<QLabel*, const QString*> pairs[] = {{lblDimensions_, &labels.dimensions},
                                                        {lblSize_, &labels.size},
                                                        {lblModified_, &labels.modified}};
    for (const auto& [label, text] : pairs) {
        label->setText(*text);
        label->adjustSize();
    }
    // A long date and time takes a second line rather than leaving the window.
    FitWrappedLabel(lblModified_, width() - PreviewLeft - 8, 0);
}

void TSaveAsForm::RefreshView() {
    stShellList_->Refresh();
    ReportErrors([this] { UpdateSavePreview(); });
}

void TSaveAsForm::SBtnBackFolderClick() {
    stShellList_->GoUp();
}

void TSaveAsForm::SBtnNewFolderClick() {
    ReportErrors([this] { stShellList_->CreateNewFolder(); });
}

void TSaveAsForm::DeleteSelectedEntry() {
    // Delete acts only on a selected row, never on the focus-marked row that the preview may show.
    const QString path = stShellList_->SelectedPath();
    if (path.isEmpty())
        return;
    const DeleteResult result =
        DeleteFiles({path}, [this](const QStringList& paths, const QString& reason) {
            return AskDeleteForGood(this, paths, reason);
        });
    // The list and preview are refreshed whether or not the deletion succeeded, and any problems
    // are reported after that.
    stShellList_->Refresh();
    ReportErrors([this] { UpdateSavePreview(); });
    ShowFileProblems(this, QStringLiteral("The file could not be deleted:"), result.ProblemLines());
}

void TSaveAsForm::SetViewStyle(ShellViewStyle style) {
    stShellList_->SetViewStyle(style);
    const int checked = static_cast<int>(style);
    const QList<QAction*> actions = viewModeMenu_->actions();
    // A style whose value has no matching action is still applied to the list, but leaves the
    // checked item unchanged.
    if (checked < actions.size())
        actions.at(checked)->setChecked(true);
}

void TSaveAsForm::accept() {
    // Save, a double-clicked file and a double-clicked picture all reach this check before the
    // dialog can close with OK.
    const SaveNameDecision decision =
        CheckSaveName(stShellList_->Folder(), edtFileName_->text(), cmbFilter_->currentIndex());
    if (decision.check == SaveNameCheck::Empty)
        return;
    // The box shows the confirmed name even when the save is then refused, so any added extension
    // is visible.
    edtFileName_->setText(decision.name);
    if (decision.check == SaveNameCheck::Unsupported) {
        ShowStandardErrorBox(UnsupportedSaveFormatMessage(decision.path), this);
        return;
    }
    if (decision.check == SaveNameCheck::NotAFile) {
        ShowStandardErrorBox(NotAFileMessage(decision.path), this);
        return;
    }
    // Answering No to the replace question leaves the dialog open.
    if (decision.check == SaveNameCheck::Exists && !AskReplace(decision.path))
        return;
    // done(mrOk) makes exec, and therefore ShowModal, return mrOk.
    done(mrOk);
}

bool TSaveAsForm::AskReplace(const QString& path) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Warning"), ReplaceFileQuestion(path),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setObjectName(QStringLiteral("ReplaceFileQuestion"));
    // Plain text keeps characters in the path from being read as markup. Escape answers No.
    box.setTextFormat(Qt::PlainText);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void TSaveAsForm::FileDoubleClicked(const QString& path) {
    // A double-click on anything that cannot be previewed, such as a folder or an unwritable type,
    // does not confirm.
    if (IsPreviewableSaveFile(path))
        accept();
}

void TSaveAsForm::EnterPressed() {
    accept();
}

void TSaveAsForm::showEvent(QShowEvent* event) {
    // Over the main window, in the same place every time (the window manager's own placement
    // moved it by its title bar's height from one showing to the next).
    CentreOverOwner(this);
    TModalDialog::showEvent(event);
    // Each showing previews the focus-marked file, so the file the dialog opened on shows its
    // details at once.
    ReportErrors([this] { UpdateSavePreview(); });
}

void TSaveAsForm::keyPressEvent(QKeyEvent* event) {
    // F5 refreshes the list, like the context menu's item. Every other key goes to the base class.
    if (event->key() == Qt::Key_F5) {
        RefreshView();
        return;
    }
    TModalDialog::keyPressEvent(event);
}
