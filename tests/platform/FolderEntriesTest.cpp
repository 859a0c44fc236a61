// SPDX-License-Identifier: MIT
// Reading a folder's plain files: what is listed and what each entry reports, for a small folder
// read on one thread and a large one shared between several.
#include "platform/FolderEntries.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

bool IsJpeg(const QString& name) {
    return name.endsWith(QLatin1String(".jpg"));
}

// A folder of `count` numbered names. Every 7th is a folder, every 11th a broken link, every 13th
// a link to a file elsewhere, every 17th a dot file and every 19th not a picture; the others
// are plain files whose size is their number. Returns the names that must be listed, by size.
QHash<QString, qint64> MakeMixedFolder(const QString& folder, const QString& elsewhere, int count) {
    QHash<QString, qint64> listed;
    QFile target(elsewhere + QStringLiteral("/target.bin"));
    EXPECT_TRUE(target.open(QIODevice::WriteOnly));
    target.write(QByteArray(5, 't'));
    target.close();
    for (int i = 1; i <= count; ++i) {
        const QString name = QStringLiteral("%1.jpg").arg(i, 5, 10, QLatin1Char('0'));
        const QString path = folder + QLatin1Char('/') + name;
        if (i % 7 == 0) {
            EXPECT_TRUE(QDir(folder).mkdir(name));
        } else if (i % 11 == 0) {
            EXPECT_TRUE(QFile::link(elsewhere + QStringLiteral("/missing"), path));
        } else if (i % 13 == 0) {
            EXPECT_TRUE(QFile::link(target.fileName(), path));
            listed.insert(name, 5);
        } else if (i % 17 == 0) {
            QFile file(folder + QStringLiteral("/.") + name);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        } else if (i % 19 == 0) {
            QFile file(path + QStringLiteral(".txt"));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        } else {
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(i, 'x'));
            listed.insert(name, i);
        }
    }
    return listed;
}

TEST(FolderEntriesTest, ListsEachPlainFileOnceWithItsSizeAndTime) {
    // Few names are read on one thread; many are shared between threads in ranges, whose
    // edges must neither drop nor repeat a name.
    for (const int count : {40, 5003}) {
        SCOPED_TRACE(count);
        QTemporaryDir folder;
        QTemporaryDir elsewhere;
        const QHash<QString, qint64> expected =
            MakeMixedFolder(folder.path(), elsewhere.path(), count);

        const QList<FolderEntry> entries = ReadFolderEntries(folder.path(), IsJpeg);

        QHash<QString, qint64> found;
        for (const FolderEntry& entry : entries) {
            EXPECT_FALSE(found.contains(entry.name)) << entry.name.toStdString();
            found.insert(entry.name, entry.size);
            const QFileInfo info(folder.path() + QLatin1Char('/') + entry.name);
            EXPECT_EQ(entry.modifiedMs, info.lastModified().toMSecsSinceEpoch());
        }
        EXPECT_EQ(found, expected);
    }
}

TEST(FolderEntriesTest, ANameThatIsNotUtf8StillReachesItsFile) {
    QTemporaryDir folder;
    const QByteArray raw = QFile::encodeName(folder.path()) + "/caf\xe9.jpg";
    FILE* handle = std::fopen(raw.constData(), "wb");
    ASSERT_NE(handle, nullptr);
    std::fwrite("abc", 1, 3, handle);
    std::fclose(handle);

    const QList<FolderEntry> entries = ReadFolderEntries(folder.path(), IsJpeg);
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries.at(0).size, 3);
}

TEST(FolderEntriesTest, AFolderThatCannotBeReadListsNothing) {
    EXPECT_TRUE(ReadFolderEntries(QStringLiteral("/nonexistent/folder"), IsJpeg).isEmpty());
}

} // namespace
