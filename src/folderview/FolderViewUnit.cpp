// SPDX-License-Identifier: MIT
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
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Dragged files of a folder view, between the views of this program only: the source view.
const QString DragFormat = QStringLiteral("application/x-orvo-folder-view");

// The payload is only the source form's address as decimal text; DragSource finds the view by
// matching it against the open folders, so a view that has closed matches nothing. The QMimeData
// goes to the caller, and Qt's drag and model machinery take ownership of it.
QMimeData* MakeDragData(const TFolderViewForm* source) {
    auto* data = new QMimeData;
    data->setData(DragFormat, QByteArray::number(reinterpret_cast<quintptr>(source)));
    return data;
}

} // namespace

// The advanced list's view of the folder's rows: the names can be edited in place (the edit
// renames the file), rows drag as files of this view, and the rows of cut files look dimmed.
class TFolderListProxy : public QIdentityProxyModel {
public:
    // Holds references to the form and its file operations, so both must outlive the proxy; the
    // destructor deletes listProxy_ before fileOps_.
    TFolderListProxy(TFolderViewForm& form, const TFolderFileOps& fileOps, QObject* parent)
        : QIdentityProxyModel(parent), form_(form), fileOps_(fileOps) {}

    // Every valid row can be dragged, but only the Name column can be edited; the root index gets
    // neither flag.
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        Qt::ItemFlags flags = QIdentityProxyModel::flags(index);
        if (index.isValid())
            flags |= Qt::ItemIsDragEnabled;
        if (index.isValid() && index.column() == FolderListModel::NameColumn)
            flags |= Qt::ItemIsEditable;
        return flags;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        // The editor starts from the shown text. For dimming, a row maps to its file name through
        // ListOrder, and value() gives an empty name for a row out of range.
        if (role == Qt::EditRole)
            role = Qt::DisplayRole;
        if (role == Qt::ForegroundRole && index.isValid() &&
            fileOps_.IsDimmed(form_.Model().ListOrder().value(index.row())))
            return QApplication::palette().brush(QPalette::Disabled, QPalette::Text);
        return QIdentityProxyModel::data(index, role);
    }
    // This always returns false, so the view keeps the old text until the rename itself changes
    // the model. The queued call has the form as its context, so it is dropped if the form is
    // destroyed first.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (role != Qt::EditRole || !index.isValid())
            return false;
        // The rename runs once the editor has closed: its messages are modal.
        const QString oldName = form_.Model().ListOrder().value(index.row());
        const QString newName = value.toString();
        QTimer::singleShot(0, &form_, [form = &form_, oldName, newName] {
            form->RenameInPlace(oldName, newName);
        });
        return false;
    }
    QStringList mimeTypes() const override { return {DragFormat}; }
    // The indexes are ignored: the drag carries only the source form, and DropOnView moves that
    // form's current selection.
    QMimeData* mimeData(const QModelIndexList&) const override { return MakeDragData(&form_); }
    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }
    // Tells the views that the rows' looks changed.
    void RowsRestyled() {
        if (rowCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1),
                             {Qt::ForegroundRole});
    }

private:
    TFolderViewForm& form_;
    const TFolderFileOps& fileOps_;
};

