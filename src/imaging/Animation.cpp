// SPDX-License-Identifier: MIT
#include "imaging/Animation.h"

#include "imaging/GifImage.h"
#include "imaging/WebpImage.h"

namespace {

// A GIF's frames, from a copy of the GIF.
class GifAnimation final : public TAnimation {
public:
    // Takes ownership of what Clone() returns, cast down to TGIFImage without a check, so it
    // relies on a GIF's Clone() giving a TGIFImage.
    explicit GifAnimation(const TGIFImage& gif)
        : gif_(static_cast<TGIFImage*>(gif.Clone().release())) {}

    int FrameCount() const override { return gif_->FrameCount(); }
    QImage Frame(int index) override { return gif_->Frame(index); }
    int FrameDelayMs(int index) override { return gif_->FrameDelayMs(index); }
    int LoopCount() const override { return gif_->LoopCount(); }

private:
    std::unique_ptr<TGIFImage> gif_;
};

} // namespace

// Chooses by Kind(): a GIF is wrapped here, a WebP hands back whatever its own Animation() gives,
// and every other kind gives null.
std::unique_ptr<TAnimation> AnimationOf(const TGraphic& graphic) {
    switch (graphic.Kind()) {
    case GraphicKind::Gif:
        return std::make_unique<GifAnimation>(static_cast<const TGIFImage&>(graphic));
    case GraphicKind::WebP:
        return static_cast<const TWebPImage&>(graphic).Animation();
    default:
        return nullptr;
    }
}
