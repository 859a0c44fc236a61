// SPDX-License-Identifier: MIT
#include "dialogs/DialogStacking.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

// True when a window of the program other than `dialog` stays on top of the others (a floating
// folder window does).
bool AnyWindowStaysOnTop(const QWidget* dialog) {
    for (const QWidget* window : QApplication::topLevelWidgets())
        if (window != dialog && window->isVisible() &&
            window->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            return true;
    return false;
}

} // namespace

void OpenAboveOwner(QWidget* dialog) {
    if (!dialog || !dialog->isWindow())
        return;
    // Its parent's window; a dialog without one belongs to the window the user is working in.
    QWidget* owner = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    if (!owner || !owner->isVisible())
        owner = QApplication::activeWindow();
    dialog->winId(); // the dialog's own window, made now if it is not yet
    QWindow* window = dialog->windowHandle();
    if (!window)
        return;
    if (owner && owner != dialog && owner->isVisible() && owner->windowHandle())
        window->setTransientParent(owner->windowHandle());
    // While a window stays on top of the others, a question stays on top too, or that window
    // would cover it.
    const bool onTop =
        dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint) || AnyWindowStaysOnTop(dialog);
    window->setFlag(Qt::WindowStaysOnTopHint, onTop);
    // Once it is on the screen: on top, with the keyboard.
    QTimer::singleShot(0, dialog, [guard = QPointer<QWidget>(dialog)] {
        if (guard && guard->isVisible()) {
            guard->raise();
            guard->activateWindow();
        }
    });
}

bool TDialogStacking::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->isWindow() && widget->isModal())
            OpenAboveOwner(widget);
    }
    return QObject::eventFilter(watched, event);
}
