// SPDX-License-Identifier: MIT
// Work run off the UI thread while the UI thread keeps turning: the work's thread, its error
// brought back, the user's input held off meanwhile, and the wait window of a long piece of work.
#include "viewer/BackgroundWork.h"
#include "imaging/AppError.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>

namespace {

// Long enough never to run out while the UI thread is merely slow (sanitizer builds); a UI
// thread that stopped turning fails the test instead of hanging it.
constexpr int ReleaseWait = 20000; // ms

// The work of a test: waits until the UI thread, turning its event loop, lets it go.
struct HeldWork {
    std::shared_ptr<QSemaphore> release = std::make_shared<QSemaphore>();
    std::shared_ptr<std::atomic<QThread*>> ranOn = std::make_shared<std::atomic<QThread*>>();
    std::shared_ptr<std::atomic<bool>> released = std::make_shared<std::atomic<bool>>();

    std::function<void()> Work() const {
        return [release = release, ranOn = ranOn, released = released] {
            *ranOn = QThread::currentThread();
            *released = release->tryAcquire(1, ReleaseWait);
        };
    }
};

} // namespace

TEST(BackgroundWorkTest, TheWorkRunsOnAnotherThreadWhileTheUiThreadTurns) {
    HeldWork held;
    bool timerRan = false;
    // Only a UI thread that keeps processing events fires this timer and lets the work end.
    QTimer::singleShot(0, [&] {
        timerRan = true;
        held.release->release();
    });
    RunOffUiThread(nullptr, QStringLiteral("Working"), held.Work());
    EXPECT_TRUE(timerRan);
    EXPECT_TRUE(*held.released);
    EXPECT_NE(held.ranOn->load(), nullptr);
    EXPECT_NE(held.ranOn->load(), QThread::currentThread());
}

TEST(BackgroundWorkTest, WhatTheWorkThrowsIsThrownOnTheUiThread) {
    try {
        RunOffUiThread(nullptr, QStringLiteral("Working"),
                       [] { throw AppError(QStringLiteral("Disk full")); });
        FAIL() << "nothing thrown";
    } catch (const AppError& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Disk full"));
    }
}

// Clicks and keys reach no window while the work runs, and do again afterwards.
TEST(BackgroundWorkTest, TheUsersInputIsHeldOffWhileTheWorkRuns) {
    QPushButton button(QStringLiteral("Next"));
    button.show();
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&clicks] { ++clicks; });
    HeldWork held;
    QTimer::singleShot(0, [&] {
        QTest::mouseClick(&button, Qt::LeftButton);
        QTest::keyClick(&button, Qt::Key_Space);
        QTest::mouseClick(&button, Qt::LeftButton);
        held.release->release();
    });
    RunOffUiThread(&button, QStringLiteral("Working"), held.Work());
    ASSERT_TRUE(*held.released);
    EXPECT_EQ(clicks, 0);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

// Work that takes long puts up a modal window with the text over the owner; it goes with the
// work. Quick work shows nothing.
TEST(BackgroundWorkTest, LongWorkShowsTheWaitWindowUntilItEnds) {
    QWidget owner;
    owner.show();
    HeldWork held;
    QString shownText;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        if (const auto* label = modal->findChild<QLabel*>())
            shownText = label->text();
        poll.stop();
        held.release->release();
    });
    poll.start(5);
    RunOffUiThread(&owner, QStringLiteral("Saving a.png, please wait..."), held.Work(),
                   std::chrono::milliseconds(0));
    ASSERT_TRUE(*held.released);
    EXPECT_EQ(shownText, QStringLiteral("Saving a.png, please wait..."));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    RunOffUiThread(
        &owner, QStringLiteral("Quick"), [] {}, std::chrono::milliseconds(60000));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}
