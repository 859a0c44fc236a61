// SPDX-License-Identifier: MIT
#include "imaging/HeifImage.h"

#include "imaging/AppError.h"
#include "imaging/DecodeBudget.h"
#include "imaging/HeifCanvas.h"

#include <libheif/heif.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <vector>

namespace {

std::atomic<int> primaryDecodes{0};
std::atomic<int> thumbnailDecodes{0};

// libheif registers its decoders once; later calls only count references.
void EnsureHeifInitialized() {
    static const bool initialized = [] {
        heif_init(nullptr);
        return true;
    }();
    (void)initialized;
}

struct ContextFree {
    void operator()(heif_context* context) const { heif_context_free(context); }
};
struct HandleRelease {
    void operator()(const heif_image_handle* handle) const { heif_image_handle_release(handle); }
};
struct ImageRelease {
    void operator()(const heif_image* image) const { heif_image_release(image); }
};
struct OptionsFree {
    void operator()(heif_decoding_options* options) const { heif_decoding_options_free(options); }
};
using Context = std::unique_ptr<heif_context, ContextFree>;
using Handle = std::unique_ptr<const heif_image_handle, HandleRelease>;
using Image = std::unique_ptr<const heif_image, ImageRelease>;

AppError Fault(const QString& what, const QString& why) {
    return AppError(what + QStringLiteral(": ") + why);
}

void Check(const heif_error& error, const QString& what) {
    if (error.code != heif_error_Ok)
        throw Fault(what, QString::fromUtf8(error.message ? error.message : "decoding failed"));
}

QSize HandleSize(const heif_image_handle* handle) {
    return QSize(heif_image_handle_get_width(handle), heif_image_handle_get_height(handle));
}

// True when two sizes have the same shape, up to the rounding of a small thumbnail.
bool SameShape(QSize a, QSize b) {
    if (a.isEmpty() || b.isEmpty())
        return false;
    const double ratioA = double(a.width()) / a.height();
    const double ratioB = double(b.width()) / b.height();
    return std::abs(ratioA - ratioB) <= 0.02 * ratioB;
}

struct ItemHandle {
    Handle handle;
    heif_item_id id = 0;
};

// The smallest embedded thumbnail that covers `covered` and has the primary image's shape (a
// thumbnail stored without the primary image's rotation does not), or none.
ItemHandle ThumbnailFor(const heif_image_handle* primary, QSize declared, QSize covered) {
    const int count = heif_image_handle_get_number_of_thumbnails(primary);
    if (count <= 0)
        return {};
    std::vector<heif_item_id> ids(static_cast<size_t>(count));
    const int listed = heif_image_handle_get_list_of_thumbnail_IDs(primary, ids.data(), count);
    ItemHandle best;
    for (int i = 0; i < listed; ++i) {
        heif_image_handle* raw = nullptr;
        if (heif_image_handle_get_thumbnail(primary, ids[size_t(i)], &raw).code != heif_error_Ok)
            continue;
        Handle thumbnail(raw);
        const QSize size = HandleSize(raw);
        // A thumbnail larger than its picture is of no use for a tile.
        if (size.width() < covered.width() || size.height() < covered.height() ||
            size.width() > declared.width() || size.height() > declared.height() ||
            !SameShape(size, declared))
            continue;
        if (!best.handle ||
            qint64(size.width()) * size.height() < qint64(HandleSize(best.handle.get()).width()) *
                                                       HandleSize(best.handle.get()).height())
            best = {std::move(thumbnail), ids[size_t(i)]};
    }
    return best;
}

// Decodes an image of the file into 8-bit RGB(A) pixels, transformations applied.
// The primary image's ICC profile (its thumbnails share its colours), empty when it has none
// or only coded colour parameters, which for photographs mean sRGB or near it.
QByteArray IccProfileOf(const heif_image_handle* handle) {
    const heif_color_profile_type type = heif_image_handle_get_color_profile_type(handle);
    if (type != heif_color_profile_type_prof && type != heif_color_profile_type_rICC)
        return QByteArray();
    QByteArray icc(qsizetype(heif_image_handle_get_raw_color_profile_size(handle)),
                   Qt::Uninitialized);
    if (icc.isEmpty() ||
        heif_image_handle_get_raw_color_profile(handle, icc.data()).code != heif_error_Ok)
        return QByteArray();
    return icc;
}

// Refuses an item whose stored picture (before cropping, which could hide its size) is over the
// pixel limit, or which libheif would compose into a canvas of another size or one its tiles
// cannot fill.
// The size of an item's stored picture, before any rotation or cropping.
QSize StoredSize(const heif_image_handle* handle) {
    const QSize stored(heif_image_handle_get_ispe_width(handle),
                       heif_image_handle_get_ispe_height(handle));
    return stored.isEmpty() ? HandleSize(handle) : stored;
}

void CheckStoredCanvas(const QByteArray& file, const heif_image_handle* handle, heif_item_id id,
                       const QString& what) {
    const QSize stored = StoredSize(handle);
    CheckImageDimensions(stored.width(), stored.height(), what);
    const QString fault = HeifCanvasFault(file, id, stored);
    if (!fault.isEmpty())
        throw Fault(what, fault);
}

QImage DecodeHandle(const QByteArray& file, const heif_image_handle* handle, heif_item_id id,
                    const QString& what) {
    CheckStoredCanvas(file, handle, id, what);
    const bool alpha = heif_image_handle_has_alpha_channel(handle) != 0;
    std::unique_ptr<heif_decoding_options, OptionsFree> options(heif_decoding_options_alloc());
    if (!options)
        throw Fault(what, QStringLiteral("out of memory"));
    options->convert_hdr_to_8bit = 1;
    heif_image* raw = nullptr;
    Check(heif_decode_image(handle, &raw, heif_colorspace_RGB,
                            alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB,
                            options.get()),
          what);
    const Image image(raw);
    const int width = heif_image_get_width(raw, heif_channel_interleaved);
    const int height = heif_image_get_height(raw, heif_channel_interleaved);
    CheckImageDimensions(width, height, what);
    int stride = 0;
    const uint8_t* plane = heif_image_get_plane_readonly(raw, heif_channel_interleaved, &stride);
    if (!plane || width <= 0 || height <= 0)
        throw Fault(what, QStringLiteral("the image has no pixels"));
    const QImage view(plane, width, height, stride,
                      alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    // A copy in the format pictures are kept in; the plane goes with the libheif image.
    QImage pixels =
        view.convertToFormat(alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (pixels.isNull())
        throw Fault(what,
                    QStringLiteral("not enough memory for %1 x %2 pixels").arg(width).arg(height));
    return pixels;
}

} // namespace

TReadOnlyRaster::Decoded TLibheifImage::Decode(const QByteArray& data, QSize box) {
    const QString what = What();
    EnsureHeifInitialized();
    const Context context(heif_context_alloc());
    if (!context)
        throw Fault(what, QStringLiteral("out of memory"));
    Check(heif_context_read_from_memory_without_copy(context.get(), data.constData(),
                                                     size_t(data.size()), nullptr),
          what);
    heif_item_id primaryId = 0;
    Check(heif_context_get_primary_image_ID(context.get(), &primaryId), what);
    heif_image_handle* rawPrimary = nullptr;
    Check(heif_context_get_image_handle(context.get(), primaryId, &rawPrimary), what);
    const Handle primary(rawPrimary);
    const QSize declared = HandleSize(rawPrimary);
    if (declared.isEmpty())
        throw Fault(what, QStringLiteral("invalid image size"));
    CheckImageDimensions(declared.width(), declared.height(), what);

    Decoded decoded;
    decoded.declared = declared;
    decoded.iccProfile = IccProfileOf(rawPrimary);
    if (box.isValid()) {
        const ItemHandle thumbnail =
            ThumbnailFor(rawPrimary, declared, CoveredSizeForBox(declared, box));
        if (thumbnail.handle) {
            decoded.image = DecodeHandle(data, thumbnail.handle.get(), thumbnail.id, what);
            thumbnailDecodes.fetch_add(1, std::memory_order_relaxed);
            return decoded;
        }
        // libheif decodes only whole pictures: for a thumbnail, one far larger than its file
        // could fill is refused (a few kilobytes of one colour code 16000 x 16000 pixels, which
        // would take gigabytes to decode and shrink); the viewer still shows it.
        const QSize stored = StoredSize(rawPrimary);
        if (qint64(stored.width()) * stored.height() > WholePictureLimit(data.size()))
            throw Fault(what, QStringLiteral("the picture is larger than the file can fill"));
    }
    decoded.image = DecodeHandle(data, rawPrimary, primaryId, what);
    primaryDecodes.fetch_add(1, std::memory_order_relaxed);
    return decoded;
}

std::unique_ptr<TGraphic> THeifImage::Clone() const {
    return std::make_unique<THeifImage>(*this);
}

std::unique_ptr<TGraphic> TAvifImage::Clone() const {
    return std::make_unique<TAvifImage>(*this);
}

HeifDecodeCounts HeifDecodesSoFar() {
    return {primaryDecodes.load(std::memory_order_relaxed),
            thumbnailDecodes.load(std::memory_order_relaxed)};
}

bool HeifCanDecodeHevc() {
    EnsureHeifInitialized();
    return heif_have_decoder_for_format(heif_compression_HEVC) != 0;
}

bool HeifCanDecodeAv1() {
    EnsureHeifInitialized();
    return heif_have_decoder_for_format(heif_compression_AV1) != 0;
}
