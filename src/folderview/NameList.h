// SPDX-License-Identifier: MIT
#pragma once

#include <QHash>
#include <QStringList>

// An ordered list of file names without duplicates, with exact (letter-case sensitive) lookup
// of a name and its position that stays fast for folders of many thousand files. Appending and
// looking up take constant time; removing a name renumbers the names after it.
class TNameList {
public:
    const QStringList& Names() const { return names_; }
    int Count() const { return static_cast<int>(names_.size()); }
    bool IsEmpty() const { return names_.isEmpty(); }
    bool Contains(const QString& name) const { return positions_.contains(name); }
    // Position of `name`, -1 when absent.
    int IndexOf(const QString& name) const { return positions_.value(name, -1); }
    const QString& At(int index) const { return names_.at(index); }

    // Appends `name` unless present; false when it was.
    bool Append(const QString& name);
    // Makes room for `count` names in all, so a long listing appends without regrowing.
    void Reserve(qsizetype count);
    // Removes `name` when present; false when it was not.
    bool Remove(const QString& name);
    void RemoveAt(int index);
    // Puts `newName` in the place of `oldName`. When `newName` is present already, `oldName` is
    // only removed, so the list stays without duplicates. False when `oldName` is absent.
    bool Replace(const QString& oldName, const QString& newName);
    void Clear();

private:
    QStringList names_;
    QHash<QString, int> positions_; // name -> its index in names_
};