// The construction order matters: the model takes this form as its host, fileOps_ needs the model,
// and the proxy needs fileOps_. The paste lambda uses filmstrip_ and listProxy_, which are created
// below, so fileOps_ must not emit before the constructor ends.
TFolderViewForm::TFolderViewForm(FolderViewMain& mainForm)
    : QWidget(mainForm.MainWindowWidget()), main_(mainForm) {
    setObjectName(QStringLiteral("FolderViewForm"));
    setMinimumSize(100, 100);
    model_ = std::make_unique<TFolderModel>(*this);
    fileOps_ = new TFolderFileOps(*model_, this);
    connect(fileOps_, &TFolderFileOps::pasteStateChanged, this, [this] {
        // The count comes from the main window's shared file clipboard, not from this view.
        pasteCount_ = static_cast<int>(main_.FileClipboard().Paths().size());
        filmstrip_->SetPasteItem(fileOps_->PasteItem().enabled, pasteCount_);
        listProxy_->RowsRestyled();
    });
    connect(fileOps_, &TFolderFileOps::rescanFailed, this, &TFolderViewForm::ShowErrorMessage);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    CreateMenu();
    layout->setMenuBar(menuBar_);
    filmstrip_ = new TFilmstrip(*model_, *this, this);
    filmstrip_->setObjectName(QStringLiteral("LargeFilmPanel"));
    layout->addWidget(filmstrip_);
    CreateList();
    layout->addWidget(imageView_, 1);
    statusBar_ = new QStatusBar(this);
    statusBar_->setObjectName(QStringLiteral("StatusBar1"));
    filesPanel_ = new QLabel(statusBar_);
    filesPanel_->setMinimumWidth(300);
    selectionPanel_ = new QLabel(statusBar_);
    selectionPanel_->setMinimumWidth(50);
    statusBar_->addWidget(filesPanel_);
    statusBar_->addWidget(selectionPanel_, 1);
    layout->addWidget(statusBar_);
    layout->addStretch(0);

    // A single-shot 1 ms timer; resizeEvent starts it only when it is idle, so a burst of resizes
    // ends in one ApplyDockState(false). That call rearranges the controls only if floating_
    // changed since the last apply.
    hackTimer_ = new QTimer(this);
    hackTimer_->setObjectName(QStringLiteral("HackTimer"));
    hackTimer_->setSingleShot(true);
    hackTimer_->setInterval(1);
    connect(hackTimer_, &QTimer::timeout, this, [this] { ApplyDockState(false); });

    // Setting wasFloating_ here makes the first ApplyDockState see no change; the controls are
    // arranged directly instead.
    wasFloating_ = floating_;
    ArrangeControls(floating_);
    filmstrip_->DrawSprockets(-1, true);
}

TFolderViewForm::~TFolderViewForm() {
    // Closing is begun first, so IsClosing is true and the resize, show, selection and column
    // handlers return early during teardown.
    if (!model_->IsClosing())
        model_->BeginClosing();
    if (!main_.ShuttingDown()) {
        try {
            main_.FitTabArea(this);
        } catch (const std::exception&) {
            // A folder can always be closed.
        }
    }
    // The order of deletion is: the list views detached, the filmstrip and stacked lists (which
    // own the views), the proxy that watches the model, fileOps_ that the proxy references, and
    // the model last.
    main_.ForgetFolder(this);
    // The controls that look at the model go before it; the model waits for its loader.
    hackTimer_->stop();
    DetachListViews();
    delete filmstrip_;
    filmstrip_ = nullptr;
    delete imageView_;
    imageView_ = nullptr;
    delete listProxy_;
    listProxy_ = nullptr;
    delete fileOps_;
    fileOps_ = nullptr;
    // Exceptions from the model are swallowed, so the destructor never throws.
    try {
        model_.reset();
    } catch (const std::exception&) {
        // As above: errors while freeing the cache do not keep the folder open.
    }
}

void TFolderViewForm::CreateMenu() {
    menuBar_ = new QMenuBar(this);
    menuBar_->setObjectName(QStringLiteral("MainMenu1"));
    QMenu* file = menuBar_->addMenu(QStringLiteral("File"));
    dock1_ = file->addAction(QStringLiteral("Return to Filmstrip"));
    dock1_->setObjectName(QStringLiteral("Dock1"));
    connect(dock1_, &QAction::triggered, this, &TFolderViewForm::DockView);
    file->addSeparator();
    closeFolder1_ = file->addAction(QStringLiteral("Close Folder"));
    closeFolder1_->setObjectName(QStringLiteral("CloseFolder1"));
    connect(closeFolder1_, &QAction::triggered, this, &TFolderViewForm::CloseFolder);

    QMenu* view = menuBar_->addMenu(QStringLiteral("View"));
    // A QActionGroup is exclusive by default, so checking one style unchecks the others; Details
    // starts checked. SetListStyle finds these actions by their object names.
    styleGroup_ = new QActionGroup(this);
    const struct {
        const char* name;
        const char* caption;
        ListStyle style;
    } styles[] = {{"SmallIcons1", "Small Icons", ListStyle::SmallIcon},
                  {"List1", "List", ListStyle::List},
                  {"Details1", "Details", ListStyle::Details}};
    for (const auto& s : styles) {
        QAction* item = view->addAction(QString::fromLatin1(s.caption));
        item->setObjectName(QString::fromLatin1(s.name));
        item->setCheckable(true);
        item->setChecked(s.style == ListStyle::Details);
        styleGroup_->addAction(item);
        // The style is copied because styles is a local array that is gone once CreateMenu
        // returns.
        const ListStyle style = s.style;
        connect(item, &QAction::triggered, this, [this, style] { SetListStyle(style); });
    }
}

