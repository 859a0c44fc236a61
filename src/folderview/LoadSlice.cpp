// SPDX-License-Identifier: MIT
#include "folderview/LoadSlice.h"

#include "folderview/BitmapCache.h"
#include "imaging/GenUtilUnit.h"
#include "imaging/ImageFormats.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdlib>

TLoadSlice::TLoadSlice(LoaderWork& work, FolderViewHost& host, TThumbnailPool& pool,
                       ThumbnailQueue::ResultReady resultReady)
    : work_(work), host_(host), queue_(pool, std::move(resultReady)) {
}

// The slice's outcome steers the loader's pause: `found` means short pauses instead of an idle
// wait, and `slow` or `background` lengthen them.
SliceOutcome TLoadSlice::Run(bool running) {
    // Nothing to look at: wait without rendering.
    if (!host_.FilmstripVisible() && !host_.IsFloating()) {
        // The previous outcome is returned with only `slow` set, so the loader pauses at least as
        // long as slow work while nothing is shown.
        CancelWaiting();
        last_.slow = true;
        return last_;
    }
    // From here each slice reports afresh; an empty outcome (not running, folder gone, all files
    // loaded) makes the loader go idle.
    last_ = SliceOutcome();
    if (!running || !QFileInfo(work_.FolderPath()).isDir() ||
        work_.LoadedCount() >= work_.ImageFiles().size()) {
        CancelWaiting();
        return last_;
    }
    queue_.SetForeground(host_.IsCurrentFolder());
    if (work_.Generation() != generation_) {
        // Files changed, moved or went: what is in flight comes back stale and is asked again,
        // and the positions start afresh.
        generation_ = work_.Generation();
        requested_.clear();
        issued_.clear();
        arrived_.clear();
        anchor_ = -1;
    }

    QElapsedTimer clock;
    clock.start();
    const QStringList* order = nullptr;
    // FirstVisible must run before RequestNext, which dereferences `order`.
    const int first = FirstVisible(order);
    for (ThumbnailResult& result : queue_.TakeFinished())
        if (result.request.generation == generation_ &&
            requested_.contains(result.request.name)) // else stale: asked again meanwhile
            arrived_.insert(result.request.name, std::move(result));
    bool redraw = false;
    // Tiles are installed in the order they were issued: with `a`, `b`, `c` issued and only `b`
    // and `c` arrived, nothing is installed and both wait in `arrived_` for `a`.
    while (!issued_.empty() && arrived_.contains(issued_.front())) {
        const ThumbnailResult result = arrived_.take(issued_.front());
        issued_.pop_front();
        if (!Install(result, first))
            continue;
        last_.found = true;
        redraw = redraw || IsVisibleSlot(result.request.slot, first);
        const qint64 elapsed = clock.elapsed();
        // After off-screen or background work the slice stops at 100 ms instead of 300, leaving
        // the UI thread free sooner.
        if ((last_.slow || last_.background) && elapsed > ShortSliceBudgetMs)
            break;
        if (elapsed > SliceBudgetMs)
            break;
    }
    if (redraw)
        host_.RedrawStrip();
    // Requesting after installing lets the finished tiles' places in the pool's bound be refilled
    // in this same slice.
    RequestNext(*order, first);
    if (!requested_.isEmpty()) {
        // Work is under way: the pause is chosen as for the file the workers serve next.
        if (!last_.found) {
            // With nothing installed, the pause is judged from the last position handed out: not
            // slow only when docked and `cursor_` lies within one strip width of slots after
            // `anchor_`.
            const double visibleSlots = static_cast<double>(host_.ThumbImageWidth()) / SlotWidth;
            last_.slow =
                !(anchor_ <= cursor_ && cursor_ - anchor_ <= visibleSlots && !host_.IsFloating());
            last_.background = !host_.IsCurrentFolder();
        }
        // Outstanding requests keep the loader on short pauses rather than the 30-step idle wait.
        last_.found = true;
    }
    return last_;
}

bool TLoadSlice::Install(const ThumbnailResult& result, int first) {
    const ThumbnailRequest& request = result.request;
    // Removed even when stale, so a later RequestNext may ask for the file again.
    requested_.remove(request.name);
    const QStringList& files = work_.ImageFiles();
    // Dropped when the file list changed since the request or its slot now holds another file.
    if (request.generation != work_.Generation() || request.slot < 0 ||
        request.slot >= files.size() || files.at(request.slot) != request.name)
        return false;
    const RenderedThumbnail& rendered = result.rendered;
    if (rendered.ok) {
        work_.PutThumbnail(rendered.tile, request.slot);
        work_.MarkLoaded(request.name, rendered.dimensionText);
    } else {
        // Unreadable, damaged or vanished: the error thumbnail (none when the file is gone),
        // and the file is not tried again until it changes.
        if (rendered.fileExists)
            work_.PutThumbnail(work_.ErrorThumbnail(), request.slot);
        work_.MarkLoaded(request.name, QString());
    }
    // Work beyond the visible part of a docked filmstrip is off-screen work.
    cursor_ = host_.IsFloating() ? cursor_ : request.slot;
    const double visibleSlots = static_cast<double>(host_.ThumbImageWidth()) / SlotWidth;
    last_.slow =
        !(first <= request.slot && request.slot - first <= visibleSlots && !host_.IsFloating());
    last_.background = !host_.IsCurrentFolder();
    return true;
}

