// SPDX-License-Identifier: MIT
// Pictures of the read-only photo kinds made with the libraries that write them: WebP and TIFF
// through Qt's image plug-ins, HEIF and AVIF through libheif; an animated WebP and a TIFF of
// several pages assembled around them. Shared by the tests and the benchmark's corpus maker.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSize>

namespace photo_fixtures {

QByteArray EncodeWebp(const QImage& image, int quality = 90);
QByteArray EncodeTiff(const QImage& image);

// An uncompressed RGB TIFF with one page per image. `declaredFirst`, when valid, is written as
// the first page's size instead of its real one (a header that lies).
QByteArray MultiPageTiff(const QList<QImage>& pages, QSize declaredFirst = QSize());

// A one-page 8-bit TIFF, grey (1 sample) or RGB (3), stored in `strips` exactly as given (each
// `rowsPerStrip` rows of the picture; compression 1 none, 8 deflate), with an Orientation tag.
struct TiffStrips {
    QSize size;
    int samples = 1;
    int compression = 1;
    int rowsPerStrip = 1;
    int orientation = 1;
    QList<QByteArray> strips;
};
QByteArray StripTiff(const TiffStrips& layout);
// The rows of `image` as uncompressed RGB strips of `rowsPerStrip` rows.
QList<QByteArray> RgbStrips(const QImage& image, int rowsPerStrip);

// An animated WebP on a canvas of the first frame's size. Frame i is drawn at `offsets[i]` (even
// coordinates; (0, 0) when not given), replaces what is under it (no blending) and is shown for
// `delaysMs[i]`. `loops` as the file stores it: 0 forever, n plays n times.
QByteArray AnimatedWebp(const QList<QImage>& frames, const QList<int>& delaysMs, int loops,
                        const QList<QPoint>& offsets = {});

// Rotation of a HEIF picture as the file stores it, in the EXIF numbering libheif uses.
enum class HeifCodec { Hevc, Av1 };
constexpr int OrientationNormal = 1;
constexpr int OrientationRotate90Clockwise = 6;

// A HEIF (HEVC) or AVIF (AV1) file of `image` (with its colour space as the ICC profile, when it
// has one), shown with `orientation`. With `thumbnailBox` > 0
// it embeds a thumbnail scaled into that box, stored with `thumbnailOrientation`.
QByteArray EncodeHeif(const QImage& image, HeifCodec codec, int thumbnailBox = 0,
                      int orientation = OrientationNormal,
                      int thumbnailOrientation = OrientationNormal);

// A HEIF file whose primary picture is a grid of `columns` x `rows` references to one HEVC tile
// coded from `tile`, as phones store their photos in tiles. The grid's description gives
// `canvas`; the file declares `declared` for the grid (the canvas when not given) and
// `tileDeclared` for the tile (`tile`'s size when not given); `references` tiles are listed
// (every place when -1). With
// `descriptionOverrun`, the grid's location says its description runs past the data box that holds
// it.
struct HeifGridLayout {
    QSize canvas;
    int columns = 1;
    int rows = 1;
    QSize declared;
    QSize tileDeclared;
    int references = -1;
    bool descriptionOverrun = false;
};
QByteArray HeifGrid(const QImage& tile, const HeifGridLayout& layout);

// A HEIF file whose primary picture is an overlay: `input` placed at the top left of a white
// canvas of `canvas` pixels. The file declares `declared` for the overlay and `inputDeclared`
// for the input (its real size when not given). With `inputDescribedFirstAs`, the input's item
// is described twice, first with that type.
QByteArray HeifOverlay(const QImage& input, QSize canvas, QSize declared,
                       QSize inputDeclared = QSize(), const char* inputDescribedFirstAs = nullptr);

// A HEIF file whose primary picture is derived from `input` unchanged (an identity derivation)
// and declares `declared`; `inputDescribedFirstAs` as for HeifOverlay.
QByteArray HeifIdentity(const QImage& input, QSize declared,
                        const char* inputDescribedFirstAs = nullptr);

// `file` with the stored picture sizes ('ispe') it has replaced by `declared`: all of them, or
// only the one at `index` in the order the file lists them.
QByteArray WithHeifDeclaredSize(QByteArray file, QSize declared, int index = -1);

} // namespace photo_fixtures
