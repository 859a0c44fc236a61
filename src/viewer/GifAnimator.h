// SPDX-License-Identifier: MIT
#pragma once

#include "viewer/StretchedImage.h"

#include <memory>

class QTimer;
class TAnimation;

// Plays an animated GIF or WebP stretched to its bounds: each frame for its own delay, composed
// with the frames before it, repeated as the file's loop count says.
class TGifAnimator : public TStretchedImage {
public:
    explicit TGifAnimator(QWidget* parent);
    ~TGifAnimator() override;

    // Takes the animation and shows its first frame, still.
    void SetAnimation(std::unique_ptr<TAnimation> animation);
    void Clear();
    bool HasImage() const { return animation_ != nullptr; }

    // Starts or stops playing; a single-frame picture never plays.
    void SetAnimate(bool animate);
    bool Animating() const;
    int CurrentFrame() const { return frame_; }

    // The delay a frame is shown for: its own, or 100 ms for the zero and near-zero delays that
    // files use to mean "as fast as allowed".
    static int EffectiveDelayMs(int frameDelayMs);

protected:
    QImage SourceFor(QSize size) override;

private:
    void ShowFrame(int index);
    void Advance();

    std::unique_ptr<TAnimation> animation_;
    QTimer* timer_ = nullptr;
    QImage frameImage_;
    int frame_ = 0;
    int passes_ = 0; // completed passes through all frames
};
