// SPDX-License-Identifier: MIT
#include "imaging/WebpReduced.h"

#include "imaging/AppError.h"
#include "imaging/DecodeBudget.h"
#include "imaging/Graphic.h"
#include "imaging/PhotoMetadata.h"
#include "imaging/ReadOnlyRaster.h"

#include <QPainter>
#include <QtGlobal>
#include <algorithm>
#include <memory>
#include <webp/decode.h>
#include <webp/demux.h>

namespace {

// Deleters that free the demuxer and release the frame iterator on every path out, throws
// included.
struct DemuxDelete {
    void operator()(WebPDemuxer* demuxer) const { WebPDemuxDelete(demuxer); }
};

// A length of the full canvas in the reduced one, at least one pixel.
int Scaled(int length, int reduced, int full) {
    // Truncates. A frame 100 wide on a 1000-wide canvas reduced to 64 gets 6 pixels, and a 5-pixel
    // frame would get 0, hence the floor of one.
    return std::max(1, int(qint64(length) * reduced / full));
}

struct IteratorRelease {
    void operator()(WebPIterator* frame) const { WebPDemuxReleaseIterator(frame); }
};

} // namespace

void CheckWebpReducedWorkingSet(const uchar* bitstream, size_t size, qint64 fileSize,
                                const QString& what) {
    WebPBitstreamFeatures features;
    // An unreadable header passes here; the decode that follows meets it.
    if (WebPGetFeatures(bitstream, size, &features) != VP8_STATUS_OK)
        return; // the decoder says what is wrong
    constexpr int Lossless = 2;
    const qint64 pixels = qint64(features.width) * features.height;
    // For example, 2000x2000 costs 16000000 bytes if lossless, 4000000 if lossy with alpha, and
    // nothing if lossy and opaque, which is never refused. Any format other than Lossless is
    // weighed as lossy.
    const qint64 whole = features.format == Lossless ? 4 * pixels : features.has_alpha ? pixels : 0;
    if (whole > WholeBlockLimit(fileSize))
        throw AppError(what + QStringLiteral(": the picture is larger than the file can fill"));
}

std::optional<ReducedWebpAnimation> DecodeAnimatedWebpReduced(const QByteArray& data, QSize box,
                                                              const QString& what) {
    const WebPData bytes{reinterpret_cast<const uint8_t*>(data.constData()), size_t(data.size())};
    // A container the demuxer cannot parse, or a still picture, gives nothing.
    const std::unique_ptr<WebPDemuxer, DemuxDelete> demuxer(WebPDemux(&bytes));
    if (!demuxer || !(WebPDemuxGetI(demuxer.get(), WEBP_FF_FORMAT_FLAGS) & ANIMATION_FLAG))
        return std::nullopt;
    const QSize canvas(int(WebPDemuxGetI(demuxer.get(), WEBP_FF_CANVAS_WIDTH)),
                       int(WebPDemuxGetI(demuxer.get(), WEBP_FF_CANVAS_HEIGHT)));
    // An empty canvas gives nothing as well.
    if (canvas.isEmpty())
        return std::nullopt;
    CheckImageDimensions(canvas.width(), canvas.height(), what);

    // The plug-in leaves the EXIF orientation to us; the box is fitted to the turned picture.
    const EmbeddedPictureFacts facts = ReadEmbeddedFacts(data);
    const bool swapsSides = facts.orientation.SwapsSides();
    // The box is fitted to the upright size. For an orientation that swaps sides, the result is
    // transposed back into canvas terms, because frames are placed on the canvas as stored.
    const QSize declared = swapsSides ? canvas.transposed() : canvas;
    const QSize covered = CoveredSizeForBox(declared, box);
    const QSize reduced = swapsSides ? covered.transposed() : covered;
    // Nothing is gained unless the canvas shrinks on at least one side.
    if (reduced.width() >= canvas.width() && reduced.height() >= canvas.height())
        return std::nullopt;

    WebPIterator frame;
    // Demuxer frames are numbered from 1.
    if (!WebPDemuxGetFrame(demuxer.get(), 1, &frame))
        throw AppError(what + QStringLiteral(": the first frame cannot be read"));
    const std::unique_ptr<WebPIterator, IteratorRelease> release(&frame);
    // The frame's own bitstream is weighed against the whole file's size, so a small frame inside
    // the file cannot claim a larger working set.
    CheckWebpReducedWorkingSet(frame.fragment.bytes, frame.fragment.size, data.size(), what);
    // Offsets scale with the canvas: x_offset 500 on a 1000-wide canvas reduced to 64 lands at 32.
    const QPoint at(int(qint64(frame.x_offset) * reduced.width() / canvas.width()),
                    int(qint64(frame.y_offset) * reduced.height() / canvas.height()));
    const QSize size(Scaled(frame.width, reduced.width(), canvas.width()),
                     Scaled(frame.height, reduced.height(), canvas.height()));
    QImage pixels = AllocateDecoderImage(size.width(), size.height(),
                                         QImage::Format_ARGB32_Premultiplied, what);
    WebPDecoderConfig config;
    WebPInitDecoderConfig(&config);
    config.options.use_scaling = 1;
    config.options.scaled_width = size.width();
    config.options.scaled_height = size.height();
    // Premultiplied 32-bit pixels in the byte order of Qt's ARGB32 on this machine.
    config.output.colorspace = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? MODE_bgrA : MODE_Argb;
    // The decoder writes straight into the QImage's pixels. Stride and size come from Qt, so
    // padded lines are kept.
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = pixels.bits();
    config.output.u.RGBA.stride = int(pixels.bytesPerLine());
    config.output.u.RGBA.size = size_t(pixels.sizeInBytes());
    const VP8StatusCode status = WebPDecode(frame.fragment.bytes, frame.fragment.size, &config);
    // With external memory this releases only the decoder's own buffers; the pixels stay with the
    // QImage.
    WebPFreeDecBuffer(&config.output);
    if (status != VP8_STATUS_OK)
        throw AppError(what + QStringLiteral(": the first frame cannot be decoded"));

    // The first frame on an empty (transparent) canvas, as the animation starts.
    QImage image = AllocateDecoderImage(reduced.width(), reduced.height(),
                                        QImage::Format_ARGB32_Premultiplied, what);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        // Source mode copies the frame's pixels, alpha included, instead of blending them onto the
        // canvas.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(at, pixels);
    }
    if (!facts.orientation.IsIdentity())
        image = facts.orientation.Apply(image);
    // The frame count covers the whole animation, although only the first frame was decoded.
    return ReducedWebpAnimation{std::move(image), declared, facts.iccProfile,
                                int(WebPDemuxGetI(demuxer.get(), WEBP_FF_FRAME_COUNT))};
}
