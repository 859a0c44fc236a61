// SPDX-License-Identifier: MIT
#include "folderview/FolderChangeHandler.h"

#include "folderview/FolderModel.h"
#include "folderview/FolderViewHost.h"
#include "imaging/AppError.h"
#include "imaging/ImageFormats.h"
#include "platform/FolderWatcher.h"

#include <QFileInfo>

namespace {

// A path without its trailing "/" (the root stays "/").
QString WithoutTrailingSlash(QString path) {
    // The size check keeps the root intact: "/pics/" becomes "/pics", while "/" stays "/" instead
    // of becoming empty.
    if (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

// The directory part (without trailing "/", the root as "/") and the name part of a path.
struct SplitPath {
    QString folder;
    QString name;
};
// Example: "/pics/a.jpg" gives "/pics" and "a.jpg", "/a.jpg" gives "/" and "a.jpg", and a path
// without "/" gives an empty folder and the whole path as name. A path ending in "/" gives an
// empty name, which FileRenamed tests for.
SplitPath Split(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return {QString(), path};
    return {slash == 0 ? QStringLiteral("/") : path.left(slash), path.mid(slash + 1)};
}

} // namespace

TFolderChangeHandler::TFolderChangeHandler(TFolderModel& model, FolderViewHost& host,
                                           QObject* parent)
    : QObject(parent), model_(model), host_(host), watcher_(new FolderWatcher(this)) {
    connect(watcher_, &FolderWatcher::fileCreated, this, &TFolderChangeHandler::FileCreated);
    connect(watcher_, &FolderWatcher::fileDeleted, this, &TFolderChangeHandler::FileDeleted);
    connect(watcher_, &FolderWatcher::fileRenamed, this, &TFolderChangeHandler::FileRenamed);
    connect(watcher_, &FolderWatcher::fileChanged, this, &TFolderChangeHandler::FileChanged);
    connect(watcher_, &FolderWatcher::folderUpdated, this, &TFolderChangeHandler::FolderUpdated);
    connect(watcher_, &FolderWatcher::folderDeleted, this, &TFolderChangeHandler::FolderDeleted);
    connect(watcher_, &FolderWatcher::folderRenamed, this, &TFolderChangeHandler::FolderRenamed);
}

TFolderChangeHandler::~TFolderChangeHandler() = default;

// Once the model is closing, no new watch is prepared, started or repointed. Stop, by contrast,
// acts in any state.
void TFolderChangeHandler::PrepareWatch(const QString& folder) {
    if (!model_.IsClosing())
        watcher_->prepare(folder);
}

void TFolderChangeHandler::Watch(const QString& folder) {
    if (model_.IsClosing())
        return;
    watcher_->setFolder(folder);
    watcher_->setActive(true);
}

void TFolderChangeHandler::Repoint(const QString& folder) {
    if (!model_.IsClosing())
        watcher_->setFolder(folder);
}

void TFolderChangeHandler::Stop() {
    watcher_->setActive(false);
}

bool TFolderChangeHandler::IsWatching() const {
    return watcher_->isWatching();
}

// AppError is shown with its own message, and any other std::exception with what() decoded from
// the local 8-bit encoding. Exceptions of other types are not caught here.
template <typename Step> void TFolderChangeHandler::Run(Step step, bool showErrors) {
    // Reports arrive from the event loop: an error must end here, never unwind into it.
    try {
        step();
    } catch (const AppError& error) {
        if (showErrors)
            host_.ShowErrorMessage(error.Message());
    } catch (const std::exception& error) {
        if (showErrors)
            host_.ShowErrorMessage(QString::fromLocal8Bit(error.what()));
    }
}

// Both sides lose a trailing "/" so that "/pics/" and "/pics" count as the same folder. The
// comparison is otherwise exact, letter case included.
bool TFolderChangeHandler::IsWatchedFolder(const QString& path) const {
    return WithoutTrailingSlash(path) == WithoutTrailingSlash(model_.FolderPath());
}

void TFolderChangeHandler::FileCreated(const QString& path) {
    if (model_.IsClosing() || !IsSupportedImage(path))
        return;
    const QString name = Split(path).name;
    // The file can be gone again by the time the report is handled. A name that is already listed
    // is not added a second time.
    if (!QFileInfo::exists(path) || model_.IsListed(name))
        return;
    Run(
        [&] {
            model_.AddFileByName(name, false, true);
            model_.RescanFolder(TFolderModel::rmAddNew);
        },
        true);
}

void TFolderChangeHandler::FileDeleted(const QString& path) {
    if (model_.IsClosing() || !IsSupportedImage(path))
        return;
    const QString name = Split(path).name;
    // There is no existence check here: only the listed name matters, since the file is already
    // gone.
    if (!model_.IsListed(name))
        return;
    Run(
        [&] {
            model_.RemoveFile(name, false, false, true);
            model_.RescanFolder(TFolderModel::rmRemoveGone);
        },
        true);
}

void TFolderChangeHandler::FileRenamed(const QString& oldPath, const QString& newPath) {
    if (model_.IsClosing() || !IsSupportedImage(newPath))
        return;
    const SplitPath from = Split(oldPath);
    const SplitPath to = Split(newPath);
    // Stripped to the same form Split gives its folder part, so the equality tests below can
    // match.
    const QString folder = WithoutTrailingSlash(model_.FolderPath());
    // Example: "/pics/a.jpg" to "/pics/b.jpg" is a rename in place. "/other/a.jpg" to
    // "/pics/a.jpg" is a move in, and the reverse is a move out. A move that also changes the name
    // matches none of the three branches and is ignored.
    if (from.folder == to.folder && !from.name.isEmpty() && !to.name.isEmpty()) {
        Run([&] { model_.RenameEntry(from.name, to.name, false); }, true);
    } else if (from.name == to.name && to.folder == folder && !model_.IsListed(to.name)) {
        // moved in from another folder
        Run(
            [&] {
                model_.AddFileByName(to.name, false, false);
                model_.RescanFolder(TFolderModel::rmAddNew);
            },
            true);
    } else if (from.name == to.name && from.folder == folder && to.folder != folder &&
               model_.IsListed(from.name)) {
        // moved out to another folder
        Run(
            [&] {
                model_.RemoveFile(from.name, false, false, true);
                model_.RescanFolder(TFolderModel::rmRemoveGone);
            },
            true);
    }
}

void TFolderChangeHandler::FileChanged(const QString& path) {
    if (model_.IsClosing() || !IsSupportedImage(path))
        return;
    const QString name = Split(path).name;
    // Errors are dropped, because this only refreshes a row that is already listed.
    if (model_.IsListed(name))
        Run([&] { model_.RefreshFileInfo(name); }, false);
}

void TFolderChangeHandler::FolderUpdated(const QString& path) {
    if (model_.IsClosing() || !IsWatchedFolder(path))
        return;
    Run([&] { model_.RescanFolder(TFolderModel::rmFull, false); }, false);
}

void TFolderChangeHandler::FolderDeleted(const QString& path) {
    // Only the watched folder itself; the watcher reports no sub-folders.
    if (model_.IsClosing() || !IsWatchedFolder(path))
        return;
    // Only the host is told. The model itself is left as it is here.
    host_.FolderWasDeleted();
}

void TFolderChangeHandler::FolderRenamed(const QString& oldPath, const QString& newPath) {
    if (model_.IsClosing() || !IsWatchedFolder(oldPath))
        return;
    // The new path is stored without a trailing "/" so that later IsWatchedFolder and Split
    // comparisons match it.
    Run([&] { model_.SetFolderPath(WithoutTrailingSlash(newPath)); }, true);
}
