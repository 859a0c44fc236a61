// SPDX-License-Identifier: MIT
#include "dialogs/OpenFolderUnit.h"
#include "dialogs/DialogFrame.h"

#include "dialogs/Dialogs.h"
#include "dialogs/HelpDlgUnit.h"
#include "dialogs/ModalResult.h"
#include "dialogs/NewFolderUnit.h"
#include "imaging/AppError.h"
#include "imaging/GenUtilWidgets.h"
#include "imaging/ImageFormats.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QStyle>
#include <QTreeView>

namespace {

// Left edge of the preview column: the five labels and the picture box all start here, and the
// constructor measures the widest modified text from this edge to decide whether the window must
// grow.
constexpr int PreviewLeft = 412;
// Top of the picture box, just below the number and type labels at 60 and 76.
constexpr int PreviewBoxTop = 92;
// Height given to every file list row through its size hint; with uniform item sizes on, all rows
// share it.
constexpr int ItemHeight = 20;

} // namespace

// Build order matters: the controls must exist before the width check measures lblModified_, and
// the start folder is chosen last, while constructing_ is still true, so the tree selection only
// fills the combo text and the first showEvent does the listing.
TOpenFolderForm::TOpenFolderForm(const QStringList& recentFolders, QWidget* parent)
    : TModalDialog(parent) {
    setObjectName(QStringLiteral("OpenFolderForm"));
    UseDialogFrame(this);
    setWindowTitle(QStringLiteral("Open Image Folder"));
    setFixedSize(612, 355);
    CreateControls();
    WidenButtonsForDpi(this);
    // The preview's texts must fit beside it: a long date and time in the user's format, or a
    // wide face, widens the window.
    const QString widest =
        PreviewLabelsFor(QStringLiteral("x.jpeg"), 9998, 9999, QStringLiteral("10000x10000"),
                         999999999999LL, QDateTime(QDate(2026, 12, 28), QTime(22, 58, 58)),
                         QLocale())
            .modified;
    // Example: if the widest modified text measures 230 pixels, textRight is 642; 642 + 12 exceeds
    // 612, so the window becomes 654 wide, the 12 being the right margin.
    const int textRight = PreviewLeft + lblModified_->fontMetrics().horizontalAdvance(widest);
    if (textRight + 12 > width())
        setFixedSize(textRight + 12, height());
    // Selecting the start folder fires the tree's currentChanged, which puts the folder into the
    // combo's edit text.
    ChooseStartFolder(recentFolders);
    // From here on, a tree selection also lists the folder's images and loads a preview.
    constructing_ = false;
}

TOpenFolderForm::~TOpenFolderForm() = default;

