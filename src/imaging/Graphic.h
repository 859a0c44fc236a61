// SPDX-License-Identifier: MIT
#pragma once

#include "imaging/ImageFormats.h"

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <memory>

class QPainter;
struct PhotoMetadata;

// Largest picture any decoder accepts, checked against the declared dimensions before
// anything is allocated: 400 megapixels.
constexpr qint64 MaxImagePixels = 400'000'000;
// Throws AppError naming `what` when width x height is negative or above MaxImagePixels.
void CheckImageDimensions(qint64 width, qint64 height, const QString& what);

// One decoded picture of one kind. Each kind is its own class; the extension table picks it.
class TGraphic {
public:
    virtual ~TGraphic() = default;

    virtual GraphicKind Kind() const = 0;
    virtual std::unique_ptr<TGraphic> Clone() const = 0;

    // Reads the whole file and decodes it. Errors are AppError with a message that says what
    // is wrong; the graphic is left empty then.
    void LoadFromFile(const QString& path);
    virtual void LoadFromBytes(const QByteArray& data) = 0;

    // Reduced loading, for thumbnails and previews: reads the file into a picture no larger
    // than needed to draw it fitted into `box`, whatever size the file declares. Kinds that
    // can decode straight into the reduced picture do (a bounded working set instead of a
    // full-size buffer); the others load in full. DeclaredSize() then gives the file's size.
    void LoadReducedFromFile(const QString& path, QSize box);
    virtual void LoadReducedFromBytes(const QByteArray& data, QSize /*box*/) {
        LoadFromBytes(data);
    }
    // The picture's size as the file declares it: after a reduced load the full size,
    // otherwise Width() x Height().
    QSize DeclaredSize() const {
        return declared_.isValid() ? declared_ : QSize(Width(), Height());
    }

    // Encodes the picture and writes it so that the target is either replaced by the complete
    // new file or left as it was: the bytes go to a new file in the same folder, which is
    // renamed over the target only when fully written.
    void SaveToFile(const QString& path) const;
    virtual QByteArray SaveToBytes() const = 0;

    virtual int Width() const = 0;
    virtual int Height() const = 0;
    bool Empty() const { return Width() <= 0 || Height() <= 0; }
    virtual bool Transparent() const { return false; }

    // The picture at its own size as an ARGB image (transparent where the picture is).
    // The default draws the graphic into a transparent image.
    virtual QImage ToImage() const;

    // Draws the picture at its own size with its top-left corner at `at`.
    virtual void Draw(QPainter& painter, QPoint at) const = 0;
    // Draws the picture stretched into `rect`: a plain stretch, pixels dropped or repeated,
    // no smoothing.
    virtual void StretchDraw(QPainter& painter, const QRect& rect) const = 0;

    // What the photograph's file carried besides its pixels (orientation, colour profile, EXIF,
    // XMP, IPTC, comment), or null. A picture's pixels are always upright and in the colours
    // of the file; the screen shows them through the profile (ColourProfile.h).
    virtual std::shared_ptr<const PhotoMetadata> Metadata() const { return nullptr; }

    // Takes over the picture of `source`. Each kind accepts its own kind and a bitmap and throws
    // ConvertError for any other; the graphic is unchanged when it throws.
    virtual void Assign(const TGraphic& source) = 0;

protected:
    // Set by a reduced load to the full size; invalid after every other load or change.
    QSize declared_;
};

// Who may read a written file: as the user's file-creation mask allows, or the owner alone
// (mode 0600, for settings and the program's working copies).
enum class FileAccess { Default, OwnerOnly };

// Writes `bytes` to `path` through a temporary file in the target's folder that is renamed
// over the target only when complete. Throws AppError on failure; no stray file is left.
void WriteFileAtomically(const QString& path, const QByteArray& bytes,
                         FileAccess access = FileAccess::Default);
