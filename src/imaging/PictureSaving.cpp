// SPDX-License-Identifier: MIT
#include "imaging/PictureSaving.h"

#include "imaging/AppError.h"
#include "imaging/Bitmap.h"
#include "imaging/LosslessJpeg.h"
#include "imaging/Metafile.h"
#include "imaging/PhotoMetadata.h"
#include "imaging/Picture.h"
#include "imaging/PictureTransforms.h"
#include "imaging/SharedThumbnails.h"

void ConvertToBitmap(TPicture& picture) {
    const TGraphic* graphic = picture.Graphic();
    if (!graphic || graphic->Kind() == GraphicKind::Bitmap)
        return;
    picture.SetGraphic(std::make_unique<TBitmap>(DrawnOnBitmap(*graphic)));
}

void ConvertToMetafile(TPicture& picture) {
    const TGraphic* graphic = picture.Graphic();
    if (!graphic || graphic->Kind() == GraphicKind::Metafile)
        return;
    std::unique_ptr<TGraphic> metafile = CreateGraphic(GraphicKind::Metafile);
    if (graphic->Kind() == GraphicKind::Bitmap)
        metafile->Assign(*graphic);
    else
        metafile->Assign(DrawnOnBitmap(*graphic));
    picture.SetGraphic(std::move(metafile));
}

void ConvertPicture(TPicture& picture, GraphicKind target) {
    // Direct first; when that fails, once more from a bitmap of the picture.
    for (int attempt = 0;; ++attempt) {
        const TGraphic* graphic = picture.Graphic();
        if (!graphic)
            throw AppError(QStringLiteral("There is no picture to convert"));
        if (graphic->Kind() == target)
            return;
        try {
            if (target == GraphicKind::Bitmap) {
                ConvertToBitmap(picture);
            } else if (target == GraphicKind::Metafile) {
                ConvertToMetafile(picture);
            } else {
                std::unique_ptr<TGraphic> converted = CreateGraphic(target);
                converted->Assign(*graphic);
                picture.SetGraphic(std::move(converted));
            }
            return;
        } catch (const AppError&) {
            if (attempt > 0 || target == GraphicKind::Bitmap ||
                picture.Graphic()->Kind() == GraphicKind::Bitmap)
                throw;
        }
        ConvertToBitmap(picture);
    }
}

namespace {

// The photograph's JPEG data turned and mirrored as the bitmap's pixels were, upright with
// Orientation 1 and its metadata updated; nothing when the bitmap was changed otherwise or
// the picture's size does not allow an exact transform.
std::optional<QByteArray> LosslessJpegBytes(const TGraphic& graphic) {
    if (graphic.Kind() != GraphicKind::Bitmap)
        return std::nullopt;
    const auto& bitmap = static_cast<const TBitmap&>(graphic);
    const std::shared_ptr<const PhotoMetadata> metadata = bitmap.Metadata();
    if (!bitmap.LosslessJpegTransform() || !metadata || metadata->sourceKind != GraphicKind::Jpeg)
        return std::nullopt;
    // From the stored pixels: first upright as the file says, then the user's turns.
    const Orientation total = metadata->orientation.Then(*bitmap.LosslessJpegTransform());
    const std::optional<QByteArray> transformed = TransformJpegLosslessly(metadata->source, total);
    if (!transformed)
        return std::nullopt;
    return WithPhotoMetadata(*transformed, GraphicKind::Jpeg, *metadata,
                             QSize(bitmap.Width(), bitmap.Height()));
}

// The bytes the file at `path` gets for the picture.
QByteArray SavedBytes(const TGraphic& graphic, const QString& path, GraphicKind kind) {
    if (kind == GraphicKind::Jpeg) {
        if (std::optional<QByteArray> lossless = LosslessJpegBytes(graphic))
            return *std::move(lossless);
    }
    TPicture picture;
    picture.Assign(graphic);
    ConvertPicture(picture, kind);
    if (kind == GraphicKind::Metafile) // ".emf" enhanced, ".wmf" placeable
        static_cast<TMetafile*>(picture.Graphic())->SetEnhanced(IsEnhancedMetafilePath(path));
    QByteArray bytes = picture.Graphic()->SaveToBytes();
    // An unchanged JPEG is its own file, metadata and all; every other JPEG or PNG gets the
    // photograph's metadata back. The other formats hold pixels only.
    const std::shared_ptr<const PhotoMetadata> metadata = graphic.Metadata();
    const bool unchangedJpeg = graphic.Kind() == GraphicKind::Jpeg && kind == GraphicKind::Jpeg;
    if (metadata && !unchangedJpeg && (kind == GraphicKind::Jpeg || kind == GraphicKind::Png))
        bytes = WithPhotoMetadata(bytes, kind, *metadata, QSize(graphic.Width(), graphic.Height()));
    return bytes;
}

} // namespace

void SavePictureAs(const TGraphic& graphic, const QString& path) {
    const GraphicKind kind = SaveKindForPath(path); // refuses ".ico"
    const QByteArray bytes = SavedBytes(graphic, path, kind);
    try {
        WriteFileAtomically(path, bytes);
    } catch (...) {
        ForgetSharedThumbnails(path); // the file may have changed all the same
        throw;
    }
    // The desktop's thumbnails of the file show what it held before.
    ForgetSharedThumbnails(path);
}
