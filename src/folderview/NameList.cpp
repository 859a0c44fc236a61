// SPDX-License-Identifier: MIT
#include "folderview/NameList.h"

bool TNameList::Append(const QString& name) {
    // One lookup: the slot is made when absent, which the grown count shows.
    const qsizetype before = positions_.size();
    int& position = positions_[name];
    if (positions_.size() == before)
        return false;
    // The index is taken before the append: with three names the new one gets 3, which is where
    // names_.append puts it.
    position = static_cast<int>(names_.size());
    names_.append(name);
    return true;
}

void TNameList::Reserve(qsizetype count) {
    names_.reserve(count);
    positions_.reserve(count);
}

bool TNameList::Remove(const QString& name) {
    const int index = IndexOf(name);
    if (index < 0)
        return false;
    RemoveAt(index);
    return true;
}

void TNameList::RemoveAt(int index) {
    // `index` must be in range: names_.at reads the name to unmap before the list shrinks.
    positions_.remove(names_.at(index));
    names_.removeAt(index);
    // Each name after the removed one has moved down by one, so its stored position is rewritten;
    // removing the first of n names costs n - 1 updates.
    for (int i = index; i < names_.size(); ++i)
        positions_[names_.at(i)] = i;
}

bool TNameList::Replace(const QString& oldName, const QString& newName) {
    const int index = IndexOf(oldName);
    if (index < 0)
        return false;
    if (oldName == newName)
        return true;
    if (positions_.contains(newName)) {
        // `newName` keeps its own position; only the slot of `oldName` goes, which renumbers the
        // names after it.
        RemoveAt(index);
        return true;
    }
    positions_.remove(oldName);
    positions_.insert(newName, index);
    names_[index] = newName;
    return true;
}

void TNameList::Clear() {
    names_.clear();
    positions_.clear();
}