void TFolderViewForm::CreateList() {
    imageView_ = new QStackedWidget(this);
    imageView_->setObjectName(QStringLiteral("ImageView"));
    listProxy_ = new TFolderListProxy(*this, *fileOps_, this);
    listProxy_->setSourceModel(&model_->ListModel());
    // removingRows_ marks a row removal, so any selection changes it causes are ignored by
    // ListSelectionChanged.
    connect(listProxy_, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this] { removingRows_ = true; });
    connect(listProxy_, &QAbstractItemModel::rowsRemoved, this, [this] { removingRows_ = false; });
    // New rows may be wider than the columns: fitted once the additions are done.
    connect(listProxy_, &QAbstractItemModel::rowsInserted, this, [this] {
        // Only the floating list is fitted. fitColumnsQueued_ folds many inserts into one
        // FitListColumns on the next event-loop turn, and FitListColumns clears the flag.
        if (floating_ && !fitColumnsQueued_) {
            fitColumnsQueued_ = true;
            QTimer::singleShot(0, this, &TFolderViewForm::FitListColumns);
        }
    });

    detailsView_ = new QTreeView(imageView_);
    detailsView_->setObjectName(QStringLiteral("ImageViewDetails"));
    detailsView_->setRootIsDecorated(false);
    detailsView_->setItemsExpandable(false);
    detailsView_->setUniformRowHeights(true);
    detailsView_->setAllColumnsShowFocus(true);
    detailsView_->setModel(listProxy_);
    for (int column = 0; column < FolderListModel::ColumnCount; ++column)
        detailsView_->setColumnWidth(column, FolderListModel::ColumnWidth(column));
    QHeaderView* header = detailsView_->header();
    header->setSectionsClickable(true);
    header->setSectionsMovable(false);
    // The tree's own sorting stays off; a header click reorders through SortByColumn.
    connect(header, &QHeaderView::sectionClicked, this, &TFolderViewForm::SortByColumn);

    iconsView_ = new QListView(imageView_);
    iconsView_->setObjectName(QStringLiteral("ImageViewIcons"));
    iconsView_->setModel(listProxy_);
    QItemSelectionModel* own = iconsView_->selectionModel();
    // Both lists share the details view's selection model, so they show one selection.
    // setSelectionModel does not delete the old model, so the icons list's own model is deleted
    // here.
    iconsView_->setSelectionModel(detailsView_->selectionModel());
    delete own;
    iconsView_->setViewMode(QListView::ListMode);
    iconsView_->setResizeMode(QListView::Adjust);
    iconsView_->setWrapping(true);
    // Small icons, as in the details style.
    iconsView_->setIconSize(detailsView_->iconSize().isValid()
                                ? detailsView_->iconSize()
                                : QSize(style()->pixelMetric(QStyle::PM_SmallIconSize),
                                        style()->pixelMetric(QStyle::PM_SmallIconSize)));

    for (QAbstractItemView* list : {static_cast<QAbstractItemView*>(detailsView_),
                                    static_cast<QAbstractItemView*>(iconsView_)}) {
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        list->setSelectionBehavior(QAbstractItemView::SelectRows);
        // F2 edits the name in place; a click on a selected row keeps its meaning for the
        // selection (Ctrl+click deselects it).
        list->setEditTriggers(QAbstractItemView::EditKeyPressed);
        list->setDragEnabled(true);
        list->setDragDropMode(QAbstractItemView::DragDrop);
        list->setDefaultDropAction(Qt::CopyAction);
        list->setAcceptDrops(true);
        list->viewport()->setAcceptDrops(true);
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        // In both styles the context menu is the filmstrip's thumbnail menu, placed at the click's
        // global position.
        connect(list, &QWidget::customContextMenuRequested, this, [this, list](const QPoint& p) {
            filmstrip_->ShowThumbMenu(list->viewport()->mapToGlobal(p));
        });
        // Drag and drop events arrive at the viewports and keys at the lists, so both are
        // filtered.
        list->installEventFilter(this);
        list->viewport()->installEventFilter(this);
    }
    // One connection covers both lists, because they share this selection model.
    connect(detailsView_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TFolderViewForm::ListSelectionChanged);
    imageView_->addWidget(detailsView_);
    imageView_->addWidget(iconsView_);
    imageView_->setCurrentWidget(detailsView_);
}

