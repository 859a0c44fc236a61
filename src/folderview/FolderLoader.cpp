// SPDX-License-Identifier: MIT
#include "folderview/FolderLoader.h"

#include "folderview/FolderModel.h"

#include <QFileInfo>

namespace {
TThumbnailPool& PoolOrShared(TThumbnailPool* pool) {
    // Without a pool of its own, the loader uses the shared one, both for the slice and for the
    // thread count in the wake rule.
    return pool ? *pool : TThumbnailPool::Shared();
}
} // namespace

TFolderLoader::TFolderLoader(TFolderModel& model, FolderViewHost& host, LoaderTiming timing,
                             TThumbnailPool* pool)
    : model_(model), thread_(std::make_unique<TLoadThread>(
                         &model, [this] { return slice_.Run(thread_->IsRunning()); },
                         [this] { PeriodicRescan(); }, timing)),
      slice_(*this, host, PoolOrShared(pool),
             [thread = thread_.get(), threads = PoolOrShared(pool).ThreadCount()](int waiting) {
                 // Finished tiles are waiting, and the workers are about to run dry: the next
                 // slice should come now rather than after the pause.
                 if (waiting <= threads)
                     thread->Wake();
             }) {
}

TFolderLoader::~TFolderLoader() {
    // The slice is closed before the thread is stopped and waited for.
    slice_.Close();
    thread_->StopAndWait();
}

void TFolderLoader::Stop() {
    // Loading stops and the slice closes, but the thread object remains, so Start can resume
    // loading.
    thread_->StopLoading();
    slice_.Close();
}

void TFolderLoader::Start() {
    thread_->StartLoading();
}

void TFolderLoader::PeriodicRescan() {
    // A folder that no longer exists as a directory, deleted or moved, is not rescanned.
    if (QFileInfo(model_.FolderPath()).isDir())
        model_.RescanFolder(TFolderModel::rmFull, true);
}

QString TFolderLoader::FolderPath() const {
    return model_.FolderPath();
}
const QStringList& TFolderLoader::ImageFiles() const {
    return model_.ImageFiles();
}
const QStringList& TFolderLoader::ListOrder() const {
    return model_.ListOrder();
}
bool TFolderLoader::IsLoaded(const QString& name) const {
    return model_.IsLoaded(name);
}
int TFolderLoader::LoadedCount() const {
    return model_.LoadedCount();
}
int TFolderLoader::SlotOf(const QString& name) const {
    // The model's IndexOf serves as the slot number.
    return model_.IndexOf(name);
}
quint64 TFolderLoader::Generation() const {
    return model_.Generation();
}
void TFolderLoader::PutThumbnail(const QImage& tile, int index) {
    model_.PutThumbnail(tile, index);
}
void TFolderLoader::MarkLoaded(const QString& name, const QString& dimensionText) {
    model_.MarkLoaded(name, dimensionText);
}
const QImage& TFolderLoader::ErrorThumbnail() const {
    return model_.ErrorThumbnail();
}
