// SPDX-License-Identifier: MIT
#include "folderview/ThumbnailRender.h"

#include "folderview/BitmapCache.h"
#include "imaging/AppError.h"
#include "imaging/Bitmap.h"
#include "imaging/ColourProfile.h"
#include "imaging/DecodeBudget.h"
#include "imaging/DisplayImage.h"
#include "imaging/ExifThumbnail.h"
#include "imaging/GenUtilUnit.h"
#include "imaging/ImageFormats.h"
#include "imaging/JpegImage.h"
#include "imaging/Orientation.h"
#include "imaging/Picture.h"
#include "imaging/PictureLoading.h"
#include "imaging/PictureTransforms.h"
#include "imaging/SharedThumbnails.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <cmath>
#include <functional>

namespace {

// Shapes closer than this are one shape (rounding of a thumbnail's small sides).
constexpr double AspectTolerance = 0.02;

bool SameShape(QSize a, QSize b) {
    if (a.isEmpty() || b.isEmpty())
        return false;
    const double aspectA = double(a.width()) / a.height();
    const double aspectB = double(b.width()) / b.height();
    return std::abs(aspectA - aspectB) <= AspectTolerance * aspectB;
}

QSize RoundedUpDivision(QSize size, int divisor) {
    return QSize((size.width() + divisor - 1) / divisor, (size.height() + divisor - 1) / divisor);
}

int TileJpegDivisor(QSize fullSize) {
    const QSize first = RoundedUpDivision(fullSize, FirstJpegDivisor(ThumbSize, ThumbSize));
    return ChooseJpegDivisor(ThumbSize, ThumbSize, first.width(), first.height());
}

// The size the tile is fitted from: for a JPEG the size its reduced decode has, so a tile looks
// the same whichever source it came from.
QSize GeometrySize(bool isJpeg, QSize fullSize) {
    return isJpeg ? RoundedUpDivision(fullSize, TileJpegDivisor(fullSize)) : fullSize;
}

QString DimensionText(bool isJpeg, QSize fullSize) {
    return isJpeg ? ApproxJpegDimensionText(fullSize)
                  : QStringLiteral("%1x%2").arg(fullSize.width()).arg(fullSize.height());
}

// Draws `picture` stretched to `fitted` (width x height), centred on a black tile.
QImage ComposeTile(int width, int height, const std::function<void(QPainter&, QRect)>& draw) {
    QImage tile(ThumbSize, ThumbSize, QImage::Format_RGB32);
    tile.fill(Qt::black);
    const int x = std::max(0, RoundHalfEven((ThumbSize - width) / 2.0));
    const int y = std::max(0, RoundHalfEven((ThumbSize - height) / 2.0));
    QPainter painter(&tile);
    draw(painter, QRect(x, y, width, height));
    return tile;
}

QImage TileFromImage(const QImage& image, QSize geometry) {
    int width = 0;
    int height = 0;
    FitIntoBox(geometry.width(), geometry.height(), ThumbSize, ThumbSize, width, height);
    return ComposeTile(width, height,
                       [&](QPainter& painter, QRect rect) { PlainStretch(painter, rect, image); });
}

// The file's size from its header alone, or invalid when the header cannot tell it cheaply.
QSize HeaderSize(const QString& path, bool isJpeg) {
    if (isJpeg) {
        const std::optional<EmbeddedThumbnail> preamble = ReadEmbeddedThumbnail(path);
        return preamble ? Orientation::FromExif(preamble->orientation).Apply(preamble->pictureSize)
                        : QSize();
    }
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    return reader.size();
}

std::optional<RenderedTile> FromSharedCache(const QString& path, const QFileInfo& info,
                                            const TSharedThumbnails& store, bool isJpeg,
                                            TPicture& pictureReceiver) {
    const std::optional<TSharedThumbnails::Found> found = store.Find(info);
    if (!found)
        return std::nullopt;
    QSize fullSize = found->sourceSize;
    if (!fullSize.isValid())
        fullSize = HeaderSize(path, isJpeg);
    if (!fullSize.isValid()) {
        // Neither the cache nor a header tells the size: the picture itself does.
        try {
            pictureReceiver.LoadFromFile(path);
            fullSize = QSize(pictureReceiver.Width(), pictureReceiver.Height());
        } catch (const AppError&) {
            // Another program could read it where we cannot: its thumbnail still serves.
        }
    }
    const QSize thumbnailSize = found->image.size();
    const QSize geometry =
        SameShape(thumbnailSize, fullSize) ? GeometrySize(isJpeg, fullSize) : thumbnailSize;
    return RenderedTile{TileFromImage(found->image, geometry),
                        fullSize.isValid() ? DimensionText(isJpeg, fullSize) : QString(),
                        TileSource::SharedCache};
}

std::optional<RenderedTile> FromExifThumbnail(const QString& path) {
    const std::optional<EmbeddedThumbnail> embedded = ReadEmbeddedThumbnail(path);
    if (!embedded || embedded->jpeg.isEmpty())
        return std::nullopt;
    try {
        TJPEGImage thumbnail;
        thumbnail.LoadFromBytes(embedded->jpeg);
        const QSize size = thumbnail.FullSize();
        if (std::max(size.width(), size.height()) < ThumbSize ||
            !SameShape(size, embedded->pictureSize))
            return std::nullopt;
        // The thumbnail is stored as the picture is: turned upright as the picture's tag says.
        const Orientation turn = Orientation::FromExif(embedded->orientation);
        const QImage image = turn.Apply(thumbnail.DisplayImage());
        const QSize upright = turn.Apply(embedded->pictureSize);
        return RenderedTile{TileFromImage(image, GeometrySize(true, upright)),
                            ApproxJpegDimensionText(upright), TileSource::EmbeddedExif};
    } catch (const AppError&) {
        return std::nullopt; // a damaged thumbnail: the picture itself is decoded
    }
}

// The picture for the shared cache's 128 px thumbnail of a JPEG: the decoded one, or when that
// is smaller than the thumbnail a finer decode of the same bytes.
QImage NormalJpegPicture(const TJPEGImage& jpeg) {
    int divisor = jpeg.Scale();
    const auto longer = [&](int d) {
        const QSize size = jpeg.ScaledSize(d);
        return std::max(size.width(), size.height());
    };
    if (longer(divisor) >= TSharedThumbnails::NormalSize || divisor == 1)
        return jpeg.DisplayImage();
    while (divisor > 1 && longer(divisor) < TSharedThumbnails::NormalSize)
        divisor /= 2;
    TJPEGImage finer(jpeg);
    finer.SetScale(divisor);
    return finer.DisplayImage();
}

// The picture for the shared cache's thumbnail of any other kind: a raster loaded for the tile
// is about the tile's size already, and a metafile is drawn straight at the thumbnail's size,
// not at the size it declares (a few bytes can declare hundreds of megapixels).
QImage NormalPicture(const TGraphic& graphic) {
    const QSize box(TSharedThumbnails::NormalSize, TSharedThumbnails::NormalSize);
    return DisplayImageFor(graphic, ReducedSize(QSize(graphic.Width(), graphic.Height()), box));
}

RenderedTile Decode(const QString& path, const QFileInfo& info, const TSharedThumbnails& store,
                    bool isJpeg, TJPEGImage& jpegReceiver, TPicture& pictureReceiver) {
    QString dimensions;
    int width = 0;
    int height = 0;
    try {
        LoadFittedPicture(path, ThumbSize, ThumbSize, nullptr, dimensions, true, jpegReceiver,
                          pictureReceiver, width, height);
    } catch (const AppError&) {
        store.StoreFailure(info);
        throw;
    }
    const TGraphic* graphic = isJpeg ? &jpegReceiver : pictureReceiver.Graphic();
    QImage tile = ComposeTile(width, height, [&](QPainter& painter, QRect rect) {
        if (graphic)
            StretchGraphic(painter, *graphic, rect);
    });
    if (graphic && store.MayStore(info)) {
        if (isJpeg)
            store.StoreNormal(info, NormalJpegPicture(jpegReceiver), jpegReceiver.FullSize());
        else
            store.StoreNormal(info, NormalPicture(*graphic), graphic->DeclaredSize());
    }
    return RenderedTile{tile, dimensions, TileSource::Decoded};
}

} // namespace

