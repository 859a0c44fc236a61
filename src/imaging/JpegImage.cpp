// SPDX-License-Identifier: MIT
#include "imaging/JpegImage.h"

#include "imaging/AppError.h"
#include "imaging/Bitmap.h"
#include "imaging/ColourProfile.h"
#include "imaging/PhotoMetadata.h"

#include <QPainter>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>
// jerror.h after jpeglib.h: the message codes, for telling a truncated file from other warnings.
#include <jerror.h>

// libjpeg reports errors through a callback that must not return. The callback jumps back to
// the function that called setjmp; those functions call only libjpeg and keep every object
// libjpeg touches in a context owned by their caller, so nothing is left half-changed on the
// stack when the jump lands. The caller then turns the message into an AppError.

namespace {

// Progressive files with more scans than this are hostile (each scan rereads the picture).
constexpr int MaxScans = 1000;
// libjpeg's own working memory (progressive coefficients of the largest accepted picture).
constexpr long MaxCodecMemory = 3L * 1024 * 1024 * 1024;

// Format_RGB32 keeps each pixel as the 32-bit word 0xffRRGGBB. In memory that is B,G,R,X on
// little-endian and X,R,G,B on big-endian. Picking the matching libjpeg layout lets the decoder
// write straight into QImage scan lines and the encoder read from them.
constexpr J_COLOR_SPACE Rgb32Space = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRX : JCS_EXT_XRGB;

// pub must stay the first member: cinfo->err points at it and is cast back to ErrorManager. jump
// is set by the setjmp in ReadHeader, RunDecode and RunEncode. message keeps the text for
// JpegFault after the jump.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Reports errors found by this code itself (memory, scan count, early stop) on the same path as
// libjpeg's own; snprintf cuts the text to JMSG_LENGTH_MAX.
[[noreturn]] void Fail(j_common_ptr cinfo, const char* text) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    std::snprintf(err->message, sizeof err->message, "%s", text);
    std::longjmp(err->jump, 1);
}

