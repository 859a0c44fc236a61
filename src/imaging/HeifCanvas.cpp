// SPDX-License-Identifier: MIT
#include "imaging/HeifCanvas.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <algorithm>
#include <climits>
#include <optional>
#include <utility>

namespace {

constexpr quint32 FourCC(const char (&name)[5]) {
    return quint32(quint8(name[0])) << 24 | quint32(quint8(name[1])) << 16 |
           quint32(quint8(name[2])) << 8 | quint32(quint8(name[3]));
}

// A big-endian reader over part of the file that never reads past its end: a read beyond it
// gives 0 and marks the reader failed.
class Bytes {
public:
    Bytes() = default;
    Bytes(const uchar* data, qsizetype size) : data_(data), size_(size) {}

    bool Ok() const { return ok_; }
    qsizetype Left() const { return size_ - at_; }

    // An unsigned number of `width` bytes (0 to 8).
    quint64 Read(int width) {
        if (width < 0 || width > 8 || Left() < width) {
            Fail();
            return 0;
        }
        quint64 value = 0;
        for (int i = 0; i < width; ++i)
            value = value << 8 | data_[at_++];
        return value;
    }
    void Skip(qsizetype count) { Take(count); }
    // Marks the reader failed and passes over what is left.
    void Fail() {
        ok_ = false;
        at_ = size_;
    }
    // A reader over the next `count` bytes, which this one passes over.
    Bytes Take(qsizetype count) {
        if (count < 0 || Left() < count) {
            Fail();
            return Bytes();
        }
        Bytes part(data_ + at_, count);
        at_ += count;
        return part;
    }
    // The next `count` bytes (fewer when fewer are left), which this reader passes over.
    QByteArray Copy(qsizetype count) {
        const qsizetype taken = std::min(count, Left());
        const QByteArray copy(reinterpret_cast<const char*>(data_ + at_), taken);
        at_ += taken;
        return copy;
    }
    // A reader over `count` bytes from `offset` of what this one covers, wherever it stands.
    Bytes Slice(quint64 offset, quint64 count) const {
        if (offset > quint64(size_) || count > quint64(size_) - offset)
            return Failed();
        return Bytes(data_ + offset, qsizetype(count));
    }
    static Bytes Failed() {
        Bytes none;
        none.ok_ = false;
        return none;
    }

private:
    const uchar* data_ = nullptr;
    qsizetype size_ = 0;
    qsizetype at_ = 0;
    bool ok_ = true;
};

struct Box {
    quint32 type = 0;
    Bytes body;
};

// The next box of `in`, or false at its end or at a header that does not fit in it.
bool NextBox(Bytes& in, Box& box) {
    if (in.Left() < 8)
        return false;
    quint64 size = in.Read(4);
    box.type = quint32(in.Read(4));
    quint64 header = 8;
    if (size == 1) {
        size = in.Read(8);
        header = 16;
    } else if (size == 0) {
        size = quint64(in.Left()) + header;
    }
    if (!in.Ok() || size < header || size - header > quint64(in.Left()))
        return false;
    box.body = in.Take(qsizetype(size - header));
    return true;
}

// Version and flags of a full box.
struct FullBox {
    int version = 0;
    quint32 flags = 0;
};
FullBox ReadFullBox(Bytes& body) {
    FullBox full;
    full.version = int(body.Read(1));
    full.flags = quint32(body.Read(3));
    return full;
}

struct Extent {
    quint64 offset = 0;
    quint64 length = 0;
};
struct Location {
    int method = 0; // 0: the file, 1: the meta box's idat
    quint64 base = 0;
    QList<Extent> extents;
};

// What the meta box says of the items.
struct Items {
    QSet<quint32> described; // items with an 'infe' entry
    // Items with two 'infe' or two 'iloc' entries: which one the library takes is its own
    // affair, so no check of ours can stand for it.
    QSet<quint32> ambiguous;
    QHash<quint32, quint32> types;
    QHash<quint32, Location> locations;
    bool locationsUnreadable = false; // an item lists more extents than the library reads
    // 'dimg' references (grid tiles, overlay inputs): every list an item gives, one after the
    // other, as the library may take any of them.
    QHash<quint32, QList<quint32>> tiles;
    // A reference box whose list does not fill it exactly, or whose header does not fit: the
    // library reads the lists one after another whatever the boxes' sizes say, so it may see
    // other references than a reader that goes by the sizes.
    bool referencesUnreadable = false;
    QHash<quint32, QList<quint32>> planes;   // item -> the items 'auxl' ties to it (alpha, depth)
    QList<Box> properties;                   // ipco's boxes; property index i is [i - 1]
    QHash<quint32, QList<int>> associations; // item -> property indexes
    Bytes idat = Bytes::Failed();
};

void ReadItemInfo(Bytes body, Items& items) {
    const FullBox full = ReadFullBox(body);
    body.Skip(full.version == 0 ? 2 : 4);
    Box entry;
    while (NextBox(body, entry)) {
        if (entry.type != FourCC("infe"))
            continue;
        const FullBox infe = ReadFullBox(entry.body);
        const quint32 id = quint32(entry.body.Read(infe.version == 3 ? 4 : 2));
        if (!entry.body.Ok())
            continue;
        if (items.described.contains(id))
            items.ambiguous.insert(id);
        items.described.insert(id);
        if (infe.version < 2)
            continue;       // an entry of the first forms has no type, so it is no picture
        entry.body.Skip(2); // protection index
        const quint32 type = quint32(entry.body.Read(4));
        if (entry.body.Ok() && !items.types.contains(id))
            items.types.insert(id, type);
    }
}

// The HEIF library refuses a file with more extents for one item.
constexpr quint64 MaxExtentsPerItem = 32;

void ReadItemLocations(Bytes body, Items& items) {
    const FullBox full = ReadFullBox(body);
    const quint64 sizes = body.Read(2);
    const int offsetSize = int(sizes >> 12 & 15);
    const int lengthSize = int(sizes >> 8 & 15);
    const int baseSize = int(sizes >> 4 & 15);
    const int indexSize = full.version >= 1 ? int(sizes & 15) : 0;
    const quint64 count = body.Read(full.version < 2 ? 2 : 4);
    for (quint64 i = 0; i < count && body.Ok(); ++i) {
        const quint32 id = quint32(body.Read(full.version < 2 ? 2 : 4));
        Location location;
        if (full.version >= 1)
            location.method = int(body.Read(2) & 15);
        body.Skip(2); // data reference index
        location.base = body.Read(baseSize);
        const quint64 extents = body.Read(2);
        // Extents of zero-width fields take no bytes: without a bound, a few bytes would list
        // millions of them.
        if (extents > MaxExtentsPerItem) {
            items.locationsUnreadable = true;
            return;
        }
        for (quint64 e = 0; e < extents && body.Ok(); ++e) {
            body.Skip(indexSize);
            Extent extent;
            extent.offset = body.Read(offsetSize);
            extent.length = body.Read(lengthSize);
            location.extents.append(extent);
        }
        if (!body.Ok())
            break;
        if (items.locations.contains(id))
            items.ambiguous.insert(id);
        else
            items.locations.insert(id, location);
    }
}

void ReadItemReferences(Bytes body, Items& items) {
    const FullBox full = ReadFullBox(body);
    const int idSize = full.version == 0 ? 2 : 4;
    Box reference;
    while (NextBox(body, reference)) {
        const quint32 from = quint32(reference.body.Read(idSize));
        const quint64 count = reference.body.Read(2);
        QList<quint32> to;
        for (quint64 i = 0; i < count && reference.body.Ok(); ++i)
            to.append(quint32(reference.body.Read(idSize)));
        if (!reference.body.Ok() || reference.body.Left() != 0) {
            items.referencesUnreadable = true;
            continue;
        }
        if (reference.type == FourCC("dimg"))
            items.tiles[from].append(to);
        else if (reference.type == FourCC("auxl"))
            for (quint32 picture : to)
                items.planes[picture].append(from);
    }
    if (body.Left() != 0)
        items.referencesUnreadable = true;
}

void ReadItemProperties(Bytes body, Items& items) {
    Box part;
    while (NextBox(body, part)) {
        if (part.type == FourCC("ipco")) {
            Box property;
            while (NextBox(part.body, property))
                items.properties.append(property);
        } else if (part.type == FourCC("ipma")) {
            const FullBox full = ReadFullBox(part.body);
            const quint64 count = part.body.Read(4);
            for (quint64 i = 0; i < count && part.body.Ok(); ++i) {
                const quint32 id = quint32(part.body.Read(full.version < 1 ? 2 : 4));
                const quint64 associations = part.body.Read(1);
                QList<int>& indexes = items.associations[id];
                for (quint64 a = 0; a < associations && part.body.Ok(); ++a)
                    indexes.append((full.flags & 1) != 0 ? int(part.body.Read(2) & 0x7fff)
                                                         : int(part.body.Read(1) & 0x7f));
            }
        }
    }
}

// The items of the file's top-level meta box; false when it has none.
bool ReadItems(const QByteArray& file, Items& items) {
    Bytes top(reinterpret_cast<const uchar*>(file.constData()), file.size());
    Box box;
    while (NextBox(top, box)) {
        if (box.type != FourCC("meta"))
            continue;
        ReadFullBox(box.body);
        Box part;
        while (NextBox(box.body, part)) {
            if (part.type == FourCC("iinf"))
                ReadItemInfo(part.body, items);
            else if (part.type == FourCC("iloc"))
                ReadItemLocations(part.body, items);
            else if (part.type == FourCC("iref"))
                ReadItemReferences(part.body, items);
            else if (part.type == FourCC("iprp"))
                ReadItemProperties(part.body, items);
            else if (part.type == FourCC("idat"))
                items.idat = part.body;
        }
        return true;
    }
    return false;
}

// The first `wanted` bytes of an item's data (fewer when it holds fewer), or nothing when its
// location cannot be read.
std::optional<QByteArray> ItemData(const QByteArray& file, const Items& items, quint32 id,
                                   qsizetype wanted) {
    const auto location = items.locations.constFind(id);
    if (location == items.locations.constEnd())
        return std::nullopt;
    const Bytes fileBytes(reinterpret_cast<const uchar*>(file.constData()), file.size());
    const Bytes& source = location->method == 0 ? fileBytes : items.idat;
    if (location->method > 1 || !source.Ok())
        return std::nullopt;
    QByteArray data;
    for (const Extent& extent : location->extents) {
        if (data.size() >= wanted)
            break;
        if (extent.offset > ~quint64(0) - location->base)
            return std::nullopt;
        const quint64 start = location->base + extent.offset;
        const quint64 available = quint64(source.Left());
        // A length of 0 stands for the rest of the source.
        const quint64 length = extent.length != 0   ? extent.length
                               : start <= available ? available - start
                                                    : 0;
        Bytes part = source.Slice(start, length);
        if (!part.Ok())
            return std::nullopt;
        data += part.Copy(wanted - data.size());
    }
    return data;
}

// The first property of `type` an item has, or null.
const Box* Property(const Items& items, quint32 id, quint32 type) {
    for (int index : items.associations.value(id)) {
        if (index >= 1 && index <= items.properties.size() &&
            items.properties[index - 1].type == type)
            return &items.properties[index - 1];
    }
    return nullptr;
}

QSize ValidSize(quint64 width, quint64 height) {
    if (width == 0 || height == 0 || width > INT_MAX || height > INT_MAX)
        return QSize();
    return QSize(int(width), int(height));
}

// The stored size of an item (its 'ispe' property), or an invalid size.
QSize DeclaredSize(const Items& items, quint32 id) {
    const Box* property = Property(items, id, FourCC("ispe"));
    if (!property)
        return QSize();
    Bytes body = property->body;
    ReadFullBox(body);
    const quint64 width = body.Read(4);
    const quint64 height = body.Read(4);
    return body.Ok() ? ValidSize(width, height) : QSize();
}

// A most-significant-bit-first reader over a stream's bytes; a read past the end gives 0 bits
// and marks it failed.
class Bits {
public:
    explicit Bits(QByteArray bytes) : bytes_(std::move(bytes)) {}