QString ApproxJpegDimensionText(QSize fullSize) {
    const int divisor = TileJpegDivisor(fullSize);
    const QSize decoded = RoundedUpDivision(fullSize, divisor);
    return QStringLiteral("%1x%2").arg(decoded.width() * divisor).arg(decoded.height() * divisor);
}

RenderedTile RenderThumbnailTile(const QString& path, const TSharedThumbnails& store,
                                 TJPEGImage& jpegReceiver, TPicture& pictureReceiver) {
    const QFileInfo info(path);
    const bool isJpeg = ReadKindForPath(path) == GraphicKind::Jpeg;
    if (std::optional<RenderedTile> cached =
            FromSharedCache(path, info, store, isJpeg, pictureReceiver))
        return *cached;
    if (store.HasFailed(info))
        throw AppError(QStringLiteral("Cannot read %1").arg(info.fileName()));
    if (isJpeg)
        if (std::optional<RenderedTile> embedded = FromExifThumbnail(path))
            return *embedded;
    return Decode(path, info, store, isJpeg, jpegReceiver, pictureReceiver);
}

RenderedThumbnail RenderThumbnail(const QString& path, const TSharedThumbnails& store) {
    RenderedThumbnail result;
    try {
        TJPEGImage jpeg;
        TPicture picture;
        RenderedTile rendered = RenderThumbnailTile(path, store, jpeg, picture);
        result.tile = std::move(rendered.tile);
        result.dimensionText = std::move(rendered.dimensionText);
        result.ok = true;
    } catch (const AppError& error) {
        result = RenderedThumbnail();
        result.error = error.Message();
        result.fileExists = QFileInfo::exists(path);
    } catch (const std::exception& error) {
        // Out of memory and the like: this file fails, the worker goes on.
        result = RenderedThumbnail();
        result.error = QString::fromLocal8Bit(error.what());
        result.fileExists = QFileInfo::exists(path);
    }
    return result;
}
