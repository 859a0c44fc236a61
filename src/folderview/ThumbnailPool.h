// SPDX-License-Identifier: MIT
#pragma once

#include "folderview/ThumbnailRender.h"

#include <QString>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// One file to render: where it is, and where its tile goes. `generation` is the folder's listing
// generation when the request was made; a result whose generation is no longer current is
// dropped by whoever installs it.
struct ThumbnailRequest {
    QString name;
    QString path;
    int slot = -1;
    quint64 generation = 0;
};

struct ThumbnailResult {
    ThumbnailRequest request;
    RenderedThumbnail rendered;
};

// A small pool of worker threads, one per core, below the UI thread's priority, that renders
// thumbnail tiles (RenderThumbnail) for the open folders. Each folder talks to the pool through
// a ThumbnailQueue of its own: the UI thread hands it a short list of requests (replacing the
// requests not yet started, so a scroll turns the workers at once) and takes the finished
// results. The workers serve the foreground queue (the folder the viewer follows) first and the
// others with what is left. Requests and results are values; no worker touches a folder.
// The threads and their locks are the standard library's, which ThreadSanitizer follows (Qt's
// own, built without it, hide the waits inside the library from it).
class TThumbnailPool {
public:
    // Requests kept waiting per worker thread; the queues are bounded by this many per thread.
    static constexpr int RequestsPerThread = 3;

    // Makes one file's tile; without one given, RenderThumbnail through the program's shared
    // desktop thumbnails (tests may put something else in its place).
    using RenderFunction = std::function<RenderedThumbnail(const QString& path)>;

    // `threads` < 1: one per core.
    explicit TThumbnailPool(int threads = 0, RenderFunction render = {});
    // Cancels what has not started and waits only for the decodes in progress.
    ~TThumbnailPool();
    TThumbnailPool(const TThumbnailPool&) = delete;
    TThumbnailPool& operator=(const TThumbnailPool&) = delete;

    // The program's pool, made on first use and ended with the application object.
    static TThumbnailPool& Shared();

    int ThreadCount() const { return static_cast<int>(workers_.size()); }
    // How many requests one queue may have outstanding (waiting or being rendered).
    int QueueBound() const { return ThreadCount() * RequestsPerThread; }

private:
    friend class ThumbnailQueue;
    struct QueueState;

    void WorkerLoop();
    // The next request to render, foreground queues first; false when the pool ends.
    bool NextRequest(std::unique_lock<std::mutex>& locker, std::shared_ptr<QueueState>& queue,
                     ThumbnailRequest& request);

    RenderFunction render_;
    std::mutex mutex_;
    std::condition_variable workAvailable_;
    std::vector<std::shared_ptr<QueueState>> queues_;
    std::vector<std::thread> workers_;
    size_t nextQueue_ = 0; // round robin among the background queues
    bool ending_ = false;
};

// One folder's requests at the pool. Used on the UI thread; the workers reach it only through
// the pool. Closing it (or destroying it) drops its waiting requests and its results at once;
// a decode of it in progress finishes on its own and its result is thrown away.
class ThumbnailQueue {
public:
    // `resultReady` runs on a worker thread after each finished result, with the count of this
    // queue's requests still waiting; it must be cheap and thread-safe. It never runs after
    // Close has returned.
    using ResultReady = std::function<void(int waiting)>;

    ThumbnailQueue(TThumbnailPool& pool, ResultReady resultReady = {});
    ~ThumbnailQueue();
    ThumbnailQueue(const ThumbnailQueue&) = delete;
    ThumbnailQueue& operator=(const ThumbnailQueue&) = delete;

    TThumbnailPool& Pool() const { return pool_; }
    // Replaces the requests not yet started by `requests` (in the order they should be served)
    // and returns those it replaced.
    std::vector<ThumbnailRequest> Retarget(std::vector<ThumbnailRequest> requests);
    // The results finished since the last call, in the order they finished.
    std::vector<ThumbnailResult> TakeFinished();
    // Whether the workers serve this queue before the background queues.
    void SetForeground(bool foreground);
    // Requests waiting or being rendered.
    int Outstanding() const;
    void Close();

private:
    TThumbnailPool& pool_;
    std::shared_ptr<TThumbnailPool::QueueState> state_;
};
