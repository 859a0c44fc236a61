// SPDX-License-Identifier: MIT
#pragma once

#include "imaging/Picture.h"

#include <QDateTime>
#include <QImage>
#include <QString>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

// Keeps the image the user is likely to step to next, decoded at the size it will be shown at,
// so that stepping to it does not wait for the file. The decoding runs on a worker thread of its
// own (started with the first image asked for); the UI thread only takes the result. One image is
// kept; it is used only while the file is unchanged since it was asked for (same size and
// modification time). The thread and locks are the standard library's, which ThreadSanitizer
// follows.
class TImagePreloader {
public:
    // The size a picture of the given natural size will be shown at. It runs on the worker, so
    // it must work on values only (no window state).
    using DisplaySizeFor = std::function<QSize(QSize picture)>;

    struct Preloaded {
        TPicture picture;
        QImage display; // the picture's pixels for its display size
    };

    TImagePreloader();
    // Drops a decode not started yet and waits only for one in progress.
    ~TImagePreloader();
    TImagePreloader(const TImagePreloader&) = delete;
    TImagePreloader& operator=(const TImagePreloader&) = delete;

    // Starts decoding the file on the worker (the image asked for before is dropped). A file that
    // fails is simply not kept (showing it later reports the failure the usual way).
    void Preload(const QString& path, DisplaySizeFor displaySizeFor);
    // The image of `path` when it is the one asked for and the file is unchanged since; when its
    // decode is still running, waits for the rest of it. The keeper is emptied.
    std::optional<Preloaded> Take(const QString& path);
    // Whether `path` is the image asked for (decoded or still decoding).
    bool Holds(const QString& path) const;
    void Clear();

private:
    struct Job;
    void WorkerLoop();

    std::shared_ptr<Job> job_; // the image asked for (UI thread only)
    std::mutex mutex_;
    std::condition_variable workAvailable_;
    std::shared_ptr<Job> next_; // the job the worker takes next, under mutex_
    bool ending_ = false;       // under mutex_
    std::thread worker_;
};
