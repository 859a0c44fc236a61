// SPDX-License-Identifier: MIT
#include "imaging/SharedThumbnails.h"

#include "imaging/AppError.h"
#include "imaging/GenUtilUnit.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryFile>
#include <climits>
#include <cstdio>
#include <string_view>

#ifndef ORVO_VERSION
#define ORVO_VERSION "2"
#endif

namespace {

// Text-chunk keys of the shared thumbnail standard; ReadPng reads and Write writes them, so both
// sides use the same spelling.
const QString UriKey = QStringLiteral("Thumb::URI");
const QString MTimeKey = QStringLiteral("Thumb::MTime");
const QString SizeKey = QStringLiteral("Thumb::Size");
const QString WidthKey = QStringLiteral("Thumb::Image::Width");
const QString HeightKey = QStringLiteral("Thumb::Image::Height");
const QString SoftwareKey = QStringLiteral("Software");

// Folders open to the owner alone and files only the owner may read and write, so other users
// cannot see which files were thumbnailed.
constexpr QFileDevice::Permissions OwnerOnlyFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions OwnerOnlyFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

QString Software() {
    return QStringLiteral("Pixdeck2 " ORVO_VERSION);
}

// Failure records live in a subfolder named for this program and its version, so a failure
// recorded here does not keep other programs, or another version, from trying the file.
QString FailFolderName() {
    return QStringLiteral("Pixdeck2-" ORVO_VERSION);
}

// RFC 2396 path characters that stay as they are; every other byte is escaped.
bool KeptInUriPath(unsigned char c) {
    // Letters and digits pass unchanged; each byte of a multi-byte character is above 127 and so
    // is escaped.
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    constexpr std::string_view Marks = "-_.!~*'()/:@&=+$,";
    return Marks.find(char(c)) != std::string_view::npos;
}

QString AbsoluteClean(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

qint64 MTimeSeconds(const QFileInfo& file) {
    return file.lastModified().toSecsSinceEpoch();
}

// The trailing slash keeps a sibling with a longer name out: with folder "/tmp/a", "/tmp/a/x.png"
// is inside but "/tmp/ab/x.png" is not. An empty folder contains nothing.
bool IsInside(const QString& path, const QString& folder) {
    if (folder.isEmpty())
        return false;
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    return path.startsWith(prefix);
}

// Creates every missing folder from the cache root down, each private to the user.
bool MakePrivateFolder(const QString& root, const QString& folder) {
    if (QFileInfo(folder).isDir())
        return true;
    QString walked = root;
    // mkpath may create parents of the root as well; only the root itself is made private.
    if (!QFileInfo(walked).isDir()) {
        if (!QDir().mkpath(walked))
            return false;
        QFile::setPermissions(walked, OwnerOnlyFolder);
    }
    // The folder's path below the root, split into names, for example "fail" and then the
    // program's folder for a failure record; each is created and made private in turn.
    const QStringList parts = QDir(root).relativeFilePath(folder).split(QLatin1Char('/'));
    for (const QString& part : parts) {
        walked += QLatin1Char('/') + part;
        if (QFileInfo(walked).isDir())
            continue;
        // Another thread or program may have made it meanwhile.
        if (!QDir().mkdir(walked) && !QFileInfo(walked).isDir())
            return false;
        QFile::setPermissions(walked, OwnerOnlyFolder);
    }
    return true;
}

// A field of -1 means the key was missing or not a number; sourceSize stays invalid unless both
// dimensions were usable.
struct ReadThumbnail {
    QImage image;
    QString uri;
    qint64 mtime = -1;
    qint64 size = -1;
    QSize sourceSize;
};

qint64 NumberText(const QString& text) {
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? value : -1;
}

// The thumbnail's pixels and its text chunks (wherever they lie in the file).
std::optional<ReadThumbnail> ReadPng(const QString& path) {
    QImageReader reader(path, "png");
    ReadThumbnail read;
    read.image = reader.read();
    if (read.image.isNull())
        return std::nullopt;
    read.uri = read.image.text(UriKey);
    read.mtime = NumberText(read.image.text(MTimeKey));
    const QString size = read.image.text(SizeKey);
    read.size = size.isEmpty() ? -1 : NumberText(size);
    const qint64 width = NumberText(read.image.text(WidthKey));
    const qint64 height = NumberText(read.image.text(HeightKey));
    // Dimensions are kept only when both are positive and fit an int.
    if (width > 0 && height > 0 && width <= INT_MAX && height <= INT_MAX)
        read.sourceSize = QSize(int(width), int(height));
    return read;
}

bool ValidFor(const ReadThumbnail& read, const QFileInfo& file, const QString& uri) {
    // The thumbnail must name the same URI and the same whole-second modification time; a file
    // whose modification time changed counts as another file.
    if (read.uri != uri || read.mtime != MTimeSeconds(file))
        return false;
    // Not required by the standard, but a different size is a changed file for certain.
    return read.size < 0 || read.size == file.size();
}

} // namespace

TSharedThumbnails::TSharedThumbnails(const QString& root, const QStringList& excludedFolders)
    : root_(QDir::cleanPath(root)) {
    for (const QString& folder : excludedFolders)
        if (!folder.isEmpty())
            excluded_ << AbsoluteClean(folder);
}

QString TSharedThumbnails::DefaultRoot() {
    QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    // A relative XDG_CACHE_HOME is ignored, as an unset one is, and .cache under the home folder
    // is used.
    if (cache.isEmpty() || !QDir::isAbsolutePath(cache))
        cache = QDir::homePath() + QStringLiteral("/.cache");
    return QDir::cleanPath(cache + QStringLiteral("/thumbnails"));
}

TSharedThumbnails TSharedThumbnails::ForThisProgram() {
    QString temporary;
    try {
        // The program's temporary folder becomes an excluded folder, so nothing under it is
        // stored.
        temporary = TempFolder();
    } catch (const AppError&) {
        // No temporary folder: nothing of ours can lie in it.
    }
    return TSharedThumbnails(DefaultRoot(), {temporary});
}

QString TSharedThumbnails::FileUri(const QString& path) {
    const QByteArray bytes = QFile::encodeName(AbsoluteClean(path));
    QByteArray uri("file://");
    static constexpr char Hex[] = "0123456789ABCDEF";
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (KeptInUriPath(c)) {
            uri += ch;
        } else {
            uri += '%';
            uri += Hex[c >> 4];
            uri += Hex[c & 15];
        }
    }
    return QString::fromLatin1(uri);
}

