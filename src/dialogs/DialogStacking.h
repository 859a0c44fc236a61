// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

class QWidget;

// Where a question or dialog opens: above the window it belongs to (the window the user was
// working in when it opened, else its parent's window), modal to it, with the focus. The window
// manager is told whose window it is, so neither that window (an always-on-top folder window
// included) nor the main window can cover it.
void OpenAboveOwner(QWidget* dialog);

// Applies OpenAboveOwner to every modal window as it opens, program-wide, while it is installed
// as an event filter of the application.
class TDialogStacking : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
