// SPDX-License-Identifier: MIT
#include "viewer/ImagePreloader.h"

#include "imaging/DisplayImage.h"

#include "platform/ThreadPriority.h"

#include <QFileInfo>
#include <pthread.h>

// One image asked for: filled in by the worker, taken by the UI thread.
struct TImagePreloader::Job {
    // The path the job was asked for; Holds and Take match a request against it.
    QString path;
    // Size and modification time are read on the UI thread when the job is made, and Take compares
    // them with the file as it is then.
    qint64 size = 0;
    QDateTime modified;
    DisplaySizeFor displaySizeFor;

    // The mutex guards cancelled, done and image; finished is signalled once done is set.
    std::mutex mutex;
    std::condition_variable finished;
    bool cancelled = false; // under mutex
    bool done = false;      // under mutex
    std::optional<Preloaded> image;

    // Cancellation is checked only here, before decoding. A cancelled job still sets done and
    // notifies, so nothing waiting on it can hang.
    void Run() {
        {
            std::lock_guard locker(mutex);
            if (cancelled) {
                done = true;
                finished.notify_all();
                return;
            }
        }
        // Decoding runs without the lock, so Clear can mark the job cancelled without waiting for
        // a decode in progress.
        std::optional<Preloaded> decoded;
        try {
            Preloaded result;
            result.picture.LoadFromFile(path, false);
            if (const TGraphic* graphic = result.picture.Graphic()) {
                QSize shown = displaySizeFor(QSize(graphic->Width(), graphic->Height()));
                // An empty display size, such as 0x0 from a window with no room, becomes 1x1 so a
                // display image is still made.
                if (shown.isEmpty())
                    shown = QSize(1, 1);
                result.display = DisplayImageFor(*graphic, shown);
                // A file that loads without a graphic leaves decoded empty, and Take then returns
                // nothing.
                decoded = std::move(result);
            }
        } catch (const std::exception&) {
            // not kept; the viewer reports it when the file is shown
        }
        {
            std::lock_guard locker(mutex);
            image = std::move(decoded);
            done = true;
        }
        finished.notify_all();
    }
};

TImagePreloader::TImagePreloader() = default;

// Clear runs first, so the current job is marked cancelled. ending_ is set under mutex_ so the
// worker's wait predicate sees it. The join waits for at most the Run in progress.
TImagePreloader::~TImagePreloader() {
    Clear();
    {
        std::lock_guard locker(mutex_);
        ending_ = true;
        next_.reset(); // not started: dropped
    }
    workAvailable_.notify_all();
    if (worker_.joinable())
        worker_.join();
}

// The worker holds mutex_ except while it runs a job, so Preload can set next_ during a decode.
void TImagePreloader::WorkerLoop() {
    LowerCurrentThreadPriority();
    std::unique_lock locker(mutex_);
    for (;;) {
        // The predicate guards against spurious wakeups; ending_ wins over a waiting job.
        workAvailable_.wait(locker, [this] { return ending_ || next_; });
        if (ending_)
            return;
        const std::shared_ptr<Job> job = std::move(next_);
        next_.reset();
        locker.unlock();
        job->Run();
        locker.lock();
    }
}

void TImagePreloader::Preload(const QString& path, DisplaySizeFor displaySizeFor) {
    // Asking again for the held path keeps its decode, whether running or done.
    if (Holds(path))
        return;
    // The earlier job is cancelled here. If the worker has not taken it, the assignment to next_
    // below drops it.
    Clear();
    const QFileInfo info(path);
    // A path that is not a file leaves nothing held, because Clear already emptied job_.
    if (!info.isFile())
        return;
    auto job = std::make_shared<Job>();
    job->path = path;
    job->size = info.size();
    job->modified = info.lastModified();
    job->displaySizeFor = std::move(displaySizeFor);
    // job_ and next_ share one Job: the UI thread keeps job_, the worker takes next_.
    job_ = job;
    {
        // A job still waiting was cleared above; this one takes its place.
        std::lock_guard locker(mutex_);
        next_ = std::move(job);
    }
    if (!worker_.joinable()) {
        // The worker is started only on the first Preload.
        worker_ = std::thread([this] { WorkerLoop(); });
        pthread_setname_np(worker_.native_handle(), "look-ahead");
    }
    workAvailable_.notify_one();
}

bool TImagePreloader::Holds(const QString& path) const {
    return job_ && job_->path == path;
}

std::optional<TImagePreloader::Preloaded> TImagePreloader::Take(const QString& path) {
    if (!Holds(path))
        return std::nullopt;
    // job_ is emptied before the wait, so the keeper is empty whatever the outcome.
    const std::shared_ptr<Job> job = std::move(job_);
    job_.reset();
    std::optional<Preloaded> image;
    {
        std::unique_lock locker(job->mutex);
        // The UI thread blocks here until a running decode ends.
        job->finished.wait(locker, [&job] { return job->done; });
        image = std::move(job->image);
    }
    // For example, a file rewritten to a different size after Preload yields nothing.
    const QFileInfo info(path);
    if (!image || !info.isFile() || info.size() != job->size ||
        info.lastModified() != job->modified)
        return std::nullopt;
    return image;
}

void TImagePreloader::Clear() {
    if (!job_)
        return;
    {
        std::lock_guard locker(job_->mutex);
        // A decode already running continues; its result is dropped with the last reference to the
        // job.
        job_->cancelled = true;
    }
    job_.reset();
}
