// SPDX-License-Identifier: MIT
#include "folderview/ThumbnailPool.h"

#include "imaging/SharedThumbnails.h"

#include "platform/ThreadPriority.h"

#include <QCoreApplication>
#include <QThread>
#include <algorithm>
#include <pthread.h>
#include <string>

// Shared by its ThumbnailQueue, the pool's queues_ and any worker rendering one of its requests;
// every field is read and written under the pool's mutex_. The shared_ptr keeps the state alive
// for a worker whose decode outlasts Close.
struct TThumbnailPool::QueueState {
    ThumbnailQueue::ResultReady resultReady;
    std::deque<ThumbnailRequest> waiting;
    std::vector<ThumbnailResult> finished;
    // Requests taken by workers and not yet returned; Outstanding adds them to the waiting ones.
    int inProgress = 0;
    bool foreground = true;
    bool closed = false;
};

TThumbnailPool::TThumbnailPool(int threads, RenderFunction render) : render_(std::move(render)) {
    if (!render_) {
        // The store is made here, on the creating thread, and copied to the workers.
        render_ = [store = TSharedThumbnails::ForThisProgram()](const QString& path) {
            return RenderThumbnail(path, store);
        };
    }
    // At least one worker, even when idealThreadCount reports 0 or less.
    if (threads < 1)
        threads = std::max(1, QThread::idealThreadCount());
    workers_.reserve(static_cast<size_t>(threads));
    for (int i = 0; i < threads; ++i) {
        workers_.emplace_back([this] { WorkerLoop(); });
        // Named for debuggers and `top -H` (at most 15 characters).
        const std::string name = "thumbnails " + std::to_string(i + 1);
        pthread_setname_np(workers_.back().native_handle(), name.c_str());
    }
}

TThumbnailPool::~TThumbnailPool() {
    {
        std::lock_guard locker(mutex_);
        // Workers waiting in NextRequest wake to see ending_ and return false; a worker mid-decode
        // finishes its current file before join returns.
        ending_ = true;
        for (const auto& queue : queues_)
            queue->waiting.clear();
    }
    workAvailable_.notify_all();
    for (std::thread& worker : workers_)
        worker.join();
}

namespace {
TThumbnailPool* sharedPool = nullptr;
void EndSharedPool() {
    delete sharedPool;
    sharedPool = nullptr;
}
} // namespace

TThumbnailPool& TThumbnailPool::Shared() {
    // Made and ended on the UI thread: it lives until the application object goes, so no decode
    // outlives the libraries it uses.
    if (!sharedPool) {
        sharedPool = new TThumbnailPool();
        // Without an application object no post routine is registered, and the pool is not deleted
        // by EndSharedPool.
        if (QCoreApplication::instance())
            qAddPostRoutine(EndSharedPool);
    }
    return *sharedPool;
}

bool TThumbnailPool::NextRequest(std::unique_lock<std::mutex>& locker,
                                 std::shared_ptr<QueueState>& queue, ThumbnailRequest& request) {
    // A wake-up may find nothing to take, so the queues are scanned again after each wait.
    while (!ending_) {
        std::shared_ptr<QueueState> chosen;
        for (const auto& candidate : queues_)
            if (candidate->foreground && !candidate->waiting.empty()) {
                chosen = candidate;
                break;
            }
        // Round robin from nextQueue_: with 3 queues and nextQueue_ 2 the order is 2, 0, 1; taking
        // queue 0 (i = 1) sets nextQueue_ to (2 + 1 + 1) % 3 = 1, the queue after it.
        for (size_t i = 0; !chosen && i < queues_.size(); ++i) {
            const auto& candidate = queues_[(nextQueue_ + i) % queues_.size()];
            if (!candidate->waiting.empty()) {
                chosen = candidate;
                nextQueue_ = (nextQueue_ + i + 1) % queues_.size();
            }
        }
        if (chosen) {
            request = std::move(chosen->waiting.front());
            chosen->waiting.pop_front();
            // Counted under the lock before the request leaves the queue, so Outstanding includes
            // it while it renders.
            ++chosen->inProgress;
            queue = std::move(chosen);
            return true;
        }
        // Releases the mutex while asleep; Retarget and the destructor notify.
        workAvailable_.wait(locker);
    }
    return false;
}

void TThumbnailPool::WorkerLoop() {
    LowerCurrentThreadPriority();
    std::unique_lock locker(mutex_);
    std::shared_ptr<QueueState> queue;
    ThumbnailRequest request;
    while (NextRequest(locker, queue, request)) {
        // The decode runs unlocked so other workers and the UI thread are not held up.
        locker.unlock();
        RenderedThumbnail rendered = render_(request.path);
        locker.lock();
        --queue->inProgress;
        // Close sets closed and clears resultReady under this same mutex, so a result of a closed
        // queue is dropped and the callback never runs after Close returns.
        if (!queue->closed) {
            queue->finished.push_back({std::move(request), std::move(rendered)});
            if (queue->resultReady)
                queue->resultReady(static_cast<int>(queue->waiting.size()));
        }
        // Drops the worker's reference, so the state of a closed queue can be freed.
        queue.reset();
    }
}

ThumbnailQueue::ThumbnailQueue(TThumbnailPool& pool, ResultReady resultReady)
    : pool_(pool), state_(std::make_shared<TThumbnailPool::QueueState>()) {
    state_->resultReady = std::move(resultReady);
    std::lock_guard locker(pool_.mutex_);
    pool_.queues_.push_back(state_);
}

ThumbnailQueue::~ThumbnailQueue() {
    Close();
}

void ThumbnailQueue::Close() {
    std::lock_guard locker(pool_.mutex_);
    if (state_->closed)
        return;
    state_->closed = true;
    state_->waiting.clear();
    state_->finished.clear();
    state_->resultReady = nullptr;
    auto& queues = pool_.queues_;
    queues.erase(std::remove(queues.begin(), queues.end(), state_), queues.end());
    // Indices shift after the removal, so the round robin restarts at the first queue.
    pool_.nextQueue_ = 0;
}

std::vector<ThumbnailRequest> ThumbnailQueue::Retarget(std::vector<ThumbnailRequest> requests) {
    std::lock_guard locker(pool_.mutex_);
    // Only requests not yet started come back; those in progress still deliver their results.
    std::vector<ThumbnailRequest> replaced(std::make_move_iterator(state_->waiting.begin()),
                                           std::make_move_iterator(state_->waiting.end()));
    state_->waiting.clear();
    // A closed queue takes no new requests; Close already emptied waiting, so the list returned is
    // empty.
    if (state_->closed)
        return replaced;
    for (ThumbnailRequest& request : requests)
        state_->waiting.push_back(std::move(request));
    if (!state_->waiting.empty())
        pool_.workAvailable_.notify_all();
    return replaced;
}

std::vector<ThumbnailResult> ThumbnailQueue::TakeFinished() {
    std::lock_guard locker(pool_.mutex_);
    std::vector<ThumbnailResult> results;
    // The swap leaves finished empty and holds the lock only briefly.
    results.swap(state_->finished);
    return results;
}

void ThumbnailQueue::SetForeground(bool foreground) {
    std::lock_guard locker(pool_.mutex_);
    // Takes effect at the workers' next pick; requests already taken are unaffected.
    state_->foreground = foreground;
}

int ThumbnailQueue::Outstanding() const {
    std::lock_guard locker(pool_.mutex_);
    return static_cast<int>(state_->waiting.size()) + state_->inProgress;
}
