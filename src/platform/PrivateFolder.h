// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// True when `path` is, by lstat, a real folder (not a link) owned by the current user that
// no one else can write to; its group and other permissions are then removed, so it ends at
// mode 0700. A folder that others could write to may already hold their files and is refused.
bool IsPrivateFolder(const QString& path);

// Makes sure `path` is a folder private to the current user (see IsPrivateFolder), creating
// it with mode 0700 when missing (its parent must exist, unless `createParents`). Returns
// false when the folder cannot be used.
bool EnsurePrivateFolder(const QString& path, bool createParents);

// Makes a new folder with mode 0700 under `parent`, named `prefix` and six random characters
// (mkdtemp), for when the usual name is taken by someone else. Empty when none can be made.
QString MakeFreshPrivateFolder(const QString& parent, const QString& prefix);

// Gives a file mode 0600. False when that fails.
bool MakeFileOwnerOnly(const QString& path);

// The numeric id of the current user, for per-user names in shared places.
unsigned CurrentUserId();
