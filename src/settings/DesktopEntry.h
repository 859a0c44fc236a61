// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

// The program's desktop entry: how the desktop's menus and file managers learn that the program
// opens its image extensions. It lives in the user's own applications folder.

// The MIME types of an extension (none when the program does not read the extension): the shared
// MIME database's name first, then the older name some systems still use.
QStringList MimeTypesForExtension(const QString& extension);
// Every MIME type the program opens, each once, in registration order.
QStringList ProgramMimeTypes();

// "com.tamblin.OrvoImageBrowser2": the program's name towards the desktop (desktop entry,
// icon, AppStream component).
QString ProgramAppId();
// "com.tamblin.OrvoImageBrowser2.desktop". The user's entry has the same name as the one a
// package installs, so it stands in for that entry instead of adding a second menu item.
QString DesktopEntryId();
// $XDG_DATA_HOME/applications/com.tamblin.OrvoImageBrowser2.desktop
QString DesktopEntryPath();
// The program's icon in the user's own icon theme folder (hicolor, scalable), written with the
// user's entry, so the entry shows the icon also when the program is not installed.
QString UserIconPath();

// One argument of an Exec line: quoted and escaped as the desktop entry format wants it.
QString QuoteExecArgument(const QString& argument);
// The whole entry for the program at `programPath`: it runs the program with "/nosplash" and the
// file, and lists every MIME type of ProgramMimeTypes().
QByteArray DesktopEntryText(const QString& programPath);
// The entry a package installs: the program found on the search path, any number of files.
QByteArray InstalledDesktopEntryText();
// True when the entry file at `path` exists and starts the program at `programPath`.
bool DesktopEntryStartsProgram(const QString& path, const QString& programPath);

// Writes the entry for the program (replacing an older one) atomically. Throws AppError when the
// file cannot be written.
void InstallDesktopEntry(const QString& programPath);
// An entry written while the program ran under `startPath` is rewritten for `longPath`.
void FixDesktopEntry(const QString& longPath, const QString& startPath);
// Removes the entry when it starts the program at `programPath`; another copy's is left alone,
// and so is an entry installed for all users. The user's icon goes with the entry. An entry
// of the program's earlier name ("orvo-image-browser-2.desktop") is removed as well.
void RemoveDesktopEntry(const QString& programPath);