QString TSharedThumbnails::ThumbnailFileName(const QString& uri) {
    // The 32 hex digits of the MD5 of the URI's UTF-8, so one URI maps to one file name in every
    // folder.
    return QString::fromLatin1(
               QCryptographicHash::hash(uri.toUtf8(), QCryptographicHash::Md5).toHex()) +
           QStringLiteral(".png");
}

QString TSharedThumbnails::FolderOf(Flavour flavour) const {
    switch (flavour) {
    case Flavour::Normal:
        return root_ + QStringLiteral("/normal");
    case Flavour::Large:
        return root_ + QStringLiteral("/large");
    case Flavour::Fail:
        break;
    }
    return root_ + QStringLiteral("/fail/") + FailFolderName();
}

QString TSharedThumbnails::PathFor(Flavour flavour, const QString& filePath) const {
    return FolderOf(flavour) + QLatin1Char('/') + ThumbnailFileName(FileUri(filePath));
}

std::optional<TSharedThumbnails::Found> TSharedThumbnails::Find(const QFileInfo& file) const {
    if (!file.isFile() || !file.isReadable())
        return std::nullopt;
    const QString uri = FileUri(file.filePath());
    const QString name = ThumbnailFileName(uri);
    // Normal is looked in before Large, and a stale or unreadable thumbnail in one does not stop
    // the search in the other.
    for (const Flavour flavour : {Flavour::Normal, Flavour::Large}) {
        const QString path = FolderOf(flavour) + QLatin1Char('/') + name;
        if (!QFileInfo::exists(path))
            continue;
        const std::optional<ReadThumbnail> read = ReadPng(path);
        if (read && ValidFor(*read, file, uri))
            return Found{read->image, read->sourceSize};
    }
    return std::nullopt;
}

bool TSharedThumbnails::HasFailed(const QFileInfo& file) const {
    const QString path = PathFor(Flavour::Fail, file.filePath());
    if (!QFileInfo::exists(path))
        return false;
    const std::optional<ReadThumbnail> read = ReadPng(path);
    // A failure record counts only while the file is unchanged; after an edit HasFailed reports
    // false.
    return read && ValidFor(*read, file, FileUri(file.filePath()));
}

bool TSharedThumbnails::MayStore(const QFileInfo& file) const {
    const QString path = AbsoluteClean(file.filePath());
    // Files inside the cache itself or an excluded folder never get thumbnails; the path is made
    // absolute first because the excluded folders are stored absolute.
    if (IsInside(path, root_))
        return false;
    for (const QString& folder : excluded_)
        if (IsInside(path, folder))
            return false;
    return file.isFile() && file.isReadable();
}

