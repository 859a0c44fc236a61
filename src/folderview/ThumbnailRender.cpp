// SPDX-License-Identifier: MIT
#include "folderview/ThumbnailRender.h"

#include "folderview/BitmapCache.h"
#include "imaging/AppError.h"
#include "imaging/GenUtilUnit.h"
#include "imaging/ImageFormats.h"
#include "imaging/JpegImage.h"
#include "imaging/Picture.h"
#include "imaging/PictureLoading.h"
#include "imaging/PictureTransforms.h"

#include <QFileInfo>
#include <QPainter>

RenderedThumbnail RenderThumbnail(const QString& path) {
    RenderedThumbnail result;
    try {
        TJPEGImage jpeg;
        TPicture picture;
        int width = 0;
        int height = 0;
        LoadFittedPicture(path, ThumbSize, ThumbSize, nullptr, result.dimensionText, true, jpeg,
                          picture, width, height);
        const int x = std::max(0, RoundHalfEven((ThumbSize - width) / 2.0));
        const int y = std::max(0, RoundHalfEven((ThumbSize - height) / 2.0));
        result.tile = QImage(ThumbSize, ThumbSize, QImage::Format_RGB32);
        result.tile.fill(Qt::black);
        {
            QPainter painter(&result.tile);
            const bool isJpeg = ReadKindForPath(path) == GraphicKind::Jpeg;
            const TGraphic* graphic = isJpeg ? &jpeg : picture.Graphic();
            if (graphic)
                StretchGraphic(painter, *graphic, QRect(x, y, width, height));
        }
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