QString TFolderViewForm::FolderPath() const {
    return model_->FolderPath();
}

QString TFolderViewForm::FolderCaption() const {
    return model_->FolderCaption();
}

void TFolderViewForm::OpenFolder(const QString& path) {
    model_->OpenFolder(path);
}

// --- docking ---

bool TFolderViewForm::IsFloating() const {
    return floating_;
}

// The model holds the one closing flag the whole form checks.
bool TFolderViewForm::IsClosing() const {
    return model_->IsClosing();
}

int TFolderViewForm::FilmPanelHeight() const {
    return TFilmstrip::PanelHeight;
}

void TFolderViewForm::ArrangeControls(bool floating) {
    // A floating view shows its menu, status bar and lists; a docked view shows only the
    // filmstrip.
    menuBar_->setVisible(floating);
    statusBar_->setVisible(floating);
    imageView_->setVisible(floating);
    filmstrip_->setVisible(!floating);
}

void TFolderViewForm::ShowViewCaption() {
    // A floating window shows the full folder path; a docked tab shows the shorter caption.
    SetViewCaption(floating_ ? FolderPath() : FolderCaption());
}

void TFolderViewForm::ApplyDockState(bool refresh) {
    // The controls change only when floating_ differs from the last applied state. A floating
    // window is shown only while the main window shows advanced views; a docked one is always
    // visible.
    const bool changed = floating_ != wasFloating_;
    if (changed) {
        ArrangeControls(floating_);
        ShowViewCaption();
        main_.FitTabArea();
        filmstrip_->MenuItems().AdvancedFolderView1->setVisible(!floating_);
        setVisible(floating_ ? main_.AdvancedViewsVisible() : true);
    }
    if (refresh)
        model_->SelectionChanged(-1, true);
    if (floating_ && changed) {
        FitListColumns();
        ScrollSelectedRowIntoView();
    }
    // This is recorded last, so a later call with no change does only the refresh.
    wasFloating_ = floating_;
}

void TFolderViewForm::ScrollSelectedRowIntoView() {
    const QString last = model_->LastSelected();
    // Nothing scrolls when there is no last selected file or it is not in the list, because RowOf
    // then gives a negative row.
    const int row = last.isEmpty() ? -1 : model_->ListModel().RowOf(last);
    if (row >= 0)
        ActiveListView()->scrollTo(listProxy_->index(row, 0), QAbstractItemView::EnsureVisible);
}

void TFolderViewForm::FloatView() {
    if (floating_ || IsClosing())
        return;
    // The tab is removed before reparenting. setParent with Qt::Window makes the view a top-level
    // window that is owned by the main window and stays on top.
    main_.RemoveFolderTab(this);
    floating_ = true;
    setParent(main_.MainWindowWidget(), Qt::Window | Qt::WindowStaysOnTopHint);
    resize(undockedSize_);
    const QScreen* mainScreen = main_.MainWindowWidget()->screen();
    const QScreen* screen = mainScreen ? mainScreen : QApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    // The window is centred on the main window's screen: a 1920×1080 area at (0,0) and an 800×600
    // window give (560,240). With no screen, a 1024×768 area is used.
    move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
    ApplyDockState(true);
    // The view may still be hidden, because ApplyDockState keeps it hidden when advanced views are
    // off.
    if (isVisible()) {
        activateWindow();
        ActiveListView()->setFocus();
    }
}

void TFolderViewForm::DockView() {
    if (!floating_ || IsClosing())
        return;
    // The floating size is kept, so FloatView restores it next time.
    undockedSize_ = size();
    floating_ = false;
    hide();
    setWindowFlags(Qt::Widget);
    // The tab is added after the flags make the view a plain child widget again.
    main_.AddFolderTab(this);
    ApplyDockState(true);
}

// --- closing ---

void TFolderViewForm::CloseFolder() {
    // The flag is set before close(), so closeEvent skips the confirmation.
    closeWithoutPrompt_ = true;
    close();
}

