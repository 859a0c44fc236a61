// SPDX-License-Identifier: MIT
#include "imaging/Metafile.h"

#include "imaging/AppError.h"
#include "imaging/DecodeBudget.h"
#include "imaging/MetafileWriter.h"

#include <QPainter>
#include <QtEndian>

namespace {

bool LooksEnhanced(const QByteArray& data) {
    // An enhanced metafile starts with its header record, type 1.
    return data.size() >= 4 && qFromLittleEndian<quint32>(data.constData()) == 1;
}

// For example, the bytes 01 00 09 00 read as 0x00090001: type 1 with 9 in the upper word, so they
// are accepted as a plain file.
bool LooksWindows(const QByteArray& data) {
    if (data.size() < 4)
        return false;
    const quint32 first = qFromLittleEndian<quint32>(data.constData());
    const quint16 type = quint16(first & 0xFFFF);
    // The placeable key, or the header of a plain file: type 1 or 2, 9 header words.
    return first == 0x9AC6CDD7 || ((type == 1 || type == 2) && (first >> 16) == 9);
}

} // namespace

std::unique_ptr<TGraphic> TMetafile::Clone() const {
    return std::make_unique<TMetafile>(*this);
}

// Held state is cleared first, so a player constructor that throws leaves the metafile empty with
// enhanced_ unchanged. The enhanced test comes first: 01 00 00 00 is enhanced, while a plain file
// of type 1 carries 9 in its upper word and so fails that test.
void TMetafile::LoadFromBytes(const QByteArray& data) {
    data_.clear();
    player_ = std::monostate();
    size_ = QSize();
    if (LooksEnhanced(data)) {
        TEmfPlayer player(data);
        size_ = player.Size();
        player_ = std::move(player);
        enhanced_ = true;
    } else if (LooksWindows(data)) {
        TWmfPlayer player(data);
        size_ = player.Size();
        player_ = std::move(player);
        enhanced_ = false;
    } else {
        throw AppError(data.isEmpty()
                           ? QStringLiteral("The metafile is empty")
                           : QStringLiteral("Not a Windows or enhanced metafile: unknown header"));
    }
    // The bytes are stored only once a player has been built and the size read.
    data_ = data;
}

QByteArray TMetafile::SaveToBytes() const {
    // Held bytes are returned only when their form matches enhanced_. A loaded .wmf after
    // SetEnhanced(true) is redrawn and written as an enhanced metafile instead.
    if (!data_.isEmpty() && HoldsEnhanced() == enhanced_)
        return data_;
    if (Empty())
        throw AppError(QStringLiteral("Cannot save an empty metafile"));
    const QImage image = ToImage();
    return enhanced_ ? WriteEmf(image) : WritePlaceableWmf(image);
}

QImage TMetafile::ToImage() const {
    // Counts 4 bytes per pixel before drawing, so 10000 x 10000 counts 400,000,000 bytes.
    NoteDecoderAllocation(4 * qint64(Width()) * Height());
    return TGraphic::ToImage();
}

void TMetafile::Draw(QPainter& painter, QPoint at) const {
    StretchDraw(painter, QRect(at, size_));
}

void TMetafile::StretchDraw(QPainter& painter, const QRect& rect) const {
    if (Empty() || rect.isEmpty())
        return;
    try {
        // The empty alternative draws nothing; each player scales its records into the rect.
        std::visit(
            [&](const auto& player) {
                if constexpr (!std::is_same_v<std::decay_t<decltype(player)>, std::monostate>)
                    player.Play(painter, QRectF(rect));
            },
            player_);
    } catch (const AppError&) {
        // Every record was checked when the file was read; what is left is a bitmap that
        // could not be decoded now (memory). Drawing stops there, leaving what was drawn.
    }
}

// A bitmap is first turned into a separate metafile, which replaces this one only if LoadFromBytes
// succeeds. A throw therefore leaves this metafile unchanged.
void TMetafile::Assign(const TGraphic& source) {
    if (const auto* other = dynamic_cast<const TMetafile*>(&source)) {
        if (other != this)
            *this = *other;
        return;
    }
    if (source.Kind() != GraphicKind::Bitmap)
        throw ConvertError(QStringLiteral("A metafile can only be made from a metafile or a "
                                          "bitmap"));
    // An empty bitmap gives an empty metafile, and the chosen form is kept.
    if (source.Empty()) {
        data_.clear();
        player_ = std::monostate();
        size_ = QSize();
        return;
    }
    const QImage image = source.ToImage();
    // The form is saved here because the move assignment below overwrites enhanced_ with the new
    // metafile's value, and it is restored afterwards.
    const bool enhanced = enhanced_;
    TMetafile made;
    made.LoadFromBytes(enhanced ? WriteEmf(image) : WritePlaceableWmf(image));
    *this = std::move(made);
    enhanced_ = enhanced;
}