bool TSharedThumbnails::StoreNormal(const QFileInfo& file, const QImage& picture,
                                    QSize sourceSize) const {
    if (picture.isNull())
        return false;
    QImage scaled = picture;
    // Only a picture larger than NormalSize on either side is scaled down, keeping its aspect
    // ratio; a smaller one is stored at its own size, never enlarged.
    if (picture.width() > NormalSize || picture.height() > NormalSize)
        scaled =
            picture.scaled(NormalSize, NormalSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return Write(Flavour::Normal, file, scaled, sourceSize);
}

bool TSharedThumbnails::StoreFailure(const QFileInfo& file) const {
    // A failure record is a 1x1 transparent PNG; only its text tags carry meaning.
    QImage empty(1, 1, QImage::Format_ARGB32);
    empty.fill(Qt::transparent);
    return Write(Flavour::Fail, file, empty, QSize());
}

namespace {
// Qt maps a PNG writer's quality 0..100 onto zlib's levels 9..0; 80 gives level 1.
constexpr int PngFastestCompression = 80;
} // namespace

bool TSharedThumbnails::Write(Flavour flavour, const QFileInfo& file, const QImage& image,
                              QSize sourceSize) const {
    // MayStore is checked here, so every store, and every thumbnail carried over in Moved, obeys
    // the exclusions.
    if (!MayStore(file))
        return false;
    const QString folder = FolderOf(flavour);
    if (!MakePrivateFolder(root_, folder))
        return false;
    QImage tagged = image;
    tagged.setText(UriKey, FileUri(file.filePath()));
    tagged.setText(MTimeKey, QString::number(MTimeSeconds(file)));
    tagged.setText(SizeKey, QString::number(file.size()));
    // Width and height tags are written only for a known source size; a failure record has none.
    if (sourceSize.isValid()) {
        tagged.setText(WidthKey, QString::number(sourceSize.width()));
        tagged.setText(HeightKey, QString::number(sourceSize.height()));
    }
    tagged.setText(SoftwareKey, Software());

    // Written under a temporary name beside its final one and renamed over it when complete,
    // so no reader ever sees half a file. Nothing is forced to the disk: a thumbnail lost in a
    // crash is merely made again.
    QTemporaryFile out(folder + QStringLiteral("/.pixdeck2-XXXXXX.png"));
    // open replaces XXXXXX with a unique suffix; the leading dot keeps the unfinished file out of
    // ordinary listings.
    if (!out.open())
        return false;
    out.setPermissions(OwnerOnlyFile);
    QImageWriter writer(&out, "png");
    // zlib's fastest level: a thumbnail is written once per file and read often, and at this
    // size the stronger levels save little space for several times the time.
    writer.setQuality(PngFastestCompression);
    // The flush moves buffered bytes into the file before the rename, so the renamed file is
    // complete.
    if (!writer.write(tagged) || !out.flush())
        return false;
    out.close();
    const QString target = folder + QLatin1Char('/') + ThumbnailFileName(FileUri(file.filePath()));
    // std::rename replaces an existing thumbnail of the same name on POSIX systems, which
    // QFile::rename does not do.
    if (std::rename(QFile::encodeName(out.fileName()).constData(),
                    QFile::encodeName(target).constData()) != 0)
        return false;
    out.setAutoRemove(false); // its name is the thumbnail's now
    return true;
}

void TSharedThumbnails::Forget(const QString& filePath) const {
    for (const Flavour flavour : {Flavour::Normal, Flavour::Large, Flavour::Fail})
        QFile::remove(PathFor(flavour, filePath));
}

void TSharedThumbnails::Moved(const QString& fromPath, const QString& toPath) const {
    // Thumbnails already kept under the new name belong to whatever file had that name before, so
    // they go first.
    Forget(toPath);
    const QFileInfo moved(toPath);
    const QString oldUri = FileUri(fromPath);
    for (const Flavour flavour : {Flavour::Normal, Flavour::Large}) {
        const QString oldPath = PathFor(flavour, fromPath);
        if (!QFileInfo::exists(oldPath))
            continue;
        // Still the moved file's picture: carried over to the new name.
        const std::optional<ReadThumbnail> read = ReadPng(oldPath);
        // The old thumbnail must still name the old URI but match the moved file's time and size;
        // Write then tags it with the new URI.
        if (read && ValidFor(*read, moved, oldUri))
            Write(flavour, moved, read->image, read->sourceSize);
        // The old thumbnail is removed whether or not it was carried over, also when Write
        // declined the new path.
        QFile::remove(oldPath);
    }
    // A failure record is not carried over, so the file is tried again under its new name.
    QFile::remove(PathFor(Flavour::Fail, fromPath));
}

void ForgetSharedThumbnails(const QString& filePath) {
    // A fresh store at the default root with no excluded folders; only the caller's file is
    // touched.
    TSharedThumbnails(TSharedThumbnails::DefaultRoot(), {}).Forget(filePath);
}

void MoveSharedThumbnails(const QString& fromPath, const QString& toPath) {
    TSharedThumbnails(TSharedThumbnails::DefaultRoot(), {}).Moved(fromPath, toPath);
}