void TFolderViewForm::closeEvent(QCloseEvent* event) {
    // A second close during closing is accepted without repeating the teardown.
    if (model_->IsClosing()) {
        event->accept();
        return;
    }
    // Only closing a floating window through its title bar asks.
    if (floating_ && !closeWithoutPrompt_ &&
        !NotificationDlg().Confirm(NotificationPrompt::CloseFolder)) {
        event->ignore();
        return;
    }
    // After BeginClosing, any errors from FolderClosed are swallowed. deleteLater frees the form
    // once the event returns, and the destructor does the rest.
    model_->BeginClosing();
    hackTimer_->stop();
    if (!main_.ShuttingDown()) {
        try {
            main_.FolderClosed(this);
        } catch (const std::exception&) {
            // A folder can always be closed.
        }
    }
    event->accept();
    deleteLater();
}

void TFolderViewForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (IsClosing())
        return;
    if (!hackTimer_->isActive())
        hackTimer_->start();
}

void TFolderViewForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (IsClosing())
        return;
    // Showing re-applies the control layout for the current dock state and refits the main
    // window's tab area.
    ArrangeControls(floating_);
    main_.FitTabArea();
}

// --- the advanced list ---

QAbstractItemView* TFolderViewForm::ActiveListView() const {
    // The List and SmallIcon styles share iconsView_ and differ only in flow.
    return listStyle_ == ListStyle::Details ? static_cast<QAbstractItemView*>(detailsView_)
                                            : static_cast<QAbstractItemView*>(iconsView_);
}

void TFolderViewForm::SetListStyle(ListStyle style) {
    listStyle_ = style;
    if (style == ListStyle::Details) {
        imageView_->setCurrentWidget(detailsView_);
        FitListColumns();
    } else {
        // List fills columns from top to bottom and SmallIcon fills rows from left to right; both
        // wrap.
        iconsView_->setFlow(style == ListStyle::List ? QListView::TopToBottom
                                                     : QListView::LeftToRight);
        iconsView_->setWrapping(true);
        imageView_->setCurrentWidget(iconsView_);
    }
    const char* name = style == ListStyle::Details ? "Details1"
                       : style == ListStyle::List  ? "List1"
                                                   : "SmallIcons1";
    // The menu check follows the style by object name, so a call from code keeps the radio item in
    // step.
    for (QAction* item : styleGroup_->actions())
        if (item->objectName() == QLatin1String(name))
            item->setChecked(true);
}

void TFolderViewForm::FitListColumns() {
    // The flag is cleared first, so rows inserted while fitting can queue another fit.
    fitColumnsQueued_ = false;
    if (!detailsView_ || IsClosing())
        return;
    // Each column as wide as its caption and its widest shown text, never below its first width.
    for (int column = 0; column < FolderListModel::ColumnCount; ++column) {
        detailsView_->resizeColumnToContents(column);
        // Example: a column with a first width of 120 whose contents need 80 stays at 120; one
        // whose contents need 200 grows to 200.
        detailsView_->setColumnWidth(column, std::max(detailsView_->columnWidth(column),
                                                      FolderListModel::ColumnWidth(column)));
    }
}

void TFolderViewForm::SortByColumn(int column) {
    sortColumn_ = column;
    // The order is descending only when the same column is clicked again while ascending; every
    // other click sorts ascending, so repeated clicks alternate.
    sortAscending_ = !(column == lastSortColumn_ && sortAscending_);
    const QStringList order = SortedListOrder(model_->ListModel(), column, sortAscending_);
    // syncingList_ makes ListSelectionChanged ignore the selection signals caused by reordering.
    syncingList_ = true;
    model_->ListModel().SetOrder(order);
    syncingList_ = false;
    lastSortColumn_ = sortColumn_;
    detailsView_->header()->setSortIndicatorShown(true);
    detailsView_->header()->setSortIndicator(column, sortAscending_ ? Qt::AscendingOrder
                                                                    : Qt::DescendingOrder);
}

void TFolderViewForm::RenameInPlace(const QString& oldName, const QString& newName) {
    // Empty or unchanged names do nothing; only AppError is reported here, and other exceptions
    // propagate.
    if (IsClosing() || oldName.isEmpty() || oldName == newName)
        return;
    try {
        ::RenameInPlace(*model_, oldName, newName);
    } catch (const AppError& error) {
        HelpDlg().ShowErrorMessage(error.Message());
    }
}

