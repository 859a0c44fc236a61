// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <memory>

class TGraphic;

// An animated picture as a player sees it: its frames composed in turn, each frame's display
// time and how often the whole plays. Used on one thread at a time.
class TAnimation {
public:
    // LoopCount() of an animation that plays once.
    static constexpr int PlayOnce = -1;

    virtual ~TAnimation() = default;

    virtual int FrameCount() const = 0;
    // The whole picture as it looks while frame `index` is shown; a null image for an index out
    // of range. Stepping forward one frame costs that frame's work; going back may start over.
    // Throws AppError when a frame cannot be decoded.
    virtual QImage Frame(int index) = 0;
    // Display time of frame `index` in milliseconds as stored (0 when the file gives none).
    virtual int FrameDelayMs(int index) = 0;
    // 0: loop forever; n > 0: repeat n times after the first pass; PlayOnce.
    virtual int LoopCount() const = 0;
};

// The animation of `graphic` for playing, holding a copy of what it needs; null for a kind that
// does not animate (an animated GIF or WebP does; a GIF of one frame gives an animation of one
// frame, a still WebP none).
std::unique_ptr<TAnimation> AnimationOf(const TGraphic& graphic);
