// SPDX-License-Identifier: MIT
#include "viewer/ImagePreloader.h"

#include "imaging/DisplayImage.h"

#include <QFileInfo>
#include <QMutex>
#include <QWaitCondition>

// One image asked for: filled in by the worker, taken by the UI thread.
struct TImagePreloader::Job {
    QString path;
    qint64 size = 0;
    QDateTime modified;
    DisplaySizeFor displaySizeFor;

    QMutex mutex;
    QWaitCondition finished;
    bool cancelled = false; // under mutex
    bool done = false;      // under mutex
    std::optional<Preloaded> image;

    void Run() {
        {
            QMutexLocker locker(&mutex);
            if (cancelled) {
                done = true;
                finished.wakeAll();
                return;
            }
        }
        std::optional<Preloaded> decoded;
        try {
            Preloaded result;
            result.picture.LoadFromFile(path, false);
            if (const TGraphic* graphic = result.picture.Graphic()) {
                QSize shown = displaySizeFor(QSize(graphic->Width(), graphic->Height()));
                if (shown.isEmpty())
                    shown = QSize(1, 1);
                result.display = DisplayImageFor(*graphic, shown);
                decoded = std::move(result);
            }
        } catch (const std::exception&) {
            // not kept; the viewer reports it when the file is shown
        }
        QMutexLocker locker(&mutex);
        image = std::move(decoded);
        done = true;
        finished.wakeAll();
    }
};

TImagePreloader::TImagePreloader() {
    worker_.setMaxThreadCount(1);
    worker_.setThreadPriority(QThread::LowPriority);
}

TImagePreloader::~TImagePreloader() {
    Clear();
    worker_.waitForDone();
}

void TImagePreloader::Preload(const QString& path, DisplaySizeFor displaySizeFor) {
    if (Holds(path))
        return;
    Clear();
    const QFileInfo info(path);
    if (!info.isFile())
        return;
    auto job = std::make_shared<Job>();
    job->path = path;
    job->size = info.size();
    job->modified = info.lastModified();
    job->displaySizeFor = std::move(displaySizeFor);
    job_ = job;
    worker_.start([job] { job->Run(); });
}

bool TImagePreloader::Holds(const QString& path) const {
    return job_ && job_->path == path;
}

std::optional<TImagePreloader::Preloaded> TImagePreloader::Take(const QString& path) {
    if (!Holds(path))
        return std::nullopt;
    const std::shared_ptr<Job> job = std::move(job_);
    job_.reset();
    std::optional<Preloaded> image;
    {
        QMutexLocker locker(&job->mutex);
        while (!job->done)
            job->finished.wait(&job->mutex);
        image = std::move(job->image);
    }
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
        QMutexLocker locker(&job_->mutex);
        job_->cancelled = true;
    }
    job_.reset();
}