// Passes the Qt selection change on to the folder model by file name. Rows outside ListOrder are
// skipped, and each row counts once even when several ranges cover it.
void TFolderViewForm::ListSelectionChanged(const QItemSelection& selected,
                                           const QItemSelection& deselected) {
    if (syncingList_ || removingRows_ || IsClosing())
        return;
    const QStringList& order = model_->ListOrder();
    const auto rowsOf = [&order](const QItemSelection& selection) {
        QList<int> rows;
        for (const QItemSelectionRange& range : selection)
            for (int row = range.top(); row <= range.bottom(); ++row)
                if (row >= 0 && row < order.size() && !rows.contains(row))
                    rows.append(row);
        return rows;
    };
    // Selected rows are handled after deselected ones, so the last selected row wins. Example:
    // with row 0 selected, a shift-select of rows 2 to 4 removes 0, adds 2, 3 and 4, and reports
    // row 4.
    int changedRow = -1;
    for (int row : rowsOf(deselected)) {
        if (model_->IsSelected(order.at(row)))
            model_->RemoveFromSelection(order.at(row));
        changedRow = row;
    }
    for (int row : rowsOf(selected)) {
        if (!model_->IsSelected(order.at(row)))
            model_->AddToSelection(order.at(row));
        changedRow = row;
    }
    if (changedRow >= 0)
        model_->SelectionChanged(changedRow, true);
}

// Works the other way from ListSelectionChanged, putting the model's selection into the shared Qt
// selection model; selected names missing from the list are skipped.
void TFolderViewForm::SyncListSelection() {
    if (!detailsView_)
        return;
    const QStringList& order = model_->ListOrder();
    QHash<QString, int> rowOf;
    rowOf.reserve(order.size());
    for (int row = 0; row < order.size(); ++row)
        rowOf.insert(order.at(row), row);
    QList<int> rows;
    for (const QString& name : model_->SelectedFiles())
        if (const auto it = rowOf.constFind(name); it != rowOf.cend())
            rows.append(*it);
    std::sort(rows.begin(), rows.end());
    QItemSelection selection;
    const int lastColumn = FolderListModel::ColumnCount - 1;
    // Consecutive rows merge into full-width ranges, so rows {1,2,3,7} become the ranges 1–3 and
    // 7–7.
    for (qsizetype i = 0; i < rows.size();) {
        qsizetype j = i;
        while (j + 1 < rows.size() && rows.at(j + 1) == rows.at(j) + 1)
            ++j;
        selection.select(listProxy_->index(rows.at(i), 0),
                         listProxy_->index(rows.at(j), lastColumn));
        i = j + 1;
    }
    // syncingList_ keeps the selectionChanged this causes from coming back into the model. The
    // current index moves to the last selected file with NoUpdate, which leaves the selection
    // untouched.
    syncingList_ = true;
    QItemSelectionModel* selectionModel = detailsView_->selectionModel();
    selectionModel->select(selection, QItemSelectionModel::ClearAndSelect);
    const QString last = model_->LastSelected();
    if (const auto it = rowOf.constFind(last); !last.isEmpty() && it != rowOf.cend())
        selectionModel->setCurrentIndex(listProxy_->index(*it, 0), QItemSelectionModel::NoUpdate);
    syncingList_ = false;
}

int TFolderViewForm::ListTopRow() const {
    // Gives the item at point (1,1) of the viewport, or -1 when nothing is there, as in an empty
    // list.
    const QModelIndex top = ActiveListView()->indexAt(QPoint(1, 1));
    return top.isValid() ? top.row() : -1;
}

QPoint TFolderViewForm::ListViewOrigin() const {
    const QAbstractItemView* list = ActiveListView();
    return {list->horizontalScrollBar()->value(), list->verticalScrollBar()->value()};
}

QRect TFolderViewForm::ListItemsBounds() const {
    const QAbstractItemView* list = ActiveListView();
    // The content extent is each scroll bar's maximum plus the viewport size on that axis.
    return {0, 0, list->horizontalScrollBar()->maximum() + list->viewport()->width(),
            list->verticalScrollBar()->maximum() + list->viewport()->height()};
}

QPoint TFolderViewForm::ListRowPosition(int index) const {
    const QAbstractItemView* list = ActiveListView();
    // The scroll offset is added to the on-screen rectangle, so the point is relative to the
    // content rather than the viewport.
    return list->visualRect(listProxy_->index(index, 0)).topLeft() + ListViewOrigin();
}

