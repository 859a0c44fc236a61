// SPDX-License-Identifier: MIT
#include "dialogs/ShellListModel.h"

#include "dialogs/RenameRules.h"
#include "folderview/BitmapCache.h"
#include "folderview/FolderListModel.h"
#include "imaging/AppError.h"
#include "imaging/Bitmap.h"
#include "imaging/ImageFormats.h"
#include "imaging/PictureLoading.h"
#include "platform/FileOperations.h"

#include <QIcon>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QUrl>

namespace {

// The header captions, indexed by the section number that headerData has already checked against 0
// and ColumnCount.
const char* const ColumnCaptions[] = {"Name", "Size", "Type", "Modified"};

// A name that can stand for one entry of the folder: not empty, no separator, not "." or "..".
bool IsPlainName(const QString& name) {
    // For example "photo.jpg" passes, while "", "a/b", "." and ".." fail, so a rename made through
    // setData stays inside folder_.
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QStringLiteral(".") &&
           name != QStringLiteral("..");
}

} // namespace

TShellListModel::TShellListModel(QObject* parent) : QAbstractTableModel(parent) {
}

// Every Name cell in thumbnail mode gets this size: 40 wider and 36 taller than the ThumbSize
// square that Thumbnail draws.
QSize TShellListModel::ThumbnailCellSize() {
    // Room for the picture and two lines of caption.
    return {ThumbSize + 40, ThumbSize + 36};
}

void TShellListModel::List(const QString& folder, const QString& mask) {
    // Every state change sits between the reset calls, so views let go of their old indexes before
    // entries_ changes.
    beginResetModel();
    folder_ = folder;
    mask_ = mask;
    entries_ = ListShellEntries(folder, mask);
    // Icons and cached thumbnails are thrown away, so a folder that is listed again shows its
    // current pictures and no entries keyed by paths that have gone.
    icons_ = TShellIcons();
    thumbnailCache_.clear();
    endResetModel();
}

void TShellListModel::Reload() {
    // Uses the same folder and mask again, which picks up files that were added, removed or
    // renamed outside the model.
    List(folder_, mask_);
}

void TShellListModel::SetThumbnails(bool on) {
    // Only the Name column's decoration and size hint depend on thumbnails_, so only that column
    // is reported as changed.
    if (thumbnails_ == on)
        return;
    thumbnails_ = on;
    // An empty list emits nothing, since rowCount() - 1 would be row -1.
    if (!entries_.isEmpty())
        emit dataChanged(index(0, NameColumn), index(rowCount() - 1, NameColumn),
                         {Qt::DecorationRole, Qt::SizeHintRole});
}

QString TShellListModel::PathOf(int row) const {
    // Rows outside entries_ give an empty string rather than a path.
    return row >= 0 && row < entries_.size() ? JoinPath(folder_, entries_.at(row).name) : QString();
}

int TShellListModel::RowOf(const QString& name, Qt::CaseSensitivity sensitivity) const {
    // Linear search that returns the first match, or -1. With Qt::CaseInsensitive, "A.JPG" finds
    // the row of "a.jpg".
    for (int row = 0; row < entries_.size(); ++row) {
        if (entries_.at(row).name.compare(name, sensitivity) == 0)
            return row;
    }
    return -1;
}

int TShellListModel::rowCount(const QModelIndex& parent) const {
    // A flat table: only the invisible root has rows.
    return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

int TShellListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TShellListModel::data(const QModelIndex& index, int role) const {
    // The row check keeps an index held across a reset from reading past entries_.
    if (!index.isValid() || index.row() >= entries_.size())
        return {};
    const ShellEntry& entry = entries_.at(index.row());
    // Decoration, size hint, edit text and alignment are answered before the DisplayRole switch;
    // all other roles give an empty value.
    if (role == Qt::DecorationRole && index.column() == NameColumn)
        return Decoration(index.row());
    // Every thumbnail cell has the same size, whatever its icon.
    if (role == Qt::SizeHintRole && thumbnails_ && index.column() == NameColumn)
        return ThumbnailCellSize();
    // The editor starts from the bare name.
    if (role == Qt::EditRole && index.column() == NameColumn)
        return entry.name;
    if (role == Qt::TextAlignmentRole && index.column() == SizeColumn)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case NameColumn:
        return entry.name;
    case SizeColumn:
        // Folders show no size; only files get a size text.
        return entry.folder ? QString() : FolderListModel::SizeText(entry.size);
    case TypeColumn:
        // The type text of a file comes from its name, so it can change after a rename.
        return entry.folder ? QStringLiteral("File Folder") : ImageTypeName(entry.name);
    case ModifiedColumn:
        return FolderListModel::ModifiedText(entry.modified);
    }
    return {};
}

