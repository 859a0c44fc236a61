// SPDX-License-Identifier: MIT
#pragma once

#include "folderview/FolderViewHost.h"
#include "folderview/LoadThread.h"
#include "folderview/ThumbnailPool.h"

#include <QHash>
#include <QImage>
#include <QSet>
#include <QStringList>
#include <deque>
#include <optional>

// The folder as one slice of thumbnail rendering sees it. The folder model provides it.
class LoaderWork {
public:
    virtual ~LoaderWork() = default;
    virtual QString FolderPath() const = 0;
    virtual const QStringList& ImageFiles() const = 0;
    virtual const QStringList& ListOrder() const = 0;
    virtual bool IsLoaded(const QString& name) const = 0;
    virtual int LoadedCount() const = 0;
    // Position of `name` in ImageFiles (its thumbnail slot), -1 when not listed.
    virtual int SlotOf(const QString& name) const = 0;
    // Changes whenever a listed file changed, moved, was renamed or taken off, or the folder
    // moved: tiles requested before are dropped on arrival and requested again.
    virtual quint64 Generation() const = 0;
    // Stores a rendered 76 x 76 tile in the thumbnail slot `index`.
    virtual void PutThumbnail(const QImage& tile, int index) = 0;
    // The file is done (rendered, or given up on); its approximate dimensions when known.
    virtual void MarkLoaded(const QString& name, const QString& dimensionText) = 0;
    virtual const QImage& ErrorThumbnail() const = 0;
};

// One time slice of thumbnail loading, run on the UI thread. The decoding itself runs ahead on
// the thumbnail pool's workers; the slice puts the tiles they finished into the cache, fills the
// dimension texts and redraws, then hands the workers the next few files in the order the user
// looks at them: the files from the first visible one (or from where the previous slice stopped
// while the view did not move) forward to the end, and then backward. Tiles are installed in the
// order they were asked for, however the workers finish them.
class TLoadSlice {
public:
    static constexpr int SliceBudgetMs = 300;
    static constexpr int ShortSliceBudgetMs = 100;

    TLoadSlice(LoaderWork& work, FolderViewHost& host, TThumbnailPool& pool,
               ThumbnailQueue::ResultReady resultReady = {});

    // Installs finished tiles for up to the slice budget and requests the next files;
    // `running` says whether the loader may go on.
    SliceOutcome Run(bool running);
    // Cancels the requests not started; no result is taken any more.
    void Close() { queue_.Close(); }

    int Anchor() const { return anchor_; }
    int Cursor() const { return cursor_; }
    // Files handed to the workers and not installed yet.
    int Requested() const { return static_cast<int>(requested_.size()); }

private:
    // The first visible index in the scan order, and that order.
    int FirstVisible(const QStringList*& order);
    int NearestIconItem();
    // Drops requests not started yet.
    void CancelWaiting();
    // Installs one finished tile; false when it was stale (dropped).
    bool Install(const ThumbnailResult& result, int first);
    // Hands the workers the next files of `order` not loaded and not requested yet.
    void RequestNext(const QStringList& order, int first);
    bool IsVisibleSlot(int slot, int first) const;

    LoaderWork& work_;
    FolderViewHost& host_;
    ThumbnailQueue queue_;
    // The files asked for and not installed yet, in the order asked; the finished ones by name.
    std::deque<QString> issued_;
    QHash<QString, ThumbnailResult> arrived_;
    QSet<QString> requested_;
    SliceOutcome last_;
    int anchor_ = -1;
    int cursor_ = 0;
    // Positions in the scan order: every file from `first` up to `forward_`, and from
    // `backward_` + 1 up to `first`, is loaded, so no pass looks at them again.
    int forward_ = 0;
    int backward_ = -1;
    const QStringList* lastOrder_ = nullptr;
    quint64 generation_ = 0;
    // The nearest-item search is redone only when the list scrolls or changes its extent.
    struct NearestCache {
        QPoint origin;
        QRect bounds;
        int row = -1;
    };
    std::optional<NearestCache> nearest_;
};
