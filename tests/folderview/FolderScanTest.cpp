// SPDX-License-Identifier: MIT
// Sorting a listing by the locale's collation, for a small listing and for a large one sorted in
// halves on two threads and merged.
#include "folderview/FolderScan.h"

#include <QCollator>
#include <QLocale>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

QList<DiskImageFile> Files(const QStringList& names) {
    QList<DiskImageFile> files;
    for (const QString& name : names)
        files.append({name, name.size(), {}});
    return files;
}

QStringList NamesOf(const QList<DiskImageFile>& files) {
    QStringList names;
    for (const DiskImageFile& file : files)
        names.append(file.name);
    return names;
}

// Names in mixed case, with digits and punctuation, and a run of names that differ only by case.
QStringList ShuffledNames(int count) {
    static const char* const stems[] = {"IMG_", "img-", "Photo ", "photo", "a", "A", "_b", "B"};
    QStringList names;
    for (int i = 0; i < count; ++i)
        names.append(QString::fromLatin1(stems[i % 8]) + QString::number(i / 8) +
                     QStringLiteral(".jpg"));
    QRandomGenerator random(20261213);
    for (qsizetype i = names.size() - 1; i > 0; --i)
        names.swapItemsAt(i, random.bounded(i + 1));
    return names;
}

TEST(SortByLocaleTest, SortsByTheCollationWhateverTheSize) {
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseSensitive);
    for (const int count : {100, 9001}) {
        SCOPED_TRACE(count);
        const QStringList names = ShuffledNames(count);
        QList<DiskImageFile> files = Files(names);
        SortByLocale(files);
        const QStringList sorted = NamesOf(files);
        ASSERT_EQ(sorted.size(), count);
        for (qsizetype i = 1; i < sorted.size(); ++i)
            ASSERT_LE(collator.compare(sorted.at(i - 1), sorted.at(i)), 0)
                << sorted.at(i - 1).toStdString() << " before " << sorted.at(i).toStdString();
        // Each file keeps its own size: the records moved, not just the names.
        for (const DiskImageFile& file : files)
            EXPECT_EQ(file.size, file.name.size());
        // The input's order does not matter.
        QStringList reversed = names;
        std::reverse(reversed.begin(), reversed.end());
        QList<DiskImageFile> again = Files(reversed);
        SortByLocale(again);
        EXPECT_EQ(NamesOf(again), sorted);
    }
}

TEST(SortByLocaleTest, ANameListedTwiceIsKeptOnce) {
    for (const int count : {10, 9001}) {
        SCOPED_TRACE(count);
        QStringList names = ShuffledNames(count);
        // Repeats land in both halves of a large listing.
        names.append(names.first());
        names.insert(1, names.last());
        names.append(names.at(count / 2));
        QList<DiskImageFile> files = Files(names);
        SortByLocale(files);
        EXPECT_EQ(files.size(), count);
        QStringList sorted = NamesOf(files);
        sorted.removeDuplicates();
        EXPECT_EQ(sorted.size(), count);
    }
}

} // namespace