    bool Ok() const { return ok_; }
    quint32 U(int count) {
        quint32 value = 0;
        for (int i = 0; i < count; ++i)
            value = value << 1 | Bit();
        return value;
    }
    void Skip(int count) {
        for (int i = 0; i < count; ++i)
            Bit();
    }
    // An unsigned Exp-Golomb number (HEVC).
    quint32 Ue() {
        int zeros = 0;
        while (ok_ && Bit() == 0) {
            if (++zeros > 31)
                ok_ = false;
        }
        return ok_ ? (quint32(1) << zeros) - 1 + U(zeros) : 0;
    }
    // A variable-length number (AV1): 32 leading zeros or more stand for the largest value and
    // have no bits after them.
    void SkipUvlc() {
        int zeros = 0;
        while (ok_ && Bit() == 0)
            ++zeros;
        if (zeros < 32)
            Skip(zeros);
    }

private:
    quint32 Bit() {
        if (bit_ >= qint64(bytes_.size()) * 8) {
            ok_ = false;
            return 0;
        }
        const quint32 bit = quint32(uchar(bytes_[bit_ / 8])) >> (7 - bit_ % 8) & 1;
        ++bit_;
        return bit;
    }
    QByteArray bytes_;
    qint64 bit_ = 0;
    bool ok_ = true;
};

// The payload of an HEVC unit, without the bytes that keep start codes out of it.
QByteArray HevcPayload(Bytes unit) {
    QByteArray payload;
    int zeros = 0;
    while (unit.Left() > 0) {
        const auto byte = uchar(unit.Read(1));
        if (zeros >= 2 && byte == 3) {
            zeros = 0;
            continue;
        }
        payload.append(char(byte));
        zeros = byte == 0 ? zeros + 1 : 0;
    }
    return payload;
}

// `largest` grown to take in `size` when that is valid.
void Widen(QSize& largest, QSize size) {
    if (size.isValid())
        largest = largest.isValid() ? largest.expandedTo(size) : size;
}

constexpr int HevcSequenceParameterSet = 33;

// The picture size a sequence parameter set gives (before cropping), or an invalid size.
QSize SequencePictureSize(Bytes unit) {
    Bits bits(HevcPayload(unit));
    bits.Skip(16 + 4); // unit header, video parameter set
    const int subLayers = int(bits.U(3));
    bits.Skip(1 + 96); // nesting flag, the general profile, tier and level
    bool profile[8] = {};
    bool level[8] = {};
    for (int i = 0; i < subLayers; ++i) {
        profile[i] = bits.U(1) != 0;
        level[i] = bits.U(1) != 0;
    }
    if (subLayers > 0)
        bits.Skip(2 * (8 - subLayers));
    for (int i = 0; i < subLayers; ++i)
        bits.Skip((profile[i] ? 88 : 0) + (level[i] ? 8 : 0));
    bits.Ue(); // its own number
    if (bits.Ue() == 3)
        bits.Skip(1); // separate colour planes
    const quint32 width = bits.Ue();
    const quint32 height = bits.Ue();
    return bits.Ok() ? ValidSize(width, height) : QSize();
}

// The largest picture an HEVC item's stream codes: the sequence parameter sets of its coding
// set-up ('hvcC') and of its own data, which the decoder reads after them. Invalid when it
// has none that can be read.
QSize HevcCodedSize(const QByteArray& file, const Items& items, quint32 id) {
    const Box* config = Property(items, id, FourCC("hvcC"));
    if (!config)
        return QSize();
    QSize largest;
    const auto consider = [&](Bytes unit) {
        Bytes header = unit;
        if ((header.Read(1) >> 1 & 0x3f) != HevcSequenceParameterSet)
            return;
        Widen(largest, SequencePictureSize(unit));
    };
    Bytes setup = config->body;
    setup.Skip(21);
    const int lengthSize = int(setup.Read(1) & 3) + 1;
    const quint64 arrays = setup.Read(1);
    for (quint64 a = 0; a < arrays && setup.Ok(); ++a) {
        setup.Skip(1); // the units' type, which each unit's header repeats
        const quint64 count = setup.Read(2);
        for (quint64 n = 0; n < count && setup.Ok(); ++n) {
            const Bytes unit = setup.Take(qsizetype(setup.Read(2)));
            if (setup.Ok())
                consider(unit);
        }
    }
    if (const std::optional<QByteArray> data = ItemData(file, items, id, file.size())) {
        Bytes units(reinterpret_cast<const uchar*>(data->constData()), data->size());
        while (units.Left() > 0) {
            const Bytes unit = units.Take(qsizetype(units.Read(lengthSize)));
            if (!units.Ok())
                break;
            consider(unit);
        }
    }
    return largest;
}

constexpr int Av1SequenceHeader = 1;

} // namespace

