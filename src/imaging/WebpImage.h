// SPDX-License-Identifier: MIT
#pragma once

#include "imaging/Orientation.h"
#include "imaging/ReadOnlyRaster.h"

#include <memory>

class TAnimation;

// A WebP picture, read through Qt's WebP plug-in. Decoded for a small box it is scaled while
// decoding. An animated WebP shows its first frame and keeps its file's bytes, from which
// Animation() plays every frame.
class TWebPImage final : public TReadOnlyRaster {
public:
    GraphicKind Kind() const override { return GraphicKind::WebP; }
    std::unique_ptr<TGraphic> Clone() const override;

    int FrameCount() const { return frameCount_; }
    // A player of the frames; null unless the picture is animated (loaded whole, not for a box).
    std::unique_ptr<TAnimation> Animation() const;

protected:
    Decoded Decode(const QByteArray& data, QSize box) override;

private:
    QByteArray animationBytes_; // kept only for an animated picture
    int frameCount_ = 0;
    int loopCount_ = 0; // as QImageReader gives it
    Orientation turn_;  // the file's EXIF Orientation, which its frames are shown in
};
