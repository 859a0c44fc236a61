// SPDX-License-Identifier: MIT
#include "viewer/GifAnimator.h"

#include "imaging/Animation.h"

#include <QTimer>
#include <exception>

TGifAnimator::TGifAnimator(QWidget* parent) : TStretchedImage(parent) {
    timer_ = new QTimer(this);
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, &TGifAnimator::Advance);
}

TGifAnimator::~TGifAnimator() = default;

int TGifAnimator::EffectiveDelayMs(int frameDelayMs) {
    return frameDelayMs < 20 ? 100 : frameDelayMs;
}

void TGifAnimator::SetAnimation(std::unique_ptr<TAnimation> animation) {
    timer_->stop();
    animation_ = std::move(animation);
    passes_ = 0;
    ShowFrame(0);
}

void TGifAnimator::Clear() {
    timer_->stop();
    animation_.reset();
    frameImage_ = QImage();
    Invalidate();
}

void TGifAnimator::SetAnimate(bool animate) {
    if (!animate || !animation_ || animation_->FrameCount() < 2) {
        timer_->stop();
        return;
    }
    if (!timer_->isActive()) {
        passes_ = 0;
        try {
            timer_->start(EffectiveDelayMs(animation_->FrameDelayMs(frame_)));
        } catch (const std::exception&) {
            // A frame that cannot be decoded: the picture stays still.
        }
    }
}

bool TGifAnimator::Animating() const {
    return timer_->isActive();
}

QImage TGifAnimator::SourceFor(QSize) {
    return frameImage_;
}

void TGifAnimator::ShowFrame(int index) {
    frame_ = index;
    frameImage_ = animation_ ? animation_->Frame(index) : QImage();
    Invalidate();
}

void TGifAnimator::Advance() {
    if (!animation_)
        return;
    int next = frame_ + 1;
    if (next >= animation_->FrameCount()) {
        ++passes_;
        const int loops = animation_->LoopCount();
        // 0 loops forever; n repeats n times after the first pass; no loop extension plays once.
        const bool again = loops == 0 || (loops > 0 && passes_ <= loops);
        if (!again)
            return; // stays on the last frame
        next = 0;
    }
    try {
        ShowFrame(next);
        timer_->start(EffectiveDelayMs(animation_->FrameDelayMs(next)));
    } catch (const std::exception&) {
        // A damaged frame ends the playing on the last frame shown.
        frame_ = qMax(next - 1, 0);
    }
}
