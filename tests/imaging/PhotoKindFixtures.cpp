// SPDX-License-Identifier: MIT
#include "PhotoKindFixtures.h"

#include <QColorSpace>

#include <QBuffer>
#include <QImageWriter>
#include <QList>
#include <QPoint>
#include <QtEndian>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <libheif/heif.h>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>

namespace photo_fixtures {

namespace {

// Encodes through the Qt image plugin for `format` into an in-memory buffer. A negative quality
// leaves the plugin's default. A failed write throws, carrying the writer's error text, instead of
// returning empty bytes that a test could mistake for a valid file.
QByteArray WriteWithPlugin(const QImage& image, const char* format, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (quality >= 0)
        writer.setQuality(quality);
    if (!writer.write(image))
        throw std::runtime_error("cannot write " + std::string(format) + ": " +
                                 writer.errorString().toStdString());
    return bytes;
}

// Little-endian writers: Le16 writes the low byte first. Le24 and Le32 build on it, so 0x123456
// goes out as 56 34 12.
void Le16(QByteArray& b, quint32 v) {
    b.append(char(v & 0xff));
    b.append(char((v >> 8) & 0xff));
}
void Le24(QByteArray& b, quint32 v) {
    Le16(b, v & 0xffff);
    b.append(char((v >> 16) & 0xff));
}
void Le32(QByteArray& b, quint32 v) {
    Le16(b, v & 0xffff);
    Le16(b, v >> 16);
}

// One 12-byte TIFF directory entry as stored: tag, field type, count, and either the value itself
// or the offset of values that do not fit in four bytes.
struct TiffEntry {
    quint16 tag, type;
    quint32 count, value;
};

// A TIFF directory's entries (in tag order); the pointer to the next directory is the caller's.
void AppendDirectory(QByteArray& file, std::initializer_list<TiffEntry> entries) {
    // The entry count is written as 16 bits, followed by the entries in the order given. Readers
    // expect ascending tags, and the caller must append the four-byte next-directory pointer.
    Le16(file, quint32(entries.size()));
    for (const TiffEntry& e : entries) {
        Le16(file, e.tag);
        Le16(file, e.type);
        Le32(file, e.count);
        Le32(file, e.value); // a SHORT value sits in the low bytes, little-endian
    }
}

// A RIFF chunk: the four-character code, the payload size without padding, the payload, and one
// zero byte when the size is odd. A 5-byte payload takes 14 bytes, while its size field says 5.
QByteArray Chunk(const char* fourCc, const QByteArray& payload) {
    QByteArray chunk(fourCc, 4);
    Le32(chunk, quint32(payload.size()));
    chunk += payload;
    if (payload.size() % 2)
        chunk.append('\0');
    return chunk;
}

// The image chunks (ALPH, VP8, VP8L) of a still WebP file, as they go into an animation frame.
QByteArray ImageChunks(const QByteArray& webp) {
    QByteArray chunks;
    // Offset 12 skips the RIFF header ("RIFF", the file size and "WEBP"). The loop stops once
    // fewer than the 8 bytes of a chunk header remain.
    qsizetype at = 12;
    while (at + 8 <= webp.size()) {
        const QByteArray fourCc = webp.mid(at, 4);
        const quint32 size = qFromLittleEndian<quint32>(webp.constData() + at + 4);
        // The step over each chunk includes its 8-byte header and its pad byte. For example, size
        // 7 advances the offset by 16.
        const qsizetype whole = 8 + qsizetype(size) + qsizetype(size % 2);
        // Other chunks, such as VP8X, are dropped, because an ANMF frame carries only the image
        // data.
        if (fourCc == "ALPH" || fourCc == "VP8 " || fourCc == "VP8L")
            chunks += webp.mid(at, whole);
        at += whole;
    }
    return chunks;
}

// The message joins the step name with libheif's message, and a null message counts as empty.
struct HeifFailure : std::runtime_error {
    HeifFailure(const char* step, const heif_error& error)
        : std::runtime_error(std::string(step) + ": " + (error.message ? error.message : "")) {}
};

// Turns any libheif result other than Ok into an exception. EncodeHeif relies on this to reach its
// single cleanup path.
void Check(const char* step, const heif_error& error) {
    if (error.code != heif_error_Ok)
        throw HeifFailure(step, error);
}

// libheif writer callback: `userdata` is the QByteArray handed to heif_context_write, and each
// block libheif delivers is appended to it in order. It always reports success.
heif_error CollectBytes(heif_context*, const void* data, size_t size, void* userdata) {
    static_cast<QByteArray*>(userdata)->append(static_cast<const char*>(data), qsizetype(size));
    return heif_error{heif_error_Ok, heif_suberror_Unspecified, "ok"};
}

} // namespace

QByteArray EncodeWebp(const QImage& image, int quality) {
    return WriteWithPlugin(image, "webp", quality);
}

QByteArray EncodeTiff(const QImage& image) {
    return WriteWithPlugin(image, "tiff", -1);
}

// Builds a little-endian ("II", 42) TIFF with one directory per page. Each page's raw RGB pixels
// come first, then its BitsPerSample values, then its directory. Each directory's position is
// patched into the previous pointer, so the pages form a chain. `declaredFirst` lets the first
// directory claim a size other than that of the pixels actually stored.
QByteArray MultiPageTiff(const QList<QImage>& pages, QSize declaredFirst) {
    QByteArray file("II");
    Le16(file, 42);
    Le32(file, 8); // the first page's directory follows right after its pixels, see below
    // Offset 4 holds the header's first-directory pointer. Afterwards this tracks the trailing
    // next-pointer of the latest directory.
    qsizetype nextPointer = 4;
    for (int i = 0; i < pages.size(); ++i) {
        const QImage rgb = pages[i].convertToFormat(QImage::Format_RGB888);
        // Only page 0 can be given a false size; its strip still holds rgb.height() rows of
        // rgb.width() pixels.
        const QSize size = i == 0 && declaredFirst.isValid() ? declaredFirst : rgb.size();
        const quint32 pixelsAt = quint32(file.size());
        for (int y = 0; y < rgb.height(); ++y)
            file.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), rgb.width() * 3);
        // Three bytes per pixel with no row padding, so a 4x2 page takes 24 bytes.
        const quint32 pixelBytes = quint32(file.size()) - pixelsAt;
        // Three SHORT values need 6 bytes, more than an entry holds. They are written here, and
        // entry 258 points at them.
        const quint32 bitsAt = quint32(file.size());
        Le16(file, 8);
        Le16(file, 8);
        Le16(file, 8);
        // Directories must start at an even offset, hence the pad byte after odd-length data.
        if (file.size() % 2)
            file.append('\0');
        const quint32 directoryAt = quint32(file.size());
        // Points the header, or the previous page's next-pointer, at this directory.
        qToLittleEndian<quint32>(directoryAt, file.data() + nextPointer);
        AppendDirectory(file, {
                                  {256, 4, 1, quint32(size.width())},  // image width
                                  {257, 4, 1, quint32(size.height())}, // image length
                                  {258, 3, 3, bitsAt},                 // bits per sample: 8, 8, 8
                                  {259, 3, 1, 1},                      // no compression
                                  {262, 3, 1, 2},                      // RGB
                                  {273, 4, 1, pixelsAt},               // strip offsets
                                  {277, 3, 1, 3},                      // samples per pixel
                                  {278, 4, 1, quint32(rgb.height())},  // rows per strip
                                  {279, 4, 1, pixelBytes},             // strip byte counts
                                  {284, 3, 1, 1},                      // chunky planes
                              });
        // Remembers where this directory's next-pointer sits and writes 0 for now. The last page
        // keeps the 0, which ends the chain.
        nextPointer = file.size();
        Le32(file, 0);
    }
    return file;
}

