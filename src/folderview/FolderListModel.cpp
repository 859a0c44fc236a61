// SPDX-License-Identifier: MIT
#include "folderview/FolderListModel.h"

#include "folderview/ShellIcons.h"
#include "imaging/ImageFormats.h"

#include <QLocale>
#include <QSet>
#include <QSize>

namespace {

struct ColumnInfo {
    const char* caption;
    int width;
};
// Indexed by the Column enum, so the entries must stay in the enum's order and number ColumnCount.
constexpr ColumnInfo Columns[FolderListModel::ColumnCount] = {
    {"Name", 170}, {"Size", 80}, {"Type", 90}, {"Modified", 150}, {"Approx. Dimensions", 105}};

} // namespace

// Example: 1,263,616 bytes / 1024 = 1234.00, giving "1,234.00 KB" where the locale groups with
// commas. 1536 bytes gives "1.50 KB".
QString FolderListModel::SizeText(qint64 bytes) {
    QLocale locale;
    // Thousands separators also where the locale leaves them out by default (the C locale).
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return locale.toString(static_cast<double>(bytes) / 1024.0, 'f', 2) + QStringLiteral(" KB");
}

QString FolderListModel::ModifiedText(const QDateTime& time) {
    // One pass over one format: formatting the date and the time apart costs a second time
    // zone lookup per file.
    const QLocale locale;
    // The time is converted to local time before formatting, so the text follows the machine's
    // time zone rather than the zone stored in the value.
    return locale.toString(time.toLocalTime(), locale.dateFormat(QLocale::ShortFormat) +
                                                   QLatin1Char(' ') +
                                                   locale.timeFormat(QLocale::LongFormat));
}

// A column outside 0..ColumnCount-1 gets an empty caption and width 0 rather than reading past the
// table.
QString FolderListModel::ColumnCaption(int column) {
    return column >= 0 && column < ColumnCount ? QString::fromLatin1(Columns[column].caption)
                                               : QString();
}

int FolderListModel::ColumnWidth(int column) {
    return column >= 0 && column < ColumnCount ? Columns[column].width : 0;
}

FolderListModel::FolderListModel(const TShellIcons* icons, QObject* parent)
    : QAbstractTableModel(parent), icons_(icons) {
}

// A flat table: a valid parent has no children.
int FolderListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(order_.size());
}

int FolderListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant FolderListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= order_.size())
        return {};
    const QString& name = order_.at(index.row());
    // RowAt makes the row's texts on first access, so any role asked of a row, even ByteSizeRole,
    // formats its three texts once.
    const FileRow* row = &RowAt(index.row());
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case NameColumn:
            return name;
        case SizeColumn:
            return row->sizeText;
        case TypeColumn:
            return row->typeName;
        case ModifiedColumn:
            return row->modifiedText;
        case DimensionsColumn:
            return row->dimensions;
        }
        return {};
    case Qt::DecorationRole:
        // The icon list may be null, in which case rows have no icon.
        if (index.column() == NameColumn && icons_)
            return icons_->Icon(row->icon);
        return {};
    case Qt::TextAlignmentRole:
        if (index.column() == SizeColumn)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    case ByteSizeRole:
        return QVariant::fromValue(row->size);
    case ModifiedTimeRole:
        return row->modified;
    }
    return {};
}

QVariant FolderListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headers and out-of-range sections fall back to the base class.
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (role) {
    case Qt::DisplayRole:
        return ColumnCaption(section);
    case Qt::TextAlignmentRole:
        if (section == SizeColumn)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }
    return {};
}

const FolderListModel::FileRow* FolderListModel::Find(const QString& name) const {
    const int at = RowOf(name);
    return at < 0 ? nullptr : &RowAt(at);
}

// The mutable text fields are filled here under const and kept until UpdateRow or RenameRow clears
// textsMade. The type name comes from the name, so a rename must also make it again.
const FolderListModel::FileRow& FolderListModel::RowAt(int at) const {
    const FileRow& row = rows_.at(at);
    if (!row.textsMade) {
        row.sizeText = SizeText(row.size);
        row.typeName = ImageTypeName(order_.at(at));
        row.modifiedText = ModifiedText(row.modified);
        row.textsMade = true;
    }
    return row;
}

int FolderListModel::RowOf(const QString& name) const {
    return rowNumbers_.value(name, -1);
}

// Example: after removing row 2 of five, the names formerly at 3 and 4 are now at 2 and 3 and get
// those numbers. Every row from `first` to the end is rewritten.
void FolderListModel::RenumberFrom(int first) {
    for (int i = first; i < order_.size(); ++i)
        rowNumbers_[order_.at(i)] = i;
}

void FolderListModel::AppendRow(const QString& name, qint64 size, const QDateTime& modified,
                                int icon) {
    if (rowNumbers_.contains(name))
        return;
    FileRow row;
    row.size = size;
    row.modified = modified;
    row.icon = icon;
    const int at = static_cast<int>(order_.size());
    beginInsertRows(QModelIndex(), at, at);
    order_.append(name);
    rows_.append(row);
    rowNumbers_.insert(name, at);
    endInsertRows();
}

