// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QString>

// One file rendered as a thumbnail tile, or why it could not be.
struct RenderedThumbnail {
    bool ok = false;
    QImage tile;            // 76 x 76, the picture fitted and centred on black (when ok)
    QString dimensionText;  // "<width>x<height>" of the file (when ok)
    QString error;          // the decoder's message (when not ok)
    bool fileExists = true; // whether the file was still there after a failure
};

// Renders the thumbnail tile of the image file at `path`: the picture loaded at reduced scale
// where the format allows, fitted into 76 x 76 without enlarging, centred on a black tile.
// The one way thumbnails are made; it touches no shared state, so any thread may call it.
RenderedThumbnail RenderThumbnail(const QString& path);
