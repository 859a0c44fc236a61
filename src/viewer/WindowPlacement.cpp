// SPDX-License-Identifier: MIT
#include "viewer/WindowPlacement.h"

#include <QtGlobal>

QRect FitOntoScreen(const QRect& wanted, const QRect& available, const QMargins& frame) {
    const QRect room = available.marginsRemoved(frame);
    // If the frame leaves no room, the requested rectangle is returned as it is rather than one of
    // zero or negative size.
    if (room.width() <= 0 || room.height() <= 0)
        return wanted;
    const int width = qMin(wanted.width(), room.width());
    const int height = qMin(wanted.height(), room.height());
    // QRect's right() is inclusive, hence the +1. For a room from 0 to 999 and a width of 300,
    // left ends up between 0 and 700.
    const int left = qBound(room.left(), wanted.left(), room.right() + 1 - width);
    const int top = qBound(room.top(), wanted.top(), room.bottom() + 1 - height);
    return {left, top, width, height};
}
