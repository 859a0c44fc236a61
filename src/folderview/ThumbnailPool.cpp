// SPDX-License-Identifier: MIT
#include "folderview/ThumbnailPool.h"

#include "imaging/SharedThumbnails.h"

#include "platform/ThreadPriority.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QThread>
#include <algorithm>

struct TThumbnailPool::QueueState {
    ThumbnailQueue::ResultReady resultReady;
    std::deque<ThumbnailRequest> waiting;
    std::vector<ThumbnailResult> finished;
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
    if (threads < 1)
        threads = std::max(1, QThread::idealThreadCount());
    for (int i = 0; i < threads; ++i) {
        QThread* worker = QThread::create([this] { WorkerLoop(); });
        worker->setObjectName(QStringLiteral("thumbnail worker %1").arg(i + 1));
        workers_.push_back(worker);
        worker->start(QThread::LowPriority);
    }
}

TThumbnailPool::~TThumbnailPool() {
    {
        QMutexLocker locker(&mutex_);
        ending_ = true;
        for (const auto& queue : queues_)
            queue->waiting.clear();
        workAvailable_.wakeAll();
    }
    for (QThread* worker : workers_) {
        worker->wait();
        delete worker;
    }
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
        if (QCoreApplication::instance())
            qAddPostRoutine(EndSharedPool);
    }
    return *sharedPool;
}

bool TThumbnailPool::NextRequest(std::shared_ptr<QueueState>& queue, ThumbnailRequest& request) {
    while (!ending_) {
        std::shared_ptr<QueueState> chosen;
        for (const auto& candidate : queues_)
            if (candidate->foreground && !candidate->waiting.empty()) {
                chosen = candidate;
                break;
            }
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
            ++chosen->inProgress;
            queue = std::move(chosen);
            return true;
        }
        workAvailable_.wait(&mutex_);
    }
    return false;
}

void TThumbnailPool::WorkerLoop() {
    LowerCurrentThreadPriority();
    QMutexLocker locker(&mutex_);
    std::shared_ptr<QueueState> queue;
    ThumbnailRequest request;
    while (NextRequest(queue, request)) {
        locker.unlock();
        RenderedThumbnail rendered = render_(request.path);
        locker.relock();
        --queue->inProgress;
        if (!queue->closed) {
            queue->finished.push_back({std::move(request), std::move(rendered)});
            if (queue->resultReady)
                queue->resultReady(static_cast<int>(queue->waiting.size()));
        }
        queue.reset();
    }
}

ThumbnailQueue::ThumbnailQueue(TThumbnailPool& pool, ResultReady resultReady)
    : pool_(pool), state_(std::make_shared<TThumbnailPool::QueueState>()) {
    state_->resultReady = std::move(resultReady);
    QMutexLocker locker(&pool_.mutex_);
    pool_.queues_.push_back(state_);
}

ThumbnailQueue::~ThumbnailQueue() {
    Close();
}

void ThumbnailQueue::Close() {
    QMutexLocker locker(&pool_.mutex_);
    if (state_->closed)
        return;
    state_->closed = true;
    state_->waiting.clear();
    state_->finished.clear();
    state_->resultReady = nullptr;
    auto& queues = pool_.queues_;
    queues.erase(std::remove(queues.begin(), queues.end(), state_), queues.end());
    pool_.nextQueue_ = 0;
}

std::vector<ThumbnailRequest> ThumbnailQueue::Retarget(std::vector<ThumbnailRequest> requests) {
    QMutexLocker locker(&pool_.mutex_);
    std::vector<ThumbnailRequest> replaced(std::make_move_iterator(state_->waiting.begin()),
                                           std::make_move_iterator(state_->waiting.end()));
    state_->waiting.clear();
    if (state_->closed)
        return replaced;
    for (ThumbnailRequest& request : requests)
        state_->waiting.push_back(std::move(request));
    if (!state_->waiting.empty())
        pool_.workAvailable_.wakeAll();
    return replaced;
}

std::vector<ThumbnailResult> ThumbnailQueue::TakeFinished() {
    QMutexLocker locker(&pool_.mutex_);
    std::vector<ThumbnailResult> results;
    results.swap(state_->finished);
    return results;
}

void ThumbnailQueue::SetForeground(bool foreground) {
    QMutexLocker locker(&pool_.mutex_);
    state_->foreground = foreground;
}

int ThumbnailQueue::Outstanding() const {
    QMutexLocker locker(&pool_.mutex_);
    return static_cast<int>(state_->waiting.size()) + state_->inProgress;
}
