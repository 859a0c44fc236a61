// SPDX-License-Identifier: MIT
#include "dialogs/DialogFrame.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

void UseDialogFrame(QWidget* dialog) {
    // setWindowFlags replaces every flag, so Qt::Dialog is given again; CustomizeWindowHint makes
    // the window manager use only the hints listed here.
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint);
}

void CentreOverOwner(QWidget* dialog) {
    QWidget* owner =
        dialog->parentWidget() ? dialog->parentWidget()->window() : QApplication::activeWindow();
    // With no visible owner other than the dialog itself, there is nothing to centre over and the
    // dialog stays where it is.
    if (!owner || owner == dialog || !owner->isVisible())
        return;
    // The dialog's frame is known once it was shown; before that the owner's is the best guess.
    const QWidget* framed = dialog->frameGeometry() != dialog->geometry() ? dialog : owner;
    const QRect inner = framed->geometry();
    const QRect outer = framed->frameGeometry();
    // For example, a 300x200 dialog whose frame adds 2 px on each side and a 30 px title bar gives
    // 304x232.
    const QSize size =
        dialog->size() + QSize(outer.width() - inner.width(), outer.height() - inner.height());
    const QRect ownerFrame = owner->frameGeometry();
    QPoint topLeft(ownerFrame.x() + (ownerFrame.width() - size.width()) / 2,
                   ownerFrame.y() + (ownerFrame.height() - size.height()) / 2);
    if (const QScreen* screen = owner->screen()) {
        const QRect room = screen->availableGeometry();
        // The min keeps the right edge on the screen and the max keeps the left edge on it; when
        // the dialog is wider than the room, its left edge wins.
        topLeft.setX(std::max(room.left(), std::min(topLeft.x(), room.right() + 1 - size.width())));
        topLeft.setY(
            std::max(room.top(), std::min(topLeft.y(), room.bottom() + 1 - size.height())));
    }
    dialog->move(topLeft); // a window's position is that of its frame
}
