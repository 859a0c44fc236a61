// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>
#include <functional>

// One plain file of a folder, as the file system reports it.
struct FolderEntry {
    QString name;          // without folder
    qint64 size = 0;       // bytes
    qint64 modifiedMs = 0; // last write, milliseconds since the epoch
};

// The plain files of `folder` (links followed; no dot files, directories, devices, sockets or
// broken links) whose names `wanted` accepts, in the order the file system returns them. Only
// the accepted names are looked at further, so a folder is read about as fast as the system
// allows. A folder that cannot be read yields nothing. For a large folder `wanted` is called on
// several threads at once.
QList<FolderEntry> ReadFolderEntries(const QString& folder,
                                     const std::function<bool(const QString& name)>& wanted);
