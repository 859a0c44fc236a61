// SPDX-License-Identifier: MIT
#include "folderview/LoadThread.h"

#include "imaging/AppError.h"

#include <QMetaObject>
#include <exception>

// One call handed to the UI thread. Whoever moves it out of Pending decides: the UI thread
// runs it, or the loader gives it up. Its state is kept under the loader's lock.
struct TLoadThread::HandOverCall {
    enum State { Pending, Running, Done, GivenUp };
    std::function<void()> work;
    State state = Pending;
    std::exception_ptr error;
};

TLoadThread::TLoadThread(QObject* context, std::function<SliceOutcome()> slice,
                         std::function<void()> rescan, LoaderTiming timing)
    : slice_(std::move(slice)), rescan_(std::move(rescan)), timing_(timing) {
    // The hand-overs are posted to this object, so they run on the context's thread.
    moveToThread(context->thread());
}

TLoadThread::~TLoadThread() {
    StopAndWait();
}

void TLoadThread::StartLoading() {
    {
        std::lock_guard locker(lock_);
        running_ = true;
    }
    start(QThread::IdlePriority);
}

void TLoadThread::StopLoading() {
    {
        std::lock_guard locker(lock_);
        running_ = false;
    }
    changed_.notify_all();
}

bool TLoadThread::IsRunning() const {
    std::lock_guard locker(lock_);
    return running_;
}

void TLoadThread::StopAndWait() {
    StopLoading();
    if (isRunning())
        wait();
    // The loop's last step takes the lock too: all it did happens before what follows.
    std::lock_guard locker(lock_);
    executing_ = false;
}

void TLoadThread::Wake() {
    {
        std::lock_guard locker(lock_);
        wakeRequested_ = true;
    }
    changed_.notify_all();
}

void TLoadThread::Pause(int ms) {
    std::unique_lock locker(lock_);
    changed_.wait_for(locker, std::chrono::milliseconds(ms),
                      [this] { return !running_ || wakeRequested_; });
    wakeRequested_ = false;
}

bool TLoadThread::HandOver(std::function<void()> work) {
    auto call = std::make_shared<HandOverCall>();
    call->work = std::move(work);
    {
        std::lock_guard locker(lock_);
        if (!running_)
            return false;
        pendingCall_ = call;
    }
    // The event carries nothing: the call is passed through pendingCall_, under the lock.
    QMetaObject::invokeMethod(this, "RunPendingHandOver", Qt::QueuedConnection);
    std::unique_lock locker(lock_);
    // Once stopped, a call the UI thread has not started is given up; one it has started
    // finishes on its own, so wait for it.
    changed_.wait(locker, [this, &call] {
        return call->state == HandOverCall::Done ||
               (!running_ && call->state == HandOverCall::Pending);
    });
    if (call->state == HandOverCall::Pending) {
        call->state = HandOverCall::GivenUp;
        pendingCall_.reset();
        return false;
    }
    if (call->error)
        std::rethrow_exception(call->error);
    return true;
}

void TLoadThread::RunPendingHandOver() {
    std::shared_ptr<HandOverCall> call;
    {
        std::lock_guard locker(lock_);
        call = std::move(pendingCall_);
        pendingCall_.reset();
        if (!call || call->state != HandOverCall::Pending)
            return; // the loader gave it up
        call->state = HandOverCall::Running;
    }
    std::exception_ptr error;
    try {
        call->work();
    } catch (...) {
        error = std::current_exception();
    }
    {
        std::lock_guard locker(lock_);
        call->error = error;
        call->state = HandOverCall::Done;
    }
    changed_.notify_all();
}

void TLoadThread::run() {
    try {
        int idleCycles = 0;
        while (IsRunning()) {
            SliceOutcome outcome;
            if (!HandOver([this, &outcome] {
                    if (IsRunning())
                        outcome = slice_();
                }))
                break;
            if (outcome.found) {
                Pause(outcome.background ? timing_.backgroundPauseMs
                      : outcome.slow     ? timing_.slowPauseMs
                                         : timing_.foundPauseMs);
                continue;
            }
            for (int step = 0; step < IdleSteps && IsRunning(); ++step)
                Pause(timing_.idleStepMs);
            if (IsRunning() && idleCycles == RescanEveryIdleCycles - 1) {
                if (!HandOver(rescan_))
                    break;
                idleCycles = -1;
            }
            ++idleCycles;
        }
    } catch (const AppError& error) {
        emit LoaderFailed(QStringLiteral("AppError: ") + error.Message());
    } catch (const std::exception& error) {
        emit LoaderFailed(QStringLiteral("Error: ") + QString::fromLocal8Bit(error.what()));
    }
    std::lock_guard locker(lock_);
    executing_ = false;
}