QSize Av1SequenceMaxFrameSize(const QByteArray& payload) {
    Bits bits(payload);
    bits.Skip(3 + 1); // profile, still picture
    if (bits.U(1) != 0) {
        bits.Skip(5); // a reduced still picture header: only its level
    } else {
        bool decoderModel = false;
        int delayLength = 0;
        if (bits.U(1) != 0) { // timing information
            bits.Skip(32 + 32);
            if (bits.U(1) != 0)
                bits.SkipUvlc(); // ticks per picture
            decoderModel = bits.U(1) != 0;
            if (decoderModel) {
                delayLength = int(bits.U(5)) + 1;
                bits.Skip(32 + 5 + 5);
            }
        }
        const bool initialDelay = bits.U(1) != 0;
        const int operatingPoints = int(bits.U(5)) + 1;
        for (int i = 0; i < operatingPoints && bits.Ok(); ++i) {
            bits.Skip(12); // which layers the point decodes
            if (bits.U(5) > 7)
                bits.Skip(1); // tier
            if (decoderModel && bits.U(1) != 0)
                bits.Skip(2 * delayLength + 1);
            if (initialDelay && bits.U(1) != 0)
                bits.Skip(4);
        }
    }
    const int widthBits = int(bits.U(4)) + 1;
    const int heightBits = int(bits.U(4)) + 1;
    const quint64 width = quint64(bits.U(widthBits)) + 1;
    const quint64 height = quint64(bits.U(heightBits)) + 1;
    return bits.Ok() ? ValidSize(width, height) : QSize();
}