// A single-directory TIFF built from strips supplied by the caller, so tests can choose
// compression, orientation, strip layout and one or three samples per pixel.
QByteArray StripTiff(const TiffStrips& layout) {
    QByteArray file("II");
    Le16(file, 42);
    Le32(file, 0); // the directory's place, filled in below
    QList<quint32> offsets;
    QList<quint32> counts;
    for (const QByteArray& strip : layout.strips) {
        offsets.append(quint32(file.size()));
        counts.append(quint32(strip.size()));
        file.append(strip);
        // Each strip starts at an even offset.
        if (file.size() % 2)
            file.append('\0');
    }
    // A value that does not fit in its entry is stored before the directory.
    const auto outOfLine = [&file](const QList<quint32>& values, bool shorts) {
        const quint32 at = quint32(file.size());
        for (const quint32 v : values) {
            if (shorts)
                Le16(file, v);
            else
                Le32(file, v);
        }
        return at;
    };
    const qsizetype stripCount = layout.strips.size();
    // One strip's offset and byte count fit inside their entries. With more strips, the arrays are
    // stored out of line and the entries point at them; three strips take 12 bytes per array.
    const quint32 offsetsValue = stripCount == 1 ? offsets[0] : outOfLine(offsets, false);
    const quint32 countsValue = stripCount == 1 ? counts[0] : outOfLine(counts, false);
    // A single 8 fits in the entry; three samples need 6 bytes of shorts stored out of line.
    const quint32 bitsValue = layout.samples == 1 ? 8 : outOfLine({8, 8, 8}, true);
    // The header's pointer is patched only now, so the directory follows the strips and every
    // out-of-line array.
    qToLittleEndian<quint32>(quint32(file.size()), file.data() + 4);
    AppendDirectory(file, {
                              {256, 4, 1, quint32(layout.size.width())},  // image width
                              {257, 4, 1, quint32(layout.size.height())}, // image length
                              {258, 3, quint32(layout.samples), bitsValue},
                              {259, 3, 1, quint32(layout.compression)},
                              {262, 3, 1, layout.samples == 1 ? 1u : 2u}, // black is 0, or RGB
                              {273, 4, quint32(stripCount), offsetsValue},
                              {274, 3, 1, quint32(layout.orientation)},
                              {277, 3, 1, quint32(layout.samples)},
                              {278, 4, 1, quint32(layout.rowsPerStrip)},
                              {279, 4, quint32(stripCount), countsValue},
                              {284, 3, 1, 1}, // chunky planes
                          });
    // The next-directory pointer is zero: this file has a single directory.
    Le32(file, 0);
    return file;
}