// Replaces libjpeg's default error_exit, which would end the process. It formats libjpeg's message
// into the buffer and then jumps.
[[noreturn]] void OnErrorExit(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

// Negative levels are warnings. A premature end of data becomes fatal; any other warning is only
// counted, and decoding goes on. Nothing is printed either way.
void OnEmitMessage(j_common_ptr cinfo, int level) {
    if (level >= 0)
        return; // trace messages
    // A file that ends early would decode as grey rows: that is an error, not a picture.
    if (cinfo->err->msg_code == JWRN_JPEG_EOF)
        OnErrorExit(cinfo);
    // Other corrupt-data warnings leave a usable picture.
    ++cinfo->err->num_warnings;
}

// Left empty so that libjpeg never writes to stderr.
void OnOutputMessage(j_common_ptr) {
}

// libjpeg calls this during decoding. With more than MaxScans scans, a progressive file fails
// rather than rereading the picture without limit. Compressors are ignored.
void OnProgress(j_common_ptr cinfo) {
    if (cinfo->is_decompressor &&
        reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > MaxScans)
        Fail(cinfo, "too many scans in a progressive file");
}

// Must run before jpeg_create_*, because creation itself can report errors. The empty message lets
// a caller tell whether any text was stored.
jpeg_error_mgr* InitErrors(ErrorManager* err) {
    jpeg_std_error(&err->pub);
    err->pub.error_exit = OnErrorExit;
    err->pub.emit_message = OnEmitMessage;
    err->pub.output_message = OnOutputMessage;
    err->message[0] = '\0';
    return &err->pub;
}

// libjpeg messages are plain C strings, read with the local 8-bit encoding.
AppError JpegFault(const char* message) {
    return AppError(QStringLiteral("JPEG error: %1").arg(QString::fromLocal8Bit(message)));
}

// Keeps cinfo, its error manager and its progress monitor in one object owned by the caller, so
// all three outlive a longjmp. Copying is deleted because cinfo holds pointers to err and progress
// inside this same object.
struct DecompressContext {
    jpeg_decompress_struct cinfo{};
    ErrorManager err{};
    jpeg_progress_mgr progress{};
    DecompressContext() = default;
    DecompressContext(const DecompressContext&) = delete;
    DecompressContext& operator=(const DecompressContext&) = delete;
    ~DecompressContext() { jpeg_destroy_decompress(&cinfo); }
};

// Starts a decompressor on the bytes and reads the header. Only called from the functions
// below, after their setjmp.
void OpenDecompressor(DecompressContext* c, const QByteArray& data, bool keepMarkers = false) {
    // The memory cap is set straight after creation, before the header or any scan can allocate.
    jpeg_create_decompress(&c->cinfo);
    c->cinfo.mem->max_memory_to_use = MaxCodecMemory;
    c->progress.progress_monitor = OnProgress;
    c->cinfo.progress = &c->progress;
    jpeg_mem_src(&c->cinfo, reinterpret_cast<const unsigned char*>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    // Markers are kept only when asked for, up to 0xFFFF bytes each, so a plain decode does not
    // hold EXIF or ICC data.
    if (keepMarkers) {
        jpeg_save_markers(&c->cinfo, JPEG_APP0 + 1, 0xFFFF); // EXIF
        jpeg_save_markers(&c->cinfo, JPEG_APP0 + 2, 0xFFFF); // ICC profile
    }
    // Any header error jumps back to the caller's setjmp instead of returning here.
    jpeg_read_header(&c->cinfo, TRUE);
}

// sizes holds the output size at scales 1/1, 1/2, 1/4 and 1/8, in that order, as stored in the
// file, before any orientation is applied.
struct HeaderFacts {
    std::array<QSize, 4> sizes;
    QByteArrayView exif; // TIFF data of the first EXIF block, valid while the context lives
    QByteArray icc;
};

bool ReadHeader(DecompressContext* c, const QByteArray& data, HeaderFacts* facts) {
    c->cinfo.err = InitErrors(&c->err);
    if (setjmp(c->err.jump))
        return false;
    OpenDecompressor(c, data, true);
    std::array<QSize, 4>* sizes = &facts->sizes;
    // Only the first APP1 marker that starts with the six bytes "Exif\0\0" and has data after them
    // is used. The view skips those six bytes, so it starts at the TIFF header.
    for (jpeg_saved_marker_ptr m = c->cinfo.marker_list; m; m = m->next) {
        static constexpr char ExifId[] = "Exif\0\0";
        if (m->marker == JPEG_APP0 + 1 && m->data_length > 6 &&
            std::memcmp(m->data, ExifId, 6) == 0) {
            facts->exif = QByteArrayView(reinterpret_cast<const char*>(m->data) + 6,
                                         qsizetype(m->data_length - 6));
            break;
        }
    }
    JOCTET* icc = nullptr;
    unsigned int iccLength = 0;
    // jpeg_read_icc_profile joins the APP2 chunks into one malloc'ed block. It is copied into the
    // QByteArray and then freed here.
    if (jpeg_read_icc_profile(&c->cinfo, &icc, &iccLength) && icc) {
        facts->icc = QByteArray(reinterpret_cast<const char*>(icc), qsizetype(iccLength));
        std::free(icc);
    }
    // jpeg_calc_output_dimensions works out each scaled size without decoding, rounding up. A
    // 1001x750 picture at 1/8 gives 126x94.
    for (int i = 0; i < 4; ++i) {
        c->cinfo.scale_num = 1;
        c->cinfo.scale_denom = 1u << i;
        jpeg_calc_output_dimensions(&c->cinfo);
        (*sizes)[i] = QSize(int(c->cinfo.output_width), int(c->cinfo.output_height));
    }
    return true;
}

// Once the values are flipped, each one means "no ink" at 255. The black value then scales the
// other three: Adobe c=255, k=128 gives red 255*128/255 = 128.
void CmykToRgb32(const JSAMPLE* cmyk, QRgb* out, int width, bool inverted) {
    for (int x = 0; x < width; ++x, cmyk += 4) {
        int c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        // Adobe writes the inks inverted: 255 means no ink.
        out[x] = qRgb(c * k / 255, m * k / 255, y * k / 255);
    }
}

// divisor must be 1, 2, 4 or 8; SetScale enforces this. Accurate integer DCT and fancy upsampling
// favour quality over speed. RGB files decode straight into the QImage. CMYK and YCCK files
// (libjpeg turns YCCK into CMYK) decode into a scratch row that CmykToRgb32 then converts.
bool RunDecode(DecompressContext* c, const QByteArray& data, int divisor, QImage* out) {
    c->cinfo.err = InitErrors(&c->err);
    if (setjmp(c->err.jump))
        return false;
    OpenDecompressor(c, data);
    jpeg_decompress_struct& cinfo = c->cinfo;
    cinfo.scale_num = 1;
    cinfo.scale_denom = unsigned(divisor);
    cinfo.dct_method = JDCT_ISLOW;
    cinfo.do_fancy_upsampling = TRUE;
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    // Inverted inks are assumed only when an Adobe marker is present.
    const bool inverted = cmyk && cinfo.saw_Adobe_marker;
    cinfo.out_color_space = cmyk ? JCS_CMYK : Rgb32Space;
    jpeg_start_decompress(&cinfo);
    const int width = int(cinfo.output_width);
    *out = QImage(width, int(cinfo.output_height), QImage::Format_RGB32);
    if (out->isNull())
        Fail(reinterpret_cast<j_common_ptr>(&cinfo), "not enough memory for the picture");
    // Memory from the JPOOL_IMAGE pool belongs to libjpeg, which frees it with the decompression,
    // so nothing here releases it.
    JSAMPARRAY cmykRow = cmyk ? (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo),
                                                           JPOOL_IMAGE, cinfo.output_width * 4, 1)
                              : nullptr;
    while (cinfo.output_scanline < cinfo.output_height) {
        const int line = int(cinfo.output_scanline);
        JSAMPROW row = cmyk ? cmykRow[0] : out->scanLine(line);
        // A row count other than 1 means no progress. A truncated file has already jumped through
        // OnEmitMessage; this check stops the loop from spinning in any other case.
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1)
            Fail(reinterpret_cast<j_common_ptr>(&cinfo), "the decoder stopped early");
        if (cmyk)
            CmykToRgb32(cmykRow[0], reinterpret_cast<QRgb*>(out->scanLine(line)), width, inverted);
    }
    // Every row is decoded; whatever follows the last scan does not matter.
    jpeg_abort_decompress(&cinfo);
    return true;
}