void TOpenFolderForm::CreateControls() {
    MakeDialogLabel(this, QStringLiteral("Image Folder:"), 12, 8, "Label1");
    cmbFileName_ = new QComboBox(this);
    cmbFileName_->setObjectName(QStringLiteral("CmbFileName"));
    cmbFileName_->setEditable(true);
    // Typed text never becomes an entry by itself; accept adds it explicitly once CheckFolder has
    // passed.
    cmbFileName_->setInsertPolicy(QComboBox::NoInsert);
    cmbFileName_->setGeometry(12, 24, 311, 25);
    // A picked entry puts its own path in the box, never a text derived from its caption.
    connect(cmbFileName_, &QComboBox::activated, this, [this](int index) {
        // The item data holds the folder path, set by FillRecentFolders and accept.
        cmbFileName_->setEditText(cmbFileName_->itemData(index).toString());
    });

    sbtnAssignFolder_ = MakePictureButton(this, QStyle::SP_FileDialogContentsView,
                                          QStringLiteral("View Folder Contents"),
                                          QRect(336, 24, 30, 25), "SBtnAssignFolder");
    sbtnNewFolder_ =
        MakePictureButton(this, QStyle::SP_FileDialogNewFolder, QStringLiteral("Create New Folder"),
                          QRect(371, 24, 30, 25), "SBtnNewFolder");
    // Both buttons run inside ReportErrors, like the other actions here that list or preview
    // files.
    connect(sbtnAssignFolder_, &QPushButton::clicked, this,
            [this] { ReportErrors([this] { SBtnAssignFolderClick(); }); });
    connect(sbtnNewFolder_, &QPushButton::clicked, this,
            [this] { ReportErrors([this] { SBtnNewFolderClick(); }); });
    sbtnOpen_ = MakeDialogButton(this, QStringLiteral("Open"), QRect(430, 24, 72, 25), "SBtnOpen");
    sbtnCancel_ =
        MakeDialogButton(this, QStringLiteral("Cancel"), QRect(510, 24, 72, 25), "SBtnCancel");
    connect(sbtnOpen_, &QPushButton::clicked, this, &TOpenFolderForm::accept);
    connect(sbtnCancel_, &QPushButton::clicked, this, &TOpenFolderForm::reject);

    refreshMenu_ = new QMenu(this);
    refreshMenu_->setObjectName(QStringLiteral("RefreshMenu"));
    QAction* refresh1 = refreshMenu_->addAction(QStringLiteral("Refresh [F5]"));
    refresh1->setObjectName(QStringLiteral("Refresh1"));
    connect(refresh1, &QAction::triggered, this,
            [this] { ReportErrors([this] { RefreshView(); }); });

    // Folders only; names can be edited in place. Hidden folders (names starting with a dot)
    // hold the system's and programs' own files, not the user's pictures: they are left out.
    folderModel_ = new QFileSystemModel(this);
    // Without QDir::Files the tree shows folders only, and without QDir::Hidden the dot folders
    // are omitted.
    folderModel_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    // Writable so the edit triggers set below can rename a folder in place.
    folderModel_->setReadOnly(false);
    // Watching from the root lets index(path) in SelectTreeFolder resolve any absolute folder.
    folderModel_->setRootPath(QDir::rootPath());
    stShellTree_ = new QTreeView(this);
    stShellTree_->setObjectName(QStringLiteral("StShellTree"));
    stShellTree_->setModel(folderModel_);
    // Column 0 is the name; every other column of the model is hidden.
    for (int column = 1; column < folderModel_->columnCount(); ++column)
        stShellTree_->hideColumn(column);
    stShellTree_->header()->hide();
    stShellTree_->setEditTriggers(QAbstractItemView::EditKeyPressed |
                                  QAbstractItemView::SelectedClicked);
    stShellTree_->setSelectionMode(QAbstractItemView::SingleSelection);
    stShellTree_->setGeometry(12, 60, 210, 281);
    stShellTree_->expand(folderModel_->index(QDir::rootPath()));
    stShellTree_->setContextMenuPolicy(Qt::CustomContextMenu);
    // currentChanged fires for mouse and keyboard moves and also for SelectTreeFolder's
    // setCurrentIndex.
    connect(stShellTree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { StShellTreeFolderSelected(); });
    // The folder itself is the answer: no image goes with it.
    connect(stShellTree_, &QTreeView::doubleClicked, this, [this] {
        // Without an image selection, GetSelectedPath yields the folder alone.
        imageListBox_->clearSelection();
        ClearPreview();
        accept();
    });

    imageListBox_ = new QListWidget(this);
    imageListBox_->setObjectName(QStringLiteral("ImageListBox"));
    imageListBox_->setSelectionMode(QAbstractItemView::SingleSelection);
    imageListBox_->setIconSize(QSize(16, 16));
    imageListBox_->setUniformItemSizes(true);
    imageListBox_->setGeometry(233, 60, 165, 281);
    imageListBox_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(imageListBox_, &QListWidget::itemSelectionChanged, this,
            [this] { ReportErrors([this] { UpdatePreview(); }); });
    // Double-clicking an image, or the preview picture below, accepts with that image still
    // selected.
    connect(imageListBox_, &QListWidget::itemDoubleClicked, this, &TOpenFolderForm::accept);

    // One refresh menu serves both views; it pops up at the clicked point mapped to screen
    // coordinates.
    for (QWidget* widget :
         {static_cast<QWidget*>(stShellTree_), static_cast<QWidget*>(imageListBox_)})
        connect(widget, &QWidget::customContextMenuRequested, this,
                [this, widget](const QPoint& at) { refreshMenu_->popup(widget->mapToGlobal(at)); });

    lblImageNOf_ = MakeDialogLabel(this, QString(), PreviewLeft, 60, "LblImageNOf");
    lblImageType_ = MakeDialogLabel(this, QString(), PreviewLeft, 76, "LblImageType");
    imagePreview_ = new TImagePreview(this, PreviewLeft, PreviewBoxTop);
    connect(imagePreview_, &TImagePreview::PictureDoubleClicked, this, &TOpenFolderForm::accept);
    lblDimensions_ = MakeDialogLabel(this, QString(), PreviewLeft, 265, "LblDimensions");
    lblSize_ = MakeDialogLabel(this, QString(), PreviewLeft, 281, "LblSize");
    lblModified_ = MakeDialogLabel(this, QString(), PreviewLeft, 297, "LblModified");
    MakeLogoLabels(this, 420, 462, 316);
    // Starts with no picture, empty labels and an empty previewPath_.
    ClearPreview();
}

