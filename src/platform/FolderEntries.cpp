// SPDX-License-Identifier: MIT
#include "platform/FolderEntries.h"

#include <QFile>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QList<FolderEntry> ReadFolderEntries(const QString& folder,
                                     const std::function<bool(const QString& name)>& wanted) {
    QList<FolderEntry> entries;
    const int folderFd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0)
        return entries;
    DIR* dir = ::fdopendir(folderFd);
    if (!dir) {
        ::close(folderFd);
        return entries;
    }
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.') // dot files, "." and ".."
            continue;
        const unsigned char type = entry->d_type;
        if (type != DT_REG && type != DT_LNK && type != DT_UNKNOWN)
            continue;
        FolderEntry file;
        file.name = QFile::decodeName(entry->d_name);
        if (!wanted(file.name))
            continue;
        struct stat info;
        // Links are followed: a link to a file lists as that file; a broken one not at all.
        if (::fstatat(folderFd, entry->d_name, &info, 0) != 0 || !S_ISREG(info.st_mode))
            continue;
        file.size = info.st_size;
        file.modifiedMs =
            static_cast<qint64>(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1'000'000;
        entries.append(std::move(file));
    }
    ::closedir(dir); // closes folderFd too
    return entries;
}