// A destination that grows a malloc'ed buffer; an allocation failure is a libjpeg error.
struct MemoryDestination {
    // pub must stay first: libjpeg hands back cinfo->dest, and it is cast to MemoryDestination.
    jpeg_destination_mgr pub{};
    unsigned char* data = nullptr;
    size_t capacity = 0;
};

// realloc keeps the bytes already written. For example, with 64 KiB full (free set to 0), used is
// 65536 and the new capacity is 131072, so the next write goes at offset 65536 with 65536 bytes
// free. If realloc fails, data still holds the old block, and CompressContext frees it.
void GrowDestination(j_compress_ptr cinfo, size_t capacity) {
    auto* d = reinterpret_cast<MemoryDestination*>(cinfo->dest);
    auto* grown = static_cast<unsigned char*>(std::realloc(d->data, capacity));
    if (!grown)
        Fail(reinterpret_cast<j_common_ptr>(cinfo), "not enough memory for the compressed data");
    const size_t used = d->capacity - (d->capacity ? d->pub.free_in_buffer : 0);
    d->data = grown;
    d->capacity = capacity;
    d->pub.next_output_byte = grown + used;
    d->pub.free_in_buffer = capacity - used;
}

// Writing starts into a 64 KiB buffer.
void InitDestination(j_compress_ptr cinfo) {
    GrowDestination(cinfo, 64 * 1024);
}

// libjpeg calls this only when the buffer is full, so the whole buffer counts as used. Returning
// TRUE tells it to carry on without suspending.
boolean EmptyDestination(j_compress_ptr cinfo) {
    auto* d = reinterpret_cast<MemoryDestination*>(cinfo->dest);
    d->pub.free_in_buffer = 0;
    GrowDestination(cinfo, d->capacity * 2);
    return TRUE;
}

// Nothing to flush. EncodeJpeg reads the final length as capacity minus free_in_buffer.
void TermDestination(j_compress_ptr) {
}

