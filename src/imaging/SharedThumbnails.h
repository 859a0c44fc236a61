// SPDX-License-Identifier: MIT
#pragma once

#include <QFileInfo>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

// The thumbnail cache every program of the desktop shares ($XDG_CACHE_HOME/thumbnails, the
// freedesktop Thumbnail Managing Standard): PNGs named by the MD5 of the file's URI, in
// "normal" (at most 128 px) and "large" (at most 256 px), with the file's URI and modification
// time in text chunks; "fail/<program>-<version>" remembers files this program could not read.
//
// A store is an immutable value: copies may be used on any thread at the same time. Every
// operation works on the file system alone and keeps no state between calls; a thumbnail is
// written under a temporary name in its folder and renamed into place, so concurrent writers
// (other threads, other programs) never leave a half-written file.
class TSharedThumbnails {
public:
    enum class Flavour { Normal, Large, Fail };

    // A thumbnail found valid for its file.
    struct Found {
        QImage image;
        // The file's own size from Thumb::Image::Width / Height; invalid when not stored.
        QSize sourceSize;
    };

    // `root` is the "thumbnails" folder; no thumbnail is ever written for a file inside it or
    // inside one of `excludedFolders` (the program's temporary folder).
    TSharedThumbnails(const QString& root, const QStringList& excludedFolders);

    // $XDG_CACHE_HOME/thumbnails (when set and absolute), else $HOME/.cache/thumbnails.
    static QString DefaultRoot();
    // The store at DefaultRoot() that leaves the program's temporary folder alone. Reads the
    // temporary folder's cached path, so build it on the UI thread and hand copies to workers.
    static TSharedThumbnails ForThisProgram();

    // "file://" + the absolute path, UTF-8, with every byte outside the unreserved and path
    // characters percent-encoded ("/a b/é.jpg" -> "file:///a%20b/%C3%A9.jpg").
    static QString FileUri(const QString& path);
    // The MD5 of the URI in lower-case hex + ".png".
    static QString ThumbnailFileName(const QString& uri);

    QString Root() const { return root_; }
    QString FolderOf(Flavour flavour) const;
    QString PathFor(Flavour flavour, const QString& filePath) const;

    // The file's valid "normal" thumbnail, else its valid "large" one: its Thumb::URI is the
    // file's URI and its Thumb::MTime the file's modification time in whole seconds (and its
    // Thumb::Size, when stored, the file's size). Nothing for an unreadable file.
    std::optional<Found> Find(const QFileInfo& file) const;
    // True when this program has failed on the file as it is now.
    bool HasFailed(const QFileInfo& file) const;

    // False for files inside the store itself or an excluded folder.
    bool MayStore(const QFileInfo& file) const;
    // Writes the file's "normal" thumbnail from `picture` (any size, scaled down to 128 px on
    // its longer side), with the file's size `sourceSize` as Thumb::Image::Width / Height.
    // False when it could not be written or the file may not be stored.
    bool StoreNormal(const QFileInfo& file, const QImage& picture, QSize sourceSize) const;
    // Remembers that this program could not read the file as it is now.
    bool StoreFailure(const QFileInfo& file) const;

    // The program changed, removed or renamed a file: its entries go (all flavours), so no
    // program sees the old picture under either name. After a move or rename the entries of
    // the new name go as well; those of the old name are rewritten for the new name when
    // still valid for the moved file.
    void Forget(const QString& filePath) const;
    void Moved(const QString& fromPath, const QString& toPath) const;

    static constexpr int NormalSize = 128;

private:
    bool Write(Flavour flavour, const QFileInfo& file, const QImage& image, QSize sourceSize) const;

    QString root_;
    QStringList excluded_;
};

// The same hooks on the store at the default place, for the program's own file operations
// and saves (any thread).
void ForgetSharedThumbnails(const QString& filePath);
void MoveSharedThumbnails(const QString& fromPath, const QString& toPath);
