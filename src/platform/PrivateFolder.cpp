// SPDX-License-Identifier: MIT
#include "platform/PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Any failed check returns false; lstat does not follow links, so a symbolic link to a folder is
// refused.
bool IsOurPrivateFolder(const QByteArray& native) {
    struct stat info {};
    if (lstat(native.constData(), &info) != 0)
        return false;
    if (!S_ISDIR(info.st_mode) || info.st_uid != getuid())
        return false;
    // Someone else may have put a file or a link into a folder they could write to.
    if ((info.st_mode & 022) != 0)
        return false;
    // Remaining group or other bits, as in 0750, are removed to leave 0700; a failing chmod
    // refuses the folder.
    if ((info.st_mode & 077) != 0 && chmod(native.constData(), 0700) != 0)
        return false;
    // The owner must still be able to read, write and enter it; a folder with mode 0500 fails
    // here.
    return access(native.constData(), R_OK | W_OK | X_OK) == 0;
}

} // namespace

bool IsPrivateFolder(const QString& path) {
    return !path.isEmpty() && IsOurPrivateFolder(QFile::encodeName(path));
}

bool EnsurePrivateFolder(const QString& path, bool createParents) {
    if (path.isEmpty())
        return false;
    const QByteArray native = QFile::encodeName(path);
    // An existing private folder is accepted as it is; mkdir is only tried otherwise, and it fails
    // when something else already sits at the path.
    if (IsOurPrivateFolder(native))
        return true;
    // The parents get default permissions; only the last folder itself is made with 0700 below.
    if (createParents) {
        const QString parent = QFileInfo(path).absolutePath();
        if (!QDir().mkpath(parent))
            return false;
    }
    if (mkdir(native.constData(), 0700) != 0)
        return false;
    return IsOurPrivateFolder(native);
}

QString MakeFreshPrivateFolder(const QString& parent, const QString& prefix) {
    // mkdtemp replaces the six trailing X's in place, so afterwards pattern holds the created
    // path, such as "<parent>/<prefix>" followed by six characters.
    QByteArray pattern = QFile::encodeName(QDir(parent).filePath(prefix)) + "XXXXXX";
    if (!mkdtemp(pattern.data())) // mode 0700, a name no one had
        return QString();
    return QFile::decodeName(pattern);
}

bool MakeFileOwnerOnly(const QString& path) {
    return chmod(QFile::encodeName(path).constData(), 0600) == 0;
}

unsigned CurrentUserId() {
    return static_cast<unsigned>(getuid());
}
