// SPDX-License-Identifier: MIT
#include "viewer/WindowPlacement.h"

#include <gtest/gtest.h>

namespace {

// Checks, through a table of cases, that FitOntoScreen moves and shrinks a wanted window rectangle
// so it lies inside a screen's available area, with room left for the frame margins. Worked
// example: a window whose right edge reaches 1540 and bottom reaches 1280 moves to x = 1280-4-640
// = 636 and y = 1024-4-480 = 540. A window that is too tall is cut to 1024-24-4 = 996 high and
// placed at y 24.
TEST(WindowPlacementTest, RestoredRectangleIsBroughtOntoTheScreen) {
    const QRect screen(0, 0, 1280, 1024);
    const QMargins frame(4, 24, 4, 4);
    const struct {
        const char* what;
        QRect wanted;
        QRect available;
        QMargins frame;
        QRect placed;
    } cases[] = {
        {"fits: kept", {100, 80, 640, 480}, screen, frame, {100, 80, 640, 480}},
        {"run at scale 1, opened at scale 2: shrunk and moved",
         {641, 580, 1280, 928},
         {0, 0, 640, 512},
         {},
         {0, 0, 640, 512}},
        {"hanging over the right and bottom edges: moved back",
         {900, 800, 640, 480},
         screen,
         frame,
         {636, 540, 640, 480}},
        {"title bar above the top edge: moved down",
         {200, 0, 640, 480},
         screen,
         frame,
         {200, 24, 640, 480}},
        {"left of the screen: moved right",
         {-300, 100, 640, 480},
         screen,
         frame,
         {4, 100, 640, 480}},
        {"screen with an offset (second screen, panel on top)",
         {100, 100, 640, 480},
         {1280, 30, 1024, 738},
         {},
         {1280, 100, 640, 480}},
        {"taller than the screen: as tall as its free area",
         {10, 40, 600, 2000},
         screen,
         frame,
         {10, 24, 600, 996}},
    };
    // The what text names the failing row.
    for (const auto& c : cases)
        EXPECT_EQ(FitOntoScreen(c.wanted, c.available, c.frame), c.placed) << c.what;
}

} // namespace
