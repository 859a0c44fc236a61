// SPDX-License-Identifier: MIT
#include "folderview/NameList.h"

bool TNameList::Append(const QString& name) {
    if (positions_.contains(name))
        return false;
    positions_.insert(name, static_cast<int>(names_.size()));
    names_.append(name);
    return true;
}

bool TNameList::Remove(const QString& name) {
    const int index = IndexOf(name);
    if (index < 0)
        return false;
    RemoveAt(index);
    return true;
}

void TNameList::RemoveAt(int index) {
    positions_.remove(names_.at(index));
    names_.removeAt(index);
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