// Owns the compressor and the output buffer together. The buffer is freed even when encoding jumps
// out halfway.
struct CompressContext {
    jpeg_compress_struct cinfo{};
    ErrorManager err{};
    MemoryDestination dest;
    CompressContext() = default;
    CompressContext(const CompressContext&) = delete;
    CompressContext& operator=(const CompressContext&) = delete;
    ~CompressContext() {
        jpeg_destroy_compress(&cinfo);
        std::free(dest.data);
    }
};

// image must be Format_RGB32: four bytes per pixel in Rgb32Space layout. EncodeJpeg ensures this.
// in_color_space has to be set before jpeg_set_defaults, which chooses its settings from it.
// jpeg_set_quality has to follow jpeg_set_defaults, which would reset the quantization tables.
bool RunEncode(CompressContext* c, const QImage* image, int quality) {
    c->cinfo.err = InitErrors(&c->err);
    if (setjmp(c->err.jump))
        return false;
    jpeg_compress_struct& cinfo = c->cinfo;
    jpeg_create_compress(&cinfo);
    c->dest.pub.init_destination = InitDestination;
    c->dest.pub.empty_output_buffer = EmptyDestination;
    c->dest.pub.term_destination = TermDestination;
    cinfo.dest = &c->dest.pub;
    cinfo.image_width = JDIMENSION(image->width());
    cinfo.image_height = JDIMENSION(image->height());
    cinfo.input_components = 4;
    cinfo.in_color_space = Rgb32Space;
    jpeg_set_defaults(&cinfo); // baseline, YCbCr colour
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // The const_cast exists only because JSAMPROW is non-const; the compressor only reads
        // input rows.
        auto row = const_cast<JSAMPROW>(image->constScanLine(int(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    return true;
}

} // namespace

// Pixels with alpha are painted over white: a fully transparent pixel is saved as white. Pictures
// without alpha are just converted to RGB32.
QByteArray EncodeJpeg(const QImage& image, int quality) {
    if (image.isNull())
        throw AppError(QStringLiteral("Cannot save an empty JPEG image"));
    QImage opaque;
    if (image.hasAlphaChannel()) {
        opaque = QImage(image.size(), QImage::Format_RGB32);
        if (opaque.isNull())
            throw AppError(QStringLiteral("JPEG error: not enough memory for the picture"));
        opaque.fill(Qt::white);
        QPainter painter(&opaque);
        painter.drawImage(0, 0, image);
    } else {
        opaque = image.convertToFormat(QImage::Format_RGB32);
    }
    CompressContext context;
    if (!RunEncode(&context, &opaque, quality))
        throw JpegFault(context.err.message);
    // The bytes are copied into the QByteArray before the context frees its buffer at the end of
    // scope.
    const size_t used = context.dest.capacity - context.dest.pub.free_in_buffer;
    return QByteArray(reinterpret_cast<const char*>(context.dest.data), qsizetype(used));
}

std::unique_ptr<TGraphic> TJPEGImage::Clone() const {
    return std::make_unique<TJPEGImage>(*this);
}

// Drops the file bytes, the header sizes, the metadata and both cached images, leaving the object
// empty.
void TJPEGImage::Clear() {
    data_.clear();
    sizes_.fill(QSize());
    metadata_.reset();
    decoded_ = QImage();
    display_ = QImage();
}

// Clear runs first, so an exception leaves the object empty rather than half loaded. Only the
// header is read here; the pixels are decoded later, when Decode first needs them. The size check
// uses the full 1/1 size.
void TJPEGImage::LoadFromBytes(const QByteArray& data) {
    Clear();
    HeaderFacts facts;
    auto metadata = std::make_shared<PhotoMetadata>();
    {
        // The inner block ends the context. The orientation has to be read inside it, because
        // facts.exif points into marker memory that the context owns.
        DecompressContext context;
        if (!ReadHeader(&context, data, &facts))
            throw JpegFault(context.err.message);
        // A damaged EXIF block leaves the picture as stored; it never stops it from showing.
        metadata->orientation = ReadExifOrientation(facts.exif);
    }
    const std::array<QSize, 4>& sizes = facts.sizes;
    CheckImageDimensions(sizes[0].width(), sizes[0].height(), QStringLiteral("JPEG image"));
    metadata->sourceKind = GraphicKind::Jpeg;
    metadata->source = data;
    metadata->iccProfile = std::move(facts.icc);
    data_ = data;
    sizes_ = sizes;
    metadata_ = std::move(metadata);
}

// A picture that was never loaded has no metadata and reports a default Orientation.
Orientation TJPEGImage::FileOrientation() const {
    return metadata_ ? metadata_->orientation : Orientation();
}

// Returns the loaded bytes as they are, so saving a loaded JPEG does not re-encode it.
QByteArray TJPEGImage::SaveToBytes() const {
    if (data_.isEmpty())
        throw AppError(QStringLiteral("Cannot save an empty JPEG image"));
    return data_;
}

// Only the four libjpeg DCT scales are allowed, which also match the four stored sizes. Setting
// the same divisor again keeps the cached images; a new divisor discards them.
void TJPEGImage::SetScale(int divisor) {
    if (divisor != 1 && divisor != 2 && divisor != 4 && divisor != 8)
        throw AppError(QStringLiteral("Invalid JPEG scale 1/%1").arg(divisor));
    if (divisor != scale_) {
        decoded_ = QImage();
        display_ = QImage();
    }
    scale_ = divisor;
}

// Uses the sizes stored from the header, passed through the file's orientation, so nothing is
// decoded. Any other divisor gives an invalid QSize.
QSize TJPEGImage::ScaledSize(int divisor) const {
    const Orientation orientation = FileOrientation();
    switch (divisor) {
    case 1:
        return orientation.Apply(sizes_[0]);
    case 2:
        return orientation.Apply(sizes_[1]);
    case 4:
        return orientation.Apply(sizes_[2]);
    case 8:
        return orientation.Apply(sizes_[3]);
    }
    return QSize();
}

// const, yet it fills the decoded_ cache; it does nothing when a picture is already cached or no
// data is loaded. A null result from Apply on a non-null decode is taken to be an allocation
// failure.
void TJPEGImage::Decode() const {
    if (!decoded_.isNull() || data_.isEmpty())
        return;
    QImage image;
    DecompressContext context;
    if (!RunDecode(&context, data_, scale_, &image))
        throw JpegFault(context.err.message);
    decoded_ = FileOrientation().Apply(image);
    if (decoded_.isNull() && !image.isNull())
        throw JpegFault("not enough memory for the picture");
}

const QImage& TJPEGImage::Image() const {
    Decode();
    return decoded_;
}

// Without an ICC profile this is the same image as Image(). With one, a copy is converted to sRGB
// once and kept until the scale changes or Clear runs.
const QImage& TJPEGImage::DisplayImage() const {
    if (!metadata_ || metadata_->iccProfile.isEmpty())
        return Image();
    if (display_.isNull()) {
        QImage converted = Image();
        ConvertToSrgb(converted, metadata_->iccProfile);
        display_ = std::move(converted);
    }
    return display_;
}

// Draws the decoded pixels without the ICC conversion done by DisplayImage.
void TJPEGImage::Draw(QPainter& painter, QPoint at) const {
    if (!Empty())
        painter.drawImage(at, Image());
}

void TJPEGImage::StretchDraw(QPainter& painter, const QRect& rect) const {
    if (!Empty())
        PlainStretch(painter, rect, Image());
}

// A JPEG source is copied as it is. A bitmap is encoded with EncodeJpeg's default quality and then
// loaded back, so the sizes and metadata are filled in. The work is done in a temporary, so a
// failure leaves this object unchanged. Any other kind throws ConvertError.
void TJPEGImage::Assign(const TGraphic& source) {
    switch (source.Kind()) {
    case GraphicKind::Jpeg:
        *this = static_cast<const TJPEGImage&>(source);
        return;
    case GraphicKind::Bitmap: {
        const QByteArray bytes = EncodeJpeg(static_cast<const TBitmap&>(source).Image());
        TJPEGImage encoded;
        encoded.LoadFromBytes(bytes);
        *this = std::move(encoded);
        return;
    }
    default:
        throw ConvertError(QStringLiteral("Cannot assign this picture to a JPEG image"));
    }
}