// Tries the first recent folder that still exists, then Pictures, then Documents; if none can be
// selected, the tree is left without a current folder.
void TOpenFolderForm::ChooseStartFolder(const QStringList& recentFolders) {
    const QString recent = FillRecentFolders(recentFolders);
    if (!recent.isEmpty() && SelectTreeFolder(recent))
        return;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    for (const QString& folder : {pictures, documents})
        if (!folder.isEmpty() && QFileInfo(folder).isDir() && SelectTreeFolder(folder))
            return;
}

// When set, folderCheck_ replaces CheckFolder's whole default path: its test, its error box and
// the removal of a recent entry.
void TOpenFolderForm::SetFolderCheck(FolderCheck check) {
    folderCheck_ = std::move(check);
}

int TOpenFolderForm::ShowModal() {
    return exec();
}

QString TOpenFolderForm::GetSelectedPath() const {
    // Combines the selected tree folder, the typed text and the selected image name.
    return SelectedPathFor(TreeFolderPath(), cmbFileName_->currentText(), SelectedImageName());
}

QString TOpenFolderForm::FillRecentFolders(const QStringList& recentFolders) {
    // The typed text is saved because clear() and addItem would otherwise change the edit text;
    // signals stay blocked while the entries are rebuilt.
    const QString typed = cmbFileName_->currentText();
    const QSignalBlocker blocker(cmbFileName_);
    cmbFileName_->clear();
    QString firstExisting;
    for (const QString& folder : recentFolders) {
        // Caption and data are the same path; folders that no longer exist are still listed, only
        // the return value skips them.
        cmbFileName_->addItem(folder, folder);
        if (firstExisting.isEmpty() && QFileInfo(folder).isDir())
            firstExisting = folder;
    }
    cmbFileName_->setEditText(typed);
    // Empty when no entry is an existing folder.
    return firstExisting;
}

void TOpenFolderForm::RemoveRecentFolder(const QString& path) {
    // Matched by the exact path text in the data; a differently spelled path is not found and
    // nothing is removed.
    const int index = cmbFileName_->findData(path);
    if (index < 0)
        return;
    const QString typed = cmbFileName_->currentText();
    cmbFileName_->removeItem(index);
    cmbFileName_->setEditText(typed);
}

// Returns the data paths in list order, including folders that accept added.
QStringList TOpenFolderForm::RecentFolderEntries() const {
    QStringList entries;
    for (int i = 0; i < cmbFileName_->count(); ++i)
        entries << cmbFileName_->itemData(i).toString();
    return entries;
}

void TOpenFolderForm::PopulateFileList(bool keepSelection) {
    // Read before the list is cleared, so keepSelection can restore the same image after a
    // refresh.
    const QString noted = SelectedImageName();
    const QSignalBlocker blocker(imageListBox_);
    // A fresh icon cache for every listing.
    shellIcons_ = TShellIcons();
    imageListBox_->clear();
    const QString folder = TreeFolderPath();
    if (!folder.isEmpty()) {
        // Each row's size hint spans the viewport width taken before any item is added.
        const int listWidth = imageListBox_->viewport()->width();
        for (const QString& name : ListImageNames(folder)) {
            auto* item = new QListWidgetItem(
                shellIcons_.Icon(GetFileIconIndex(JoinPath(folder, name))), name, imageListBox_);
            item->setSizeHint(QSize(listWidth, ItemHeight));
            // If keepSelection is false or the noted name is gone, the first row is selected below
            // instead.
            if (keepSelection && name == noted)
                imageListBox_->setCurrentItem(item);
        }
    }
    // With signals blocked, neither selection triggers UpdatePreview; callers call it themselves
    // afterwards.
    if (imageListBox_->count() > 0 && imageListBox_->selectedItems().isEmpty())
        imageListBox_->setCurrentRow(0);
}

