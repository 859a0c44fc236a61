// SPDX-License-Identifier: MIT
#include "folderview/FolderScan.h"

#include "imaging/ImageFormats.h"
#include "platform/FolderEntries.h"

#include <QCollator>
#include <QDirIterator>
#include <QLocale>
#include <algorithm>
#include <thread>
#include <vector>

bool IsListableFile(const QFileInfo& info) {
    return info.isFile() && !info.isHidden() && IsSupportedImage(info.fileName());
}

QList<DiskImageFile> ListFolderImages(const QString& folder) {
    // Only image names are looked at further; a file that vanished while listed is left out.
    const QList<FolderEntry> entries =
        ReadFolderEntries(folder, [](const QString& name) { return IsSupportedImage(name); });
    QList<DiskImageFile> files;
    files.reserve(entries.size());
    for (const FolderEntry& entry : entries)
        files.append(
            {entry.name, entry.size, QDateTime::fromMSecsSinceEpoch(entry.modifiedMs, Qt::UTC)});
    return files;
}

namespace {

// Below this many names a second thread would not pay for its start.
constexpr qsizetype ParallelSortFrom = 4096;

struct Keyed {
    QCollatorSortKey key;
    qsizetype index;
};

// Names the collation finds equal keep a fixed order by their characters.
bool Before(const QList<DiskImageFile>& files, const Keyed& a, const Keyed& b) {
    const int order = a.key.compare(b.key);
    if (order != 0)
        return order < 0;
    return files.at(a.index).name < files.at(b.index).name;
}

// The files from `first` to `end`, keyed by a collator of their own (a collator is used by one
// thread at a time) and sorted.
std::vector<Keyed> SortedKeys(const QList<DiskImageFile>& files, qsizetype first, qsizetype end) {
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseSensitive);
    collator.setNumericMode(false);
    std::vector<Keyed> keys;
    keys.reserve(size_t(end - first));
    for (qsizetype i = first; i < end; ++i)
        keys.push_back({collator.sortKey(files.at(i).name), i});
    std::sort(keys.begin(), keys.end(),
              [&files](const Keyed& a, const Keyed& b) { return Before(files, a, b); });
    return keys;
}

} // namespace

void SortByLocale(QList<DiskImageFile>& files) {
    // A large folder is keyed and sorted in two halves at once, which are then merged.
    const qsizetype half = files.size() >= ParallelSortFrom ? files.size() / 2 : files.size();
    std::vector<Keyed> upper;
    std::jthread upperSort; // joined on the way out, an exception's included
    if (half < files.size())
        upperSort = std::jthread([&] { upper = SortedKeys(files, half, files.size()); });
    const std::vector<Keyed> lower = SortedKeys(files, 0, half);
    if (upperSort.joinable())
        upperSort.join();

    QList<DiskImageFile> sorted;
    sorted.reserve(files.size());
    auto low = lower.begin();
    auto high = upper.begin();
    while (low != lower.end() || high != upper.end()) {
        const bool takeHigh =
            low == lower.end() || (high != upper.end() && Before(files, *high, *low));
        DiskImageFile& next = files[(takeHigh ? high++ : low++)->index];
        // Equal names sort next to each other; a name is kept once.
        if (sorted.isEmpty() || sorted.constLast().name != next.name)
            sorted.append(std::move(next));
    }
    files = std::move(sorted);
}