// --- the file commands ---

void TFolderViewForm::SetPasteState(bool enabled, const QStringList& paths, bool cut) {
    // The paste item and the dimmed cut rows are updated after fileOps_ has taken the new state.
    pasteCount_ = static_cast<int>(paths.size());
    fileOps_->SetPasteState(enabled, paths, cut);
    filmstrip_->SetPasteItem(fileOps_->PasteItem().enabled, pasteCount_);
    listProxy_->RowsRestyled();
}

// --- dragging files between folder views ---

void TFolderViewForm::StartThumbDrag(const QStringList& names) {
    if (names.isEmpty() || IsClosing())
        return;
    // The QDrag is parented to the filmstrip, and exec blocks until the drag ends; the payload
    // names the view, not these files.
    auto* drag = new QDrag(filmstrip_);
    drag->setMimeData(MakeDragData(this));
    drag->exec(Qt::CopyAction);
}

TFolderViewForm* TFolderViewForm::DragSource(const QMimeData& data) const {
    if (!data.hasFormat(DragFormat))
        return nullptr;
    // Text that is not a number reads as 0, and no open view has that address.
    const quintptr id = data.data(DragFormat).toULongLong();
    for (TFolderViewForm* view : main_.OpenFolders())
        if (reinterpret_cast<quintptr>(view) == id && !view->IsClosing())
            return view;
    return nullptr;
}

bool TFolderViewForm::CanAcceptDrop(const QMimeData& data) const {
    const TFolderViewForm* source = DragSource(data);
    // AcceptsFolderDrop decides from the source and target folder paths; a closing target or an
    // unknown source refuses.
    return source && !IsClosing() && AcceptsFolderDrop(source->FolderPath(), FolderPath());
}

void TFolderViewForm::DropOnView(const QMimeData& data) {
    TFolderViewForm* source = DragSource(data);
    // The drop was queued, so the source is looked up and checked again in case it closed in the
    // meantime.
    if (!source || !CanAcceptDrop(data))
        return;
    // The move goes through the shared file clipboard: the source's selection is cut there, then
    // pasted into this folder.
    source->CutSelected();
    PasteHere();
}

void TFolderViewForm::DetachListViews() {
    // Deleting the stacked lists sends events from one list while the other is already gone:
    // this form stops watching both, and forgets them, before either is freed.
    for (QAbstractItemView* list : {static_cast<QAbstractItemView*>(detailsView_),
                                    static_cast<QAbstractItemView*>(iconsView_)}) {
        if (!list)
            continue;
        list->removeEventFilter(this);
        list->viewport()->removeEventFilter(this);
    }
    detailsView_ = nullptr;
    iconsView_ = nullptr;
}

bool TFolderViewForm::eventFilter(QObject* watched, QEvent* event) {
    // onList is false once DetachListViews has nulled the views, so events during deletion fall
    // through. It is true only for the viewports, so key presses on the lists themselves reach
    // HandleKey.
    const bool onList = detailsView_ && iconsView_ &&
                        (watched == detailsView_->viewport() || watched == iconsView_->viewport());
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
        if (onList) {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (drag->mimeData() && CanAcceptDrop(*drag->mimeData())) {
                drag->setDropAction(Qt::CopyAction);
                drag->accept();
            } else {
                drag->ignore();
            }
            // Drag events over the lists are always consumed, so the views' own drop handling
            // never runs.
            return true;
        }
        break;
    case QEvent::Drop:
        if (onList) {
            auto* drop = static_cast<QDropEvent*>(event);
            if (drop->mimeData() && CanAcceptDrop(*drop->mimeData())) {
                drop->setDropAction(Qt::CopyAction);
                drop->accept();
                // The move runs after the drag has ended in the source view.
                const QByteArray id = drop->mimeData()->data(DragFormat);
                QTimer::singleShot(0, this, [this, id] {
                    QMimeData data;
                    data.setData(DragFormat, id);
                    DropOnView(data);
                });
            } else {
                drop->ignore();
            }
            return true;
        }
        break;
    case QEvent::KeyPress:
        // Keys HandleKey does not use go on to the list, for example the arrow keys.
        if (!onList && HandleKey(static_cast<QKeyEvent*>(event)))
            return true;
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