void TOpenFolderForm::UpdatePreview() {
    const QList<QListWidgetItem*> selected = imageListBox_->selectedItems();
    const QString folder = TreeFolderPath();
    // A selection without a selected tree folder is stale, so the list is emptied with signals
    // blocked, which keeps this slot from running again.
    if (selected.isEmpty() || folder.isEmpty()) {
        if (!selected.isEmpty()) {
            const QSignalBlocker blocker(imageListBox_);
            imageListBox_->clear();
        }
        ClearPreview();
        return;
    }
    const QString path = JoinPath(folder, selected.first()->text());
    // The same image is not reloaded; after PopulateFileList keeps the selection, RefreshView's
    // UpdatePreview therefore leaves the picture as it is.
    if (path == previewPath_)
        return;
    // Recorded before Load; on an AppError ClearPreview empties it again, so selecting the same
    // image later retries.
    previewPath_ = path;
    QString dimensionText;
    try {
        // Load returns the dimension text that the labels show.
        dimensionText = imagePreview_->Load(path);
    } catch (const AppError&) {
        ClearPreview();
        // Rethrown so the caller's ReportErrors shows the error.
        throw;
    }
    const QFileInfo info(path);
    // The zero-based row and the item count are passed for the image-number label.
    ShowPreviewLabels(PreviewLabelsFor(path, imageListBox_->row(selected.first()),
                                       imageListBox_->count(), dimensionText, info.size(),
                                       info.lastModified(), QLocale()));
}

void TOpenFolderForm::ClearPreview() {
    imagePreview_->Clear();
    previewPath_.clear();
    ShowPreviewLabels(EmptyPreviewLabels());
}

void TOpenFolderForm::ShowPreviewLabels(const PreviewLabels& labels) {
    // Each label paired with the field of PreviewLabels it shows.
    const std::pair<QLabel*, const QString*> pairs[] = {{lblImageNOf_, &labels.imageNOf},
                                                        {lblImageType_, &labels.type},
                                                        {lblDimensions_, &labels.dimensions},
                                                        {lblSize_, &labels.size},
                                                        {lblModified_, &labels.modified}};
    for (const auto& [label, text] : pairs) {
        label->setText(*text);
        // adjustSize keeps a longer text from being cut at the label's earlier width.
        label->adjustSize();
    }
}

int TOpenFolderForm::GetFileIconIndex(const QString& path) {
    return shellIcons_.ShellIconIndex(path);
}

int TOpenFolderForm::ShellIconCount() const {
    return static_cast<int>(shellIcons_.ShellIconList().size());
}

// Reached from F5 and from the refresh menu alike.
void TOpenFolderForm::RefreshView() {
    const QString folder = TreeFolderPath();
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) {
        // Reselecting the folder expands its ancestors and scrolls it into view again.
        SelectTreeFolder(folder);
        // true keeps the same image selected when it still exists.
        PopulateFileList(true);
        UpdatePreview();
        return;
    }
    {
        // No usable folder: the list is emptied silently and the preview cleared directly.
        const QSignalBlocker blocker(imageListBox_);
        imageListBox_->clear();
    }
    ClearPreview();
}

bool TOpenFolderForm::SelectTreeFolder(const QString& path) {
    // Relative paths and non-folders are refused, as the model is looked up by absolute path.
    if (!QDir::isAbsolutePath(path) || !QFileInfo(path).isDir())
        return false;
    // cleanPath drops trailing separators and dot segments so the path matches the model's form.
    const QModelIndex index = folderModel_->index(QDir::cleanPath(path));
    if (!index.isValid())
        return false;
    // Every ancestor is expanded so the row is visible before scrollTo.
    for (QModelIndex above = index.parent(); above.isValid(); above = above.parent())
        stShellTree_->expand(above);
    stShellTree_->setCurrentIndex(index);
    stShellTree_->scrollTo(index);
    return true;
}