// Splits the picture into strips of `rowsPerStrip` rows, with the last strip taking what is left.
// Ten rows at four per strip give strips of 4, 4 and 2 rows.
QList<QByteArray> RgbStrips(const QImage& image, int rowsPerStrip) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    QList<QByteArray> strips;
    for (int top = 0; top < rgb.height(); top += rowsPerStrip) {
        QByteArray strip;
        for (int y = top; y < qMin(top + rowsPerStrip, rgb.height()); ++y)
            strip.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), rgb.width() * 3);
        strips.append(strip);
    }
    return strips;
}

// An animated WebP: a VP8X header with the animation flag, an ANIM chunk, then one ANMF chunk per
// frame. The canvas takes the first frame's size.
QByteArray AnimatedWebp(const QList<QImage>& frames, const QList<int>& delaysMs, int loops,
                        const QList<QPoint>& offsets) {
    const QSize canvas = frames.first().size();
    QByteArray vp8x;
    // Flag byte 0x02 marks animation; three reserved zero bytes follow.
    vp8x.append(char(0x02)); // animation
    vp8x.append(QByteArray(3, '\0'));
    // Canvas width and height are stored minus one, in 24 bits each.
    Le24(vp8x, quint32(canvas.width() - 1));
    Le24(vp8x, quint32(canvas.height() - 1));
    QByteArray anim;
    // Background colour, then the 16-bit loop count; in WebP, 0 means repeat forever.
    Le32(anim, 0xffffffff); // background
    Le16(anim, quint32(loops));
    QByteArray body = QByteArray("WEBP") + Chunk("VP8X", vp8x) + Chunk("ANIM", anim);
    for (int i = 0; i < frames.size(); ++i) {
        const QImage& frame = frames[i];
        // Frames without an offset go to 0,0, and frames without a delay get 100 ms.
        const QPoint at = i < offsets.size() ? offsets[i] : QPoint();
        QByteArray anmf;
        // Offsets are stored halved, so odd offsets lose their low bit: x = 5 is stored as 2 and
        // read back as 4.
        Le24(anmf, quint32(at.x() / 2));
        Le24(anmf, quint32(at.y() / 2));
        Le24(anmf, quint32(frame.width() - 1));
        Le24(anmf, quint32(frame.height() - 1));
        Le24(anmf, quint32(i < delaysMs.size() ? delaysMs[i] : 100));
        anmf.append(char(0x02)); // do not blend, do not dispose
        // Each frame is encoded as a separate still WebP at quality 95. Only its image chunks are
        // kept, since the VP8X header already holds the file-level data.
        anmf += ImageChunks(EncodeWebp(frame.convertToFormat(QImage::Format_RGB32), 95));
        body += Chunk("ANMF", anmf);
    }
    QByteArray file("RIFF");
    // The RIFF size counts the body, "WEBP" included, but not the 8-byte "RIFF" and size header.
    Le32(file, quint32(body.size()));
    return file + body;
}

