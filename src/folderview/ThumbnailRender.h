// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

class TJPEGImage;
class TPicture;
class TSharedThumbnails;

// Where a file's tile came from, cheapest first.
enum class TileSource { SharedCache, EmbeddedExif, Decoded };

struct RenderedTile {
    QImage tile;           // 76 x 76, the picture fitted and centred on black
    QString dimensionText; // the file's "Approx. Dimensions"
    TileSource source = TileSource::Decoded;
};

// Renders the thumbnail tile of one file from the cheapest source that holds it:
// 1. the file's valid thumbnail in the shared cache, scaled into the tile;
// 2. for a JPEG, the EXIF thumbnail, when it is at least 76 px on its longer side and its
//    shape within 2 % of the picture's (another shape is a stale thumbnail: ignored);
// 3. the picture itself, decoded at the reduced scale the tile needs into the receivers, which
//    keep it; this also writes the file's "normal" thumbnail into the shared cache.
// The dimension text never comes from a thumbnail's own size: from the cached thumbnail's
// record of the file's size, else the file's header; for a JPEG it is the text the reduced
// decode gives, whatever the source.
// Throws AppError when the file cannot be read; a decoding failure is remembered in the shared
// cache, and a file remembered there as failed (and unchanged since) is not decoded again.
// Uses only its arguments: safe on any thread with receivers of that thread's own.
RenderedTile RenderThumbnailTile(const QString& path, const TSharedThumbnails& store,
                                 TJPEGImage& jpegReceiver, TPicture& pictureReceiver);

// One file rendered as a thumbnail tile for the loader, or why it could not be.
struct RenderedThumbnail {
    bool ok = false;
    QImage tile;            // 76 x 76, the picture fitted and centred on black (when ok)
    QString dimensionText;  // the file's "Approx. Dimensions" (when ok)
    QString error;          // the decoder's message (when not ok)
    bool fileExists = true; // whether the file was still there after a failure
};

// The loader's way to a tile: RenderThumbnailTile with receivers of its own, every failure
// (a decoder's, or running out of memory) caught and described. Any thread may call it.
RenderedThumbnail RenderThumbnail(const QString& path, const TSharedThumbnails& store);

// The "Approx. Dimensions" text a reduced decode of a JPEG of `fullSize` into the tile gives:
// the decoded size times the divisor.
QString ApproxJpegDimensionText(QSize fullSize);