bool TLoadSlice::IsVisibleSlot(int slot, int first) const {
    // Integer division: at offset 0 with a strip exactly three slots wide, `lastVisible` is 3, so
    // a partly shown slot counts.
    const int lastVisible =
        (host_.ThumbScrollPosition() * ScrollUnit + host_.ThumbImageWidth()) / SlotWidth;
    return slot >= first && lastVisible >= slot;
}

void TLoadSlice::CancelWaiting() {
    // Retargeting to nothing returns the requests not started; they leave `requested_` and
    // `issued_`, so a result for them is dropped on arrival and they can be asked for again.
    const std::vector<ThumbnailRequest> cancelled = queue_.Retarget({});
    if (cancelled.empty())
        return;
    for (const ThumbnailRequest& request : cancelled)
        requested_.remove(request.name);
    std::erase_if(issued_, [this](const QString& name) { return !requested_.contains(name); });
}

void TLoadSlice::RequestNext(const QStringList& order, int first) {
    CancelWaiting();
    const int count = static_cast<int>(order.size());
    // Positions restart at a new first visible file, a switch between docked and floating order,
    // or a shorter list: first 5 of 20 gives `forward_` 5 and `backward_` 4; first 25 of 20 gives
    // 20 and 19.
    if (first != anchor_ || &order != lastOrder_ || forward_ > count) {
        forward_ = std::clamp(first, 0, count);
        backward_ = std::min(first, count) - 1;
    }
    anchor_ = first;
    lastOrder_ = &order;
    // Zero or negative when the pool's bound is already filled, and then nothing new is requested.
    const int wanted = queue_.Pool().QueueBound() - static_cast<int>(requested_.size());
    std::vector<ThumbnailRequest> requests;
    const auto consider = [&](int position) {
        const QString& name = order.at(position);
        if (requested_.contains(name))
            return;
        const int slot = work_.SlotOf(name);
        if (slot < 0)
            return;
        requests.push_back({name, JoinPath(work_.FolderPath(), name), slot, generation_});
        requested_.insert(name);
        issued_.push_back(name);
        cursor_ = position;
    };
    // Loaded files at the front of each direction are passed for good; the files behind a
    // requested one are looked at again next time (its request may be dropped).
    while (forward_ < count && work_.IsLoaded(order.at(forward_)))
        ++forward_;
    // This pass does not move `forward_`, so files requested here are looked at again if their
    // request is cancelled.
    for (int i = forward_; i < count && static_cast<int>(requests.size()) < wanted; ++i)
        if (!work_.IsLoaded(order.at(i)))
            consider(i);
    // The backward pass runs only once every file from `first` to the end is loaded.
    if (forward_ >= count) {
        while (backward_ >= 0 && work_.IsLoaded(order.at(backward_)))
            --backward_;
        for (int i = backward_; i >= 0 && static_cast<int>(requests.size()) < wanted; --i)
            if (!work_.IsLoaded(order.at(i)))
                consider(i);
    }
    if (!requests.empty())
        queue_.Retarget(std::move(requests));
}

int TLoadSlice::FirstVisible(const QStringList*& order) {
    if (!host_.IsFloating()) {
        order = &work_.ImageFiles();
        return host_.ThumbScrollPosition() * ScrollUnit / SlotWidth;
    }
    order = &work_.ListOrder();
    const FolderViewHost::ListStyle style = host_.AdvancedListStyle();
    const bool iconStyle =
        style == FolderViewHost::ListStyle::Icon || style == FolderViewHost::ListStyle::SmallIcon;
    // Icon layouts have no top row, so the item nearest the view's origin stands in for it.
    const int row = iconStyle ? NearestIconItem() : host_.ListTopRow();
    return row >= 0 ? row : 0;
}

int TLoadSlice::NearestIconItem() {
    const QPoint origin = host_.ListViewOrigin();
    const QRect bounds = host_.ListItemsBounds();
    if (nearest_ && nearest_->origin == origin && nearest_->bounds == bounds && nearest_->row >= 0)
        return nearest_->row;
    int best = -1;
    int bestDx = 0;
    int bestDy = 0;
    const int rows = static_cast<int>(work_.ListOrder().size());
    for (int row = 0; row < rows; ++row) {
        const QPoint position = host_.ListRowPosition(row);
        const int dx = std::abs(position.x() - origin.x());
        const int dy = std::abs(position.y() - origin.y());
        // A row replaces the best only when it is no farther on either axis: with origin (0,100),
        // rows at (0,0), (80,0), (0,100), (80,100), (0,200) give row 2, and the search stops at
        // the fifth row, whose dy of 100 exceeds the best's 0.
        if ((best < 0 || dx <= bestDx) && (best < 0 || dy <= bestDy)) {
            best = row;
            bestDx = dx;
            bestDy = dy;
        }
        if (best >= 0 && bestDy < dy)
            break;
    }
    // A result of -1 is stored but never served from the cache.
    nearest_ = NearestCache{origin, bounds, best};
    return best;
}