// Encodes one picture with libheif's HEVC or AV1 encoder at quality 85 and the fastest settings.
// It adds the colour profile and an orientation, optionally a thumbnail fitting `thumbnailBox`
// with its own orientation, and collects the written file in memory. libheif objects are released
// on both the normal and the failure path.
QByteArray EncodeHeif(const QImage& image, HeifCodec codec, int thumbnailBox, int orientation,
                      int thumbnailOrientation) {
    heif_init(nullptr);
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    heif_image* picture = nullptr;
    heif_encoding_options* options = heif_encoding_options_alloc();
    QByteArray bytes;
    try {
        const bool hevc = codec == HeifCodec::Hevc;
        // Throws through Check when libheif offers no encoder for the chosen compression.
        Check("encoder",
              heif_context_get_encoder_for_format(
                  context, hevc ? heif_compression_HEVC : heif_compression_AV1, &encoder));
        heif_encoder_set_lossy_quality(encoder, 85);
        // The fastest settings: fixtures and benchmark pictures, not archives.
        if (hevc)
            heif_encoder_set_parameter_string(encoder, "preset", "ultrafast");
        else
            heif_encoder_set_parameter_integer(encoder, "speed", 9);
        // A picture with an alpha channel is stored with an alpha plane of its own.
        const bool alpha = image.hasAlphaChannel();
        // Format_RGB888 and Format_RGBA8888 store bytes in R, G, B(, A) order, which is the byte
        // order of libheif's interleaved chroma.
        const QImage rgb =
            image.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
        Check("image",
              heif_image_create(rgb.width(), rgb.height(), heif_colorspace_RGB,
                                alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB,
                                &picture));
        Check("plane", heif_image_add_plane(picture, heif_channel_interleaved, rgb.width(),
                                            rgb.height(), 8));
        // Rows are copied one at a time, because libheif's stride can be longer than the 3 or 4
        // bytes per pixel of a QImage row.
        int stride = 0;
        uint8_t* plane = heif_image_get_plane(picture, heif_channel_interleaved, &stride);
        for (int y = 0; y < rgb.height(); ++y)
            memcpy(plane + qsizetype(y) * stride, rgb.constScanLine(y),
                   size_t(rgb.width()) * (alpha ? 4 : 3));
        // The image's colour space, when it has one, goes in as the file's ICC profile.
        const QByteArray icc = image.colorSpace().iccProfile();
        if (!icc.isEmpty())
            Check("profile", heif_image_set_raw_color_profile(picture, "prof", icc.constData(),
                                                              size_t(icc.size())));
        // The orientation is stored with the main picture; the thumbnail below can be given a
        // different one.
        options->image_orientation = heif_orientation(orientation);
        heif_image_handle* handle = nullptr;
        Check("encode", heif_context_encode_image(context, picture, encoder, options, &handle));
        // A thumbnail is made only for a positive box, and its handle is released only when
        // libheif returns one.
        if (thumbnailBox > 0) {
            options->image_orientation = heif_orientation(thumbnailOrientation);
            heif_image_handle* thumbnail = nullptr;
            Check("thumbnail", heif_context_encode_thumbnail(context, picture, handle, encoder,
                                                             options, thumbnailBox, &thumbnail));
            if (thumbnail)
                heif_image_handle_release(thumbnail);
        }
        heif_image_handle_release(handle);
        // Writer version 1 with CollectBytes; `bytes` is the userdata it appends to.
        heif_writer writer{1, CollectBytes};
        Check("write", heif_context_write(context, &writer, &bytes));
    } catch (...) {
        heif_encoding_options_free(options);
        heif_image_release(picture);
        if (encoder)
            heif_encoder_release(encoder);
        heif_context_free(context);
        throw;
    }
    heif_encoding_options_free(options);
    heif_image_release(picture);
    heif_encoder_release(encoder);
    heif_context_free(context);
    return bytes;
}

namespace {

// Writes the low `bytes` bytes big-endian: Be(out, 0x0102, 4) appends 00 00 01 02.
void Be(QByteArray& out, quint64 value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i)
        out.append(char(value >> (8 * i) & 0xff));
}

// An ISO base media box: a 32-bit size that includes the 8-byte header, the type, then the
// payload.
QByteArray IsoBox(const char* type, const QByteArray& payload) {
    QByteArray box;
    Be(box, quint64(payload.size()) + 8, 4);
    return box + QByteArray(type, 4) + payload;
}

// A full box: the version goes in the top byte of the first four payload bytes, with all flags
// zero.
QByteArray IsoFullBox(const char* type, int version, const QByteArray& payload) {
    QByteArray head;
    Be(head, quint64(version) << 24, 4);
    return IsoBox(type, head + payload);
}

