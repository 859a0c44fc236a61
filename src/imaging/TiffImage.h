// SPDX-License-Identifier: MIT
#pragma once

#include "imaging/ReadOnlyRaster.h"

// A TIFF picture, read band by band through libtiff with the orientation the file gives (for a
// box, thumbnails and previews, never whole); floating-point pictures through Qt's TIFF plug-in.
// A file of several pages shows its first page.
class TTiffImage final : public TReadOnlyRaster {
public:
    GraphicKind Kind() const override { return GraphicKind::Tiff; }
    std::unique_ptr<TGraphic> Clone() const override;

protected:
    Decoded Decode(const QByteArray& data, QSize box) override;
};
