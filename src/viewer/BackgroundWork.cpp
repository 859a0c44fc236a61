// SPDX-License-Identifier: MIT
#include "viewer/BackgroundWork.h"

#include "dialogs/DialogFrame.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <exception>
#include <memory>

namespace {

bool IsUserInput(const QEvent& event) {
    switch (event.type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

// The small window that says what is being waited for, with a busy bar, centred over the owner.
// It has neither title bar nor button: the work cannot be stopped halfway, and a window manager
// offers no close, minimise or maximise for it.
QWidget* MakeWaitWindow(QWidget* owner, const QString& text) {
    auto* window =
        new QFrame(owner ? owner->window() : nullptr, Qt::Dialog | Qt::FramelessWindowHint);
    window->setObjectName(QStringLiteral("WaitWindow"));
    window->setFrameStyle(QFrame::Panel | QFrame::Raised);
    window->setLineWidth(2);
    window->setWindowTitle(QStringLiteral("Please Wait"));
    window->setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(16, 12, 16, 12);
    auto* label = new QLabel(text, window);
    label->setObjectName(QStringLiteral("LblWaitText"));
    auto* bar = new QProgressBar(window);
    bar->setRange(0, 0); // busy: the end is not known
    bar->setTextVisible(false);
    bar->setMinimumWidth(240);
    layout->addWidget(label);
    layout->addWidget(bar);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    window->adjustSize();
    CentreOverOwner(window);
    return window;
}

} // namespace

TUserInputHold::TUserInputHold() {
    qApp->installEventFilter(this);
}

TUserInputHold::~TUserInputHold() {
    qApp->removeEventFilter(this);
}

bool TUserInputHold::eventFilter(QObject* watched, QEvent* event) {
    if (IsUserInput(*event) || (event->type() == QEvent::Close && event->spontaneous())) {
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void RunOffUiThread(QWidget* owner, const QString& waitText, std::function<void()> work,
                    std::chrono::milliseconds showAfter) {
    // Shared with the thread, which may outlive nothing here: it is waited for below.
    struct Outcome {
        std::exception_ptr failure;
    };
    const auto outcome = std::make_shared<Outcome>();
    std::unique_ptr<QThread> thread(QThread::create([outcome, work = std::move(work)] {
        try {
            work();
        } catch (...) {
            outcome->failure = std::current_exception();
        }
    }));
    const TUserInputHold hold;
    QEventLoop loop;
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit,
                     Qt::QueuedConnection);
    std::unique_ptr<QWidget> waitWindow;
    QTimer showTimer;
    showTimer.setSingleShot(true);
    QObject::connect(&showTimer, &QTimer::timeout, &loop,
                     [&waitWindow, owner = QPointer<QWidget>(owner), waitText] {
                         waitWindow.reset(MakeWaitWindow(owner, waitText));
                         waitWindow->show();
                     });
    thread->start();
    showTimer.start(showAfter);
    // The finished signal is queued, so it ends this loop even when the thread ended before.
    if (!thread->isFinished())
        loop.exec();
    // The loop also ends when the application is told to quit: the work still finishes.
    thread->wait();
    showTimer.stop();
    waitWindow.reset();
    if (outcome->failure)
        std::rethrow_exception(outcome->failure);
}