QVariant TShellListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= ColumnCount)
        return {};
    return QString::fromLatin1(ColumnCaptions[section]);
}

Qt::ItemFlags TShellListModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // Every valid cell can be dragged, because mimeData turns its row into a file URL; only the
    // name cell is editable, which matches setData.
    if (index.isValid())
        flags |= Qt::ItemIsDragEnabled;
    if (index.isValid() && index.column() == NameColumn)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool TShellListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.column() != NameColumn || role != Qt::EditRole)
        return false;
    ShellEntry& entry = entries_[index.row()];
    const QString newName = value.toString();
    // An unchanged name counts as success and leaves the disk alone.
    if (newName == entry.name)
        return true;
    // An unusable name is reported through RenameFailed, the same way as a rename that fails on
    // disk.
    if (!IsPlainName(newName)) {
        emit RenameFailed(UnableToRenameMessage());
        return false;
    }
    const QString oldPath = JoinPath(folder_, entry.name);
    const QString newPath = JoinPath(folder_, newName);
    QString error;
    // The file is renamed on disk first, and entries_ changes only after that succeeds, so the
    // list never shows a name the file does not have.
    if (!RenameWithoutReplacing(oldPath, newPath, &error)) {
        // The rename's own error text is passed on when it gives one; otherwise the general
        // message is used.
        emit RenameFailed(error.isEmpty() ? UnableToRenameMessage() : error);
        return false;
    }
    entry.name = newName;
    // The cached picture under the old path would never be looked up again; the new path loads on
    // demand.
    thumbnailCache_.remove(oldPath);
    // The whole row is reported, because the type text and the icon both follow the name.
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), ColumnCount - 1));
    emit Renamed(oldPath, newPath);
    return true;
}

QStringList TShellListModel::mimeTypes() const {
    return {QStringLiteral("text/uri-list")};
}

QMimeData* TShellListModel::mimeData(const QModelIndexList& indexes) const {
    QList<QUrl> urls;
    QList<int> rows;
    // Selecting several columns of one row still gives one URL, because rows remembers the rows
    // already added. For example, Name and Size of row 3 yield a single URL.
    for (const QModelIndex& index : indexes) {
        if (index.isValid() && !rows.contains(index.row())) {
            rows << index.row();
            urls << QUrl::fromLocalFile(PathOf(index.row()));
        }
    }
    // The caller takes ownership of the returned QMimeData, as QAbstractItemModel::mimeData
    // requires.
    auto* data = new QMimeData;
    data->setUrls(urls);
    return data;
}

Qt::DropActions TShellListModel::supportedDragActions() const {
    // A drag only offers copying, so dropping it never moves the file.
    return Qt::CopyAction;
}

// The order of precedence is the folder icon, then a thumbnail when thumbnails are on and the file
// is a supported image, then the icon of the file's type. A thumbnail that could not be made falls
// through to the type icon.
QVariant TShellListModel::Decoration(int row) const {
    const ShellEntry& entry = entries_.at(row);
    if (entry.folder)
        return icons_.FolderIcon();
    const QString path = PathOf(row);
    if (thumbnails_ && IsSupportedImage(path)) {
        const QIcon picture = Thumbnail(path);
        if (!picture.isNull())
            return picture;
    }
    return icons_.Icon(icons_.ShellIconIndex(path));
}

QIcon TShellListModel::Thumbnail(const QString& path) const {
    // The cache keeps every result per path, a null icon included, so an unreadable file is not
    // loaded again on each repaint until List clears the cache.
    const auto found = thumbnailCache_.constFind(path);
    if (found != thumbnailCache_.constEnd())
        return found.value();
    QIcon icon;
    try {
        TBitmap bitmap;
        QString dimensionText;
        LoadFittedPreview(path, ThumbSize, ThumbSize, &bitmap, dimensionText, true);
        // Centred in a square, so that every caption sits at the same height.
        QPixmap square(ThumbSize, ThumbSize);
        square.fill(Qt::transparent);
        QPainter painter(&square);
        // The picture is centred in the square. For example, with a ThumbSize of 96, a 96x64
        // preview is drawn at (0, 16).
        painter.drawImage((ThumbSize - bitmap.Width()) / 2, (ThumbSize - bitmap.Height()) / 2,
                          bitmap.Image());
        // Painting ends before the pixmap is handed to QIcon.
        painter.end();
        icon = QIcon(square);
    } catch (const AppError&) {
        // An unreadable file keeps the icon of its type.
    }
    thumbnailCache_.insert(path, icon);
    return icon;
}