// The whole box of `type` found first in `file`, assumed present.
QByteArray FindBox(const QByteArray& file, const char* type) {
    // Finds the first occurrence of the four type bytes anywhere in the file. The big-endian size
    // four bytes before it gives the box's extent, header included.
    const qsizetype at = file.indexOf(QByteArray(type, 4)) - 4;
    const quint32 size = quint32(quint8(file[at])) << 24 | quint32(quint8(file[at + 1])) << 16 |
                         quint32(quint8(file[at + 2])) << 8 | quint32(quint8(file[at + 3]));
    return file.mid(at, size);
}

// A HEIF file whose primary picture is derived (`type` "grid" or "iovl", described by
// `description`, declaring `declared`) from `references` references to one HEVC item coded from
// `tile` and declaring `tileDeclared`.
QByteArray DerivedHeif(const QImage& tile, const char* derived, const QByteArray& description,
                       QSize declared, QSize tileDeclared, int references, bool descriptionOverrun,
                       const char* tileDescribedFirstAs = nullptr) {
    // The tile's coding set-up and coded data, from a one-picture file libheif writes.
    const QByteArray single = EncodeHeif(tile, HeifCodec::Hevc);
    // The tile's hvcC box is reused as a property. The coded data is the mdat payload after its
    // 8-byte header.
    const QByteArray hvcC = FindBox(single, "hvcC");
    const QByteArray coded = FindBox(single, "mdat").mid(8);
    // The meta box is built twice: first with offset 0 to measure it, then with the real offset.
    // Its size does not change between the two, because every offset is written in four bytes.
    const auto meta = [&](quint64 codedAt) {
        // hdlr payload: four zero bytes, "pict", then thirteen zeros for the reserved fields and
        // an empty name.
        QByteArray handler(4, '\0');
        handler += QByteArray("pict") + QByteArray(13, '\0');
        // Item 2, the derived item, is the primary picture.
        QByteArray primary;
        Be(primary, 2, 2);
        QByteArray infos;
        // Item 1 is the HEVC tile and item 2 the derived item. The optional prepended entry gives
        // item 1 a first infe of another type, so two entries share the same ID.
        QList<std::pair<int, const char*>> entries{{1, "hvc1"}, {2, derived}};
        if (tileDescribedFirstAs)
            entries.prepend({1, tileDescribedFirstAs});
        Be(infos, quint64(entries.size()), 2);
        for (const auto& [id, type] : entries) {
            QByteArray infe;
            Be(infe, quint64(id), 2);
            Be(infe, 0, 2);
            // infe version 2: item ID, protection index 0, the four-byte type and an empty name.
            infos += IsoFullBox("infe", 2, infe + QByteArray(type, 4) + QByteArray(1, '\0'));
        }
        // A dimg reference from item 2 to item 1, repeated `references` times. The count may
        // differ from the number of grid cells.
        QByteArray dimg;
        Be(dimg, 2, 2);
        Be(dimg, quint64(references), 2);
        for (int i = 0; i < references; ++i)
            Be(dimg, 1, 2);
        const auto ispe = [](QSize size) {
            QByteArray body;
            Be(body, quint64(size.width()), 4);
            Be(body, quint64(size.height()), 4);
            return IsoFullBox("ispe", 0, body);
        };
        // Property indices count from 1 in ipco order: hvcC, the tile's ispe, then the derived
        // item's ispe. 0x81 marks hvcC as essential for item 1.
        QByteArray associations;
        Be(associations, 2, 4);
        Be(associations, 1, 2); // the tile: its coding set-up (essential) and size
        Be(associations, 2, 1);
        Be(associations, 0x81, 1);
        Be(associations, 0x02, 1);
        Be(associations, 2, 2); // the grid: its size
        Be(associations, 1, 1);
        Be(associations, 0x03, 1);
        QByteArray locations;
        Be(locations, 0x4400, 2); // 4-byte offsets and lengths, no base offset
        Be(locations, 2, 2);
        // Item 1 is located by file offset (method 0) in mdat, and item 2 inside idat (method 1).
        // With `descriptionOverrun`, item 2 starts 4 bytes late, so its extent runs past the end
        // of idat.
        for (const auto& [id, method, offset, length] :
             {std::tuple{1, 0, codedAt, quint64(coded.size())},
              std::tuple{2, 1, quint64(descriptionOverrun ? 4 : 0), quint64(description.size())}}) {
            // Each location: item ID, construction method, data reference 0, one extent, then its
            // offset and length.
            Be(locations, quint64(id), 2);
            Be(locations, quint64(method), 2);
            Be(locations, 0, 2);
            Be(locations, 1, 2);
            Be(locations, offset, 4);
            Be(locations, length, 4);
        }
        return IsoFullBox(
            "meta", 0,
            IsoFullBox("hdlr", 0, handler) + IsoFullBox("pitm", 0, primary) +
                IsoFullBox("iinf", 0, infos) + IsoFullBox("iref", 0, IsoBox("dimg", dimg)) +
                IsoBox("iprp", IsoBox("ipco", hvcC + ispe(tileDeclared) + ispe(declared)) +
                                   IsoFullBox("ipma", 0, associations)) +
                IsoBox("idat", description) + IsoFullBox("iloc", 1, locations));
    };
    const QByteArray type =
        IsoBox("ftyp", QByteArray("heic") + QByteArray(4, '\0') + QByteArray("mif1heic"));
    // The first coded byte follows ftyp, meta and the 8-byte mdat header.
    const quint64 codedAt = quint64(type.size() + meta(0).size() + 8);
    return type + meta(codedAt) + IsoBox("mdat", coded);
}

} // namespace