QString TOpenFolderForm::TreeFolderPath() const {
    const QModelIndex current = stShellTree_->currentIndex();
    // A current row that is not selected counts as no folder; callers treat the empty result that
    // way.
    if (!current.isValid() || !stShellTree_->selectionModel()->isSelected(current))
        return {};
    return folderModel_->filePath(current);
}

QString TOpenFolderForm::SelectedImageName() const {
    const QList<QListWidgetItem*> selected = imageListBox_->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

void TOpenFolderForm::StShellTreeFolderSelected() {
    const QString folder = TreeFolderPath();
    // Nothing happens when the combo already names this folder, compared by SameFolderText.
    if (folder.isEmpty() || SameFolderText(folder, cmbFileName_->currentText()))
        return;
    cmbFileName_->setEditText(folder);
    if (constructing_)
        return; // the first show lists the folder
    PopulateFileList(false);
    // Listing errors are not caught here; only the preview runs inside ReportErrors.
    ReportErrors([this] { UpdatePreview(); });
}

void TOpenFolderForm::SBtnAssignFolderClick() {
    const QString text = cmbFileName_->currentText();
    // An invalid text has already been reported by CheckFolder; the folder already shown needs
    // nothing.
    if (!CheckFolder(text) || SameFolderText(text, TreeFolderPath()))
        return;
    SelectTreeFolder(text);
    // Expanded so its subfolders appear at once.
    stShellTree_->expand(stShellTree_->currentIndex());
    PopulateFileList(false);
    UpdatePreview();
}

void TOpenFolderForm::SBtnNewFolderClick() {
    const QString text = cmbFileName_->currentText();
    if (!CheckFolder(text))
        return;
    // The shared dialog from NewFolderDlg(), told which folder the new one goes into.
    TNewFolderDlg& dialog = NewFolderDlg();
    dialog.Prepare(text);
    for (;;) {
        // Any result other than OK ends the loop without creating anything.
        if (dialog.ShowModal() != mrOk)
            return;
        const QString folder = dialog.NewFolderPath();
        // An existing folder is reported but still selected, as if it had been created.
        if (QFileInfo(folder).isDir()) {
            ShowStandardErrorBox(folder + QStringLiteral(" already exists."), this);
            SelectTreeFolder(folder);
            return;
        }
        // mkdir makes one level only; if the parent is missing it fails and the dialog is asked
        // again.
        if (QDir().mkdir(folder)) {
            SelectTreeFolder(folder);
            return;
        }
        // Asked again with the typed name still in the field.
        ShowStandardErrorBox(folder + QStringLiteral(" could not be created."), this);
    }
}

bool TOpenFolderForm::CheckFolder(const QString& text) {
    if (folderCheck_)
        return folderCheck_(text);
    // The default check: an absolute path to an existing folder.
    if (QDir::isAbsolutePath(text) && QFileInfo(text).isDir())
        return true;
    ShowStandardErrorBox(QStringLiteral("Please choose a valid Folder"), this);
    // An invalid text that matches a recent entry is dropped from the combo as well.
    RemoveRecentFolder(text);
    return false;
}

void TOpenFolderForm::accept() {
    const QString text = cmbFileName_->currentText();
    if (!CheckFolder(text))
        return; // the dialog stays open
    // The accepted folder joins the recent entries once, compared by exact path text.
    if (cmbFileName_->findData(text) < 0)
        cmbFileName_->addItem(text, text);
    if (!SameFolderText(text, TreeFolderPath())) {
        try {
            SelectTreeFolder(text);
            PopulateFileList(false);
        } catch (const AppError&) {
            // The folder is the answer whatever its listing does.
        }
    }
    // Closes with mrOk even when the listing above threw.
    done(mrOk);
}

// Enter goes through the same checks as the Open button.
void TOpenFolderForm::EnterPressed() {
    accept();
}

void TOpenFolderForm::showEvent(QShowEvent* event) {
    TModalDialog::showEvent(event);
    // Every show relists the tree folder, keeping the current image when possible; preview errors
    // are reported.
    PopulateFileList(true);
    ReportErrors([this] { UpdatePreview(); });
}

void TOpenFolderForm::keyPressEvent(QKeyEvent* event) {
    // F5 is consumed here; any other key keeps the base dialog's handling.
    if (event->key() == Qt::Key_F5) {
        ReportErrors([this] { RefreshView(); });
        return;
    }
    TModalDialog::keyPressEvent(event);
}