void FolderListModel::AppendRows(const QList<NewRow>& rows) {
    // A name gets its row number as it is found fresh (one lookup a row); the rows themselves
    // go in between the begin and end of the insertion, as views expect.
    const int first = static_cast<int>(order_.size());
    // Entries are added to rowNumbers_ before beginInsertRows. The numbers point past the current
    // end until the rows are appended below.
    rowNumbers_.reserve(rowNumbers_.size() + rows.size());
    QList<const NewRow*> fresh;
    fresh.reserve(rows.size());
    for (const NewRow& row : rows) {
        const qsizetype before = rowNumbers_.size();
        // operator[] inserts a 0 entry only for an unseen name, so an unchanged hash size means
        // the name was already there. Within one batch the first occurrence wins: with three
        // existing rows, {a, b, a} gives a=3 and b=4, and the second a is skipped.
        int& number = rowNumbers_[row.name];
        if (rowNumbers_.size() == before)
            continue; // a row of that name is there already
        number = first + static_cast<int>(fresh.size());
        // These are pointers into `rows`, which lives for the whole call.
        fresh.append(&row);
    }
    // When every name already has a row, no insert signals are sent.
    if (fresh.isEmpty())
        return;
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(fresh.size()) - 1);
    order_.reserve(order_.size() + fresh.size());
    rows_.reserve(rows_.size() + fresh.size());
    for (const NewRow* row : std::as_const(fresh)) {
        FileRow added;
        added.size = row->size;
        added.modified = row->modified;
        added.icon = row->icon;
        order_.append(row->name);
        rows_.append(added);
    }
    endInsertRows();
}

qint64 FolderListModel::RemoveRow(const QString& name) {
    const int at = RowOf(name);
    if (at < 0)
        return -1;
    // The size is read before the row is gone. Renumbering happens before endRemoveRows, so
    // anything reacting to the signal finds correct row numbers.
    const qint64 size = rows_.at(at).size;
    beginRemoveRows(QModelIndex(), at, at);
    order_.removeAt(at);
    rows_.removeAt(at);
    rowNumbers_.remove(name);
    RenumberFrom(at);
    endRemoveRows();
    return size;
}

qint64 FolderListModel::UpdateRow(const QString& name, qint64 size, const QDateTime& modified) {
    const int at = RowOf(name);
    if (at < 0)
        return -1;
    FileRow& row = rows_[at];
    const qint64 old = row.size;
    row.size = size;
    row.modified = modified;
    // Clearing the flag makes the size and time texts again on next access. The range
    // SizeColumn..ModifiedColumn also covers Type, which lies between them.
    row.textsMade = false;
    RowChanged(name, SizeColumn, ModifiedColumn);
    return old;
}

bool FolderListModel::RenameRow(const QString& oldName, const QString& newName) {
    // Renaming to the same name changes nothing and sends no signal; the result only says whether
    // the row exists.
    if (oldName == newName)
        return rowNumbers_.contains(oldName);
    if (!rowNumbers_.contains(oldName) || rowNumbers_.contains(newName))
        return false;
    // The row keeps its place. Restoring a sort order after a rename is left to SetOrder.
    const int at = rowNumbers_.take(oldName);
    rows_[at].textsMade = false;
    order_[at] = newName;
    rowNumbers_.insert(newName, at);
    // The whole row is reported changed, since the name, type and icon column may all differ. The
    // dimensions text is kept.
    RowChanged(newName, NameColumn, DimensionsColumn);
    return true;
}

void FolderListModel::SetDimensions(const QString& name, const QString& text) {
    const int at = RowOf(name);
    // An unchanged text sends no signal.
    if (at < 0 || rows_.at(at).dimensions == text)
        return;
    rows_[at].dimensions = text;
    RowChanged(name, DimensionsColumn, DimensionsColumn);
}

bool FolderListModel::SetOrder(const QStringList& order) {
    if (order.size() != order_.size())
        return false;
    QHash<QString, int> newRow;
    newRow.reserve(order.size());
    // The sizes match, every name has a row and none repeats, so `order` is a permutation of the
    // current names. Example: rows [a, b, c] with order [c, a, b] gives newRow {c:0, a:1, b:2}.
    for (int i = 0; i < order.size(); ++i)
        if (!rowNumbers_.contains(order.at(i)) || newRow.contains(order.at(i)))
            return false;
        else
            newRow.insert(order.at(i), i);
    emit layoutAboutToBeChanged();
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    // Each persistent index finds its name in the old order_ and moves to that name's new row.
    // This must run before order_ is replaced.
    for (const QModelIndex& index : before)
        after.append(this->index(newRow.value(order_.at(index.row())), index.column()));
    QList<FileRow> rows(rows_.size());
    for (int i = 0; i < order_.size(); ++i)
        rows[newRow.value(order_.at(i))] = std::move(rows_[i]);
    rows_ = std::move(rows);
    order_ = order;
    rowNumbers_ = std::move(newRow);
    changePersistentIndexList(before, after);
    emit layoutChanged();
    return true;
}

void FolderListModel::RowChanged(const QString& name, int firstColumn, int lastColumn) {
    const int at = RowOf(name);
    // The name is looked up after the change, which is why RenameRow passes the new name.
    if (at >= 0)
        emit dataChanged(index(at, firstColumn), index(at, lastColumn));
}