namespace {

// A LEB128 number of at most eight bytes; a longer one fails `in`.
quint64 ReadLeb128(Bytes& in) {
    quint64 value = 0;
    for (int i = 0; i < 8; ++i) {
        const quint64 byte = in.Read(1);
        value |= (byte & 0x7f) << (7 * i);
        if ((byte & 0x80) == 0)
            return value;
    }
    in.Fail();
    return 0;
}

// The largest frame an AV1 item's stream allows: the sequence headers of its coding set-up
// ('av1C', whose units the decoder is given before the item's data) and of its own data.
// Invalid when it has none that can be read.
QSize Av1CodedSize(const QByteArray& file, const Items& items, quint32 id) {
    const Box* config = Property(items, id, FourCC("av1C"));
    if (!config)
        return QSize();
    QSize largest;
    const auto readUnits = [&](Bytes units) {
        while (units.Left() > 0) {
            const quint64 header = units.Read(1);
            const int type = int(header >> 3 & 15);
            if ((header & 4) != 0)
                units.Skip(1); // the extension: temporal and spatial layer
            const quint64 size = (header & 2) != 0 ? ReadLeb128(units) : quint64(units.Left());
            Bytes payload = units.Take(qsizetype(std::min<quint64>(size, INT_MAX)));
            if (!units.Ok())
                return;
            if (type == Av1SequenceHeader)
                Widen(largest, Av1SequenceMaxFrameSize(payload.Copy(payload.Left())));
        }
    };
    Bytes setup = config->body;
    setup.Skip(4); // version, profile, level, bit depth, delay
    readUnits(setup.Take(setup.Left()));
    if (const std::optional<QByteArray> data = ItemData(file, items, id, file.size()))
        readUnits(Bytes(reinterpret_cast<const uchar*>(data->constData()), data->size()));
    return largest;
}

// The largest picture the stream of a coded item (HEVC or AV1) codes, or an invalid size when
// that cannot be read or the item is not coded.
QSize CodedSize(const QByteArray& file, const Items& items, quint32 id) {
    const quint32 type = items.types.value(id);
    if (type == FourCC("hvc1"))
        return HevcCodedSize(file, items, id);
    if (type == FourCC("av01"))
        return Av1CodedSize(file, items, id);
    return QSize();
}

// True when `size` (what a stream codes, or what a plane that goes with a picture declares) is
// larger than `declared`, rounded up to the largest coding block: its decoder would set aside
// a picture that no check of the declared size saw. Some writers declare the size turned as
// the picture is shown; either way round counts.
bool LargerThanDeclared(QSize size, QSize declared) {
    const auto roundedUp = [](int length) { return (qint64(length) + 63) / 64 * 64; };
    const auto within = [&](QSize bound) {
        return size.width() <= roundedUp(bound.width()) &&
               size.height() <= roundedUp(bound.height());
    };
    return size.isValid() && !within(declared) && !within(declared.transposed());
}

QString SizeText(QSize size) {
    return QStringLiteral("%1 x %2").arg(size.width()).arg(size.height());
}

// Why the stream of a coded item must not be decoded (it codes a larger picture than `declared`),
// or an empty string; `coded` becomes the size it codes when that can be read. `whose` and
// `owner` name the stream and what declares its size in the message.
QString StreamFault(const QByteArray& file, const Items& items, quint32 id, QSize declared,
                    const QString& whose, const QString& owner, QSize* coded = nullptr) {
    const QSize size = CodedSize(file, items, id);
    if (coded)
        *coded = size;
    if (!LargerThanDeclared(size, declared))
        return QString();
    return QStringLiteral("%1 stream codes %2 pixels but %3 declares %4")
        .arg(whose, SizeText(size), owner, SizeText(declared));
}

// Why one item must not be decoded (see HeifCanvasFault), or an empty string.
QString ItemFault(const QByteArray& file, const Items& items, quint32 itemId, QSize declared) {
    if (items.ambiguous.contains(itemId))
        return QStringLiteral("item %1 is described twice").arg(itemId);
    const quint32 type = items.types.value(itemId);
    if (type == FourCC("hvc1") || type == FourCC("av01"))
        return StreamFault(file, items, itemId, declared, QStringLiteral("its"),
                           QStringLiteral("the picture"));
    const bool grid = type == FourCC("grid");
    const bool identity = type == FourCC("iden"); // its one input, turned or cut
    if (!grid && !identity && type != FourCC("iovl"))
        return QString();
    const QString kind = grid       ? QStringLiteral("grid")
                         : identity ? QStringLiteral("derived picture")
                                    : QStringLiteral("overlay");
    int rows = 0;
    int columns = 0;
    QSize canvas = declared;
    if (!identity) {
        // Version and flags; a grid's rows and columns or an overlay's fill colour; the canvas's
        // width and height in 16 bits, or in 32 when the flags say so.
        const std::optional<QByteArray> data = ItemData(file, items, itemId, 20);
        Bytes description =
            data ? Bytes(reinterpret_cast<const uchar*>(data->constData()), data->size())
                 : Bytes::Failed();
        description.Skip(1);
        const bool wide = (description.Read(1) & 1) != 0;
        if (grid) {
            rows = int(description.Read(1)) + 1;
            columns = int(description.Read(1)) + 1;
        } else {
            description.Skip(8);
        }
        const quint64 width = description.Read(wide ? 4 : 2);
        const quint64 height = description.Read(wide ? 4 : 2);
        if (!description.Ok() || width == 0 || height == 0 || width > INT_MAX || height > INT_MAX)
            return QStringLiteral("the %1's description cannot be read").arg(kind);
        canvas = QSize(int(width), int(height));
        if (canvas != declared)
            return QStringLiteral("the %1 is %2 pixels but the picture declares %3")
                .arg(kind, SizeText(canvas), SizeText(declared));
    }

    const QList<quint32> inputs = items.tiles.value(itemId);
    if (identity && inputs.size() != 1)
        return QStringLiteral("the derived picture has %1 inputs").arg(inputs.size());
    if (grid && inputs.size() != rows * columns)
        return QStringLiteral("the grid has %1 tiles for %2 x %3 places")
            .arg(inputs.size())
            .arg(columns)
            .arg(rows);
    const QString anInput = grid ? QStringLiteral("a tile") : QStringLiteral("an input");
    const QString theInput = grid ? QStringLiteral("the tile") : QStringLiteral("the input");
    // Each input is decoded whole: none may be larger than the canvas it goes into, nor code
    // more than it declares. A tile counts with the smaller of the two, and the smallest tile
    // decides whether every row and column reaches the canvas's edges. One item may stand in
    // many places; it is read once.
    QSize smallest(INT_MAX, INT_MAX);
    QHash<quint32, QSize> inputSizes;
    for (quint32 item : inputs) {
        if (!inputSizes.contains(item)) {
            // libheif stops the whole program on an input it does not take for a picture.
            if (items.ambiguous.contains(item))
                return QStringLiteral("item %1 is described twice").arg(item);
            const quint32 inputType = items.types.value(item);
            if (inputType != FourCC("hvc1") && inputType != FourCC("av01"))
                return QStringLiteral("%1 of the %2 is not a coded picture").arg(anInput, kind);
            QSize size = DeclaredSize(items, item);
            if (size.isEmpty())
                return QStringLiteral("%1 of the %2 has no size").arg(anInput, kind);
            if (LargerThanDeclared(size, canvas))
                return QStringLiteral("%1 of %2 pixels is larger than the %3's %4")
                    .arg(anInput, SizeText(size), kind, SizeText(canvas));
            QSize coded;
            const QString fault = StreamFault(file, items, item, size,
                                              anInput + QStringLiteral("'s"), theInput, &coded);
            if (!fault.isEmpty())
                return fault;
            if (coded.isValid())
                size = size.boundedTo(coded);
            inputSizes.insert(item, size);
        }
        smallest = smallest.boundedTo(inputSizes.value(item));
    }
    if (grid && (qint64(smallest.width()) * columns < canvas.width() ||
                 qint64(smallest.height()) * rows < canvas.height()))
        return QStringLiteral("%1 x %2 tiles of %3 pixels cannot cover the grid's %4 pixels")
            .arg(columns)
            .arg(rows)
            .arg(SizeText(smallest), SizeText(canvas));
    return QString();
}

} // namespace

QString HeifCanvasFault(const QByteArray& file, quint32 itemId, QSize declared) {
    Items items;
    if (!ReadItems(file, items))
        return QString();
    if (items.locationsUnreadable)
        return QStringLiteral("the file's item locations cannot be read");
    if (items.referencesUnreadable)
        return QStringLiteral("the file's item references cannot be read");
    const QString fault = ItemFault(file, items, itemId, declared);
    if (!fault.isEmpty())
        return fault;
    // The planes that go with the picture (its alpha channel) are decoded with it.
    for (quint32 plane : items.planes.value(itemId)) {
        if (plane == itemId)
            continue;
        const QSize planeDeclared = DeclaredSize(items, plane);
        const QSize size = planeDeclared.isValid() ? planeDeclared : declared;
        if (LargerThanDeclared(size, declared))
            return QStringLiteral("a plane that goes with the picture declares %1 pixels but the "
                                  "picture %2")
                .arg(SizeText(size), SizeText(declared));
        const QString planeFault = ItemFault(file, items, plane, size);
        if (!planeFault.isEmpty())
            return QStringLiteral("a plane that goes with the picture: ") + planeFault;
    }
    return QString();
}
