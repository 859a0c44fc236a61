// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QString>
#include <chrono>
#include <functional>

class QWidget;

// Runs `work` on a thread of its own and returns when it is done, rethrowing what it threw. In
// the meantime the UI thread keeps turning its event loop, so the windows repaint and the busy
// pointer shows, but the user's input to every window of the program is held off and no window
// can be closed by the user; when the work takes longer than `showAfter`, a small modal window
// over `owner` says `waitText` until it ends. `work` must not touch widgets or anything the UI
// thread uses meanwhile.
void RunOffUiThread(QWidget* owner, const QString& waitText, std::function<void()> work,
                    std::chrono::milliseconds showAfter = std::chrono::milliseconds(400));

// While it is installed as the application's event filter, keyboard, mouse, wheel, touch,
// drag-and-drop input and the user's requests to close a window are dropped, for every window.
class TUserInputHold : public QObject {
    Q_OBJECT
public:
    TUserInputHold();
    ~TUserInputHold() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
