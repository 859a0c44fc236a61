// SPDX-License-Identifier: MIT
#include "platform/FolderEntries.h"

#include <QFile>
#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Below this many names one thread looks at them as fast as two would start.
constexpr size_t ParallelFrom = 2048;
constexpr unsigned MostThreads = 4;

// A name the folder holds, its bytes kept as the file system gave them (a name that is not
// valid UTF-8 still reaches its file), and what was found out about it.
struct Candidate {
    size_t nameOffset = 0; // into the names buffer, zero-terminated there
    QString name;
    bool listed = false; // wanted, and a plain file
    qint64 size = 0;
    qint64 modifiedMs = 0;
};

using Wanted = std::function<bool(const QString& name)>;

void LookAtRange(int folderFd, const std::string& names, const Wanted& wanted,
                 std::vector<Candidate>& candidates, size_t first, size_t end) {
    for (size_t i = first; i < end; ++i) {
        Candidate& candidate = candidates[i];
        const char* raw = names.data() + candidate.nameOffset;
        candidate.name = QFile::decodeName(raw);
        if (!wanted(candidate.name))
            continue;
        struct stat info;
        // Links are followed: a link to a file lists as that file; a broken one not at all.
        if (::fstatat(folderFd, raw, &info, 0) != 0 || !S_ISREG(info.st_mode))
            continue;
        candidate.listed = true;
        candidate.size = info.st_size;
        candidate.modifiedMs =
            static_cast<qint64>(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1'000'000;
    }
}

// Decodes every candidate's name, asks `wanted` and stats what it wants. A large folder is shared
// between a few threads: the stats wait on the file system's lookups, not on each other, so the
// whole takes a fraction of one thread's time.
void LookAtAll(int folderFd, const std::string& names, const Wanted& wanted,
               std::vector<Candidate>& candidates) {
    const size_t count = candidates.size();
    const unsigned threads =
        count < ParallelFrom ? 1 : std::clamp(std::thread::hardware_concurrency(), 1u, MostThreads);
    const size_t share = (count + threads - 1) / threads;
    std::vector<std::jthread> helpers; // joined on the way out, an exception's included
    for (unsigned t = 1; t < threads; ++t) {
        const size_t first = std::min(count, t * share);
        const size_t end = std::min(count, first + share);
        helpers.emplace_back(LookAtRange, folderFd, std::cref(names), std::cref(wanted),
                             std::ref(candidates), first, end);
    }
    LookAtRange(folderFd, names, wanted, candidates, 0, std::min(count, share));
}

} // namespace

QList<FolderEntry> ReadFolderEntries(const QString& folder, const Wanted& wanted) {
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
    std::string names;
    std::vector<Candidate> candidates;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.') // dot files, "." and ".."
            continue;
        const unsigned char type = entry->d_type;
        if (type != DT_REG && type != DT_LNK && type != DT_UNKNOWN)
            continue;
        candidates.emplace_back().nameOffset = names.size();
        names.append(entry->d_name).push_back('\0');
    }
    LookAtAll(folderFd, names, wanted, candidates);
    ::closedir(dir); // closes folderFd too

    entries.reserve(static_cast<qsizetype>(candidates.size()));
    for (Candidate& candidate : candidates)
        if (candidate.listed)
            entries.append({std::move(candidate.name), candidate.size, candidate.modifiedMs});
    return entries;
}
