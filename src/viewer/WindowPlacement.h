// SPDX-License-Identifier: MIT
#pragma once

#include <QMargins>
#include <QRect>

// Brings a restored window rectangle onto the screen it opens on: a window larger than the
// screen's free area is shrunk to it, then moved so that the whole window, its frame included,
// lies inside that area. A rectangle that already fits is returned unchanged.
// `wanted` is the window's inner rectangle, `frame` the margins its frame adds around it.
QRect FitOntoScreen(const QRect& wanted, const QRect& available, const QMargins& frame = {});