// The grid description: version 0, then flags where bit 0 selects 32-bit canvas sizes once either
// side exceeds 16 bits. Rows and columns are stored minus one. A 2-row, 3-column 512x384 grid
// gives 00 00 01 02 02 00 01 80.
QByteArray HeifGrid(const QImage& tile, const HeifGridLayout& layout) {
    QByteArray grid;
    const bool wide = layout.canvas.width() > 0xffff || layout.canvas.height() > 0xffff;
    Be(grid, 0, 1);
    Be(grid, wide ? 1 : 0, 1);
    Be(grid, quint64(layout.rows - 1), 1);
    Be(grid, quint64(layout.columns - 1), 1);
    Be(grid, quint64(layout.canvas.width()), wide ? 4 : 2);
    Be(grid, quint64(layout.canvas.height()), wide ? 4 : 2);
    // Unset sizes fall back to the canvas and the tile's own size, and a negative reference count
    // to one per cell.
    return DerivedHeif(tile, "grid", grid,
                       layout.declared.isValid() ? layout.declared : layout.canvas,
                       layout.tileDeclared.isValid() ? layout.tileDeclared : tile.size(),
                       layout.references >= 0 ? layout.references : layout.columns * layout.rows,
                       layout.descriptionOverrun);
}

QByteArray HeifOverlay(const QImage& input, QSize canvas, QSize declared, QSize inputDeclared,
                       const char* inputDescribedFirstAs) {
    // Overlay description: version and 16-bit flags, a fill colour of four 16-bit channels, the
    // canvas size, and one 16-bit x, y pair for the single input.
    QByteArray overlay;
    Be(overlay, 0, 2); // version, 16-bit sizes
    for (int i = 0; i < 4; ++i)
        Be(overlay, 0xffff, 2); // white, opaque
    Be(overlay, quint64(canvas.width()), 2);
    Be(overlay, quint64(canvas.height()), 2);
    Be(overlay, 0, 4); // the input at the top left
    return DerivedHeif(input, "iovl", overlay, declared,
                       inputDeclared.isValid() ? inputDeclared : input.size(), 1, false,
                       inputDescribedFirstAs);
}

QByteArray HeifIdentity(const QImage& input, QSize declared, const char* inputDescribedFirstAs) {
    // An identity item has an empty description and a single reference to its input.
    return DerivedHeif(input, "iden", QByteArray(), declared, input.size(), 1, false,
                       inputDescribedFirstAs);
}

// Rewrites the width and height of ispe boxes found by a raw search for "ispe". An index of -1
// rewrites every match, while index n rewrites only the n-th match counting from 0. The eight
// bytes are replaced in place, so the file keeps its length and every iloc offset stays valid.
QByteArray WithHeifDeclaredSize(QByteArray file, QSize declared, int index) {
    int seen = 0;
    for (qsizetype at = file.indexOf("ispe"); at >= 0; at = file.indexOf("ispe", at + 1)) {
        if (index >= 0 && seen++ != index)
            continue;
        QByteArray size;
        Be(size, quint64(declared.width()), 4);
        Be(size, quint64(declared.height()), 4);
        file.replace(at + 8, 8, size); // after the type, version and flags
    }
    return file;
}

} // namespace photo_fixtures
