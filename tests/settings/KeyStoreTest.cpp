// SPDX-License-Identifier: MIT
#include "settings/KeyStore.h"
#include "imaging/AppError.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Each test gets its own temporary folder, which is removed with the fixture. dir must stay
// declared before path, because path is built from dir when the fixture is constructed.
class KeyStoreTest : public testing::Test {
protected:
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("store.json"));

    // Writes bytes directly, without the store, to set up broken or foreign content.
    void WriteRaw(const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Empty when the file does not exist.
    QByteArray ReadRaw() const {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(KeyStoreTest, ValuesSurviveAcrossInstancesAndKeepEachOther) {
    // The second argument, true here, lets a write replace a corrupt file, as the corrupt-file
    // tests show.
    KeyStore store(path, true);
    ASSERT_TRUE(
        store.WriteValue(QStringLiteral("A\\B"), QStringLiteral("one"), QStringLiteral("1")));
    ASSERT_TRUE(
        store.WriteValue(QStringLiteral("A\\B"), QStringLiteral("two"), QStringLiteral("2")));
    // A fresh instance on the same path sees both values, so the second write kept the first.
    KeyStore other(path, true);
    EXPECT_EQ(other.ReadValue(QStringLiteral("A\\B"), QStringLiteral("one")), QStringLiteral("1"));
    EXPECT_EQ(other.ReadValue(QStringLiteral("A\\B"), QStringLiteral("two")), QStringLiteral("2"));
    EXPECT_TRUE(other.KeyExists(QStringLiteral("A"))); // parents are created along the way
    // Both a missing value and a missing key give an empty optional rather than an exception.
    EXPECT_FALSE(other.ReadValue(QStringLiteral("A\\B"), QStringLiteral("three")).has_value());
    EXPECT_FALSE(other.ReadValue(QStringLiteral("A\\C"), QStringLiteral("one")).has_value());
}

// Key paths are backslash-separated. A leading backslash and letter case do not make a different
// key, and value names ignore case too.
TEST_F(KeyStoreTest, NamesIgnoreLetterCaseAndLeadingBackslash) {
    KeyStore store(path, true);
    store.WriteValue(QStringLiteral("\\Software\\Tamblin"), QStringLiteral("Value"),
                     QStringLiteral("x"));
    EXPECT_EQ(store.ReadValue(QStringLiteral("software\\TAMBLIN"), QStringLiteral("VALUE")),
              QStringLiteral("x"));
    // Differently cased names reach the same value, which the write replaces.
    store.WriteValue(QStringLiteral("SOFTWARE\\tamblin"), QStringLiteral("value"),
                     QStringLiteral("y"));
    EXPECT_EQ(store.ReadValue(QStringLiteral("Software\\Tamblin"), QStringLiteral("Value")),
              QStringLiteral("y"));
}

TEST_F(KeyStoreTest, DeleteKeyRemovesEverythingBelowButNotLookalikes) {
    KeyStore store(path, false);
    // Creating a deep key makes each key above it.
    store.CreateKey(QStringLiteral("C\\shell\\Browse\\command"));
    store.CreateKey(QStringLiteral("C\\shell\\BrowseMore"));
    // "BrowseMore" begins with the same letters as "Browse", so deletion must match whole path
    // parts, not text prefixes.
    ASSERT_TRUE(store.DeleteKey(QStringLiteral("C\\shell\\Browse")));
    EXPECT_FALSE(store.KeyExists(QStringLiteral("C\\shell\\Browse\\command")));
    EXPECT_FALSE(store.KeyExists(QStringLiteral("C\\shell\\Browse")));
    EXPECT_TRUE(store.KeyExists(QStringLiteral("C\\shell\\BrowseMore")));
    EXPECT_TRUE(store.KeyExists(QStringLiteral("C\\shell")));
    // Deleting a key that is not there reports false.
    EXPECT_FALSE(store.DeleteKey(QStringLiteral("nothing")));
}

TEST_F(KeyStoreTest, ANonTextValueRaisesOnRead) {
    // The file layout is valid, but the value is a JSON number. Reading it throws AppError instead
    // of giving an empty result as a corrupt file does.
    WriteRaw(R"({"format":"orvo-keystore-1","keys":{"K":{"n":5}}})");
    KeyStore store(path, true);
    EXPECT_THROW(store.ReadValue(QStringLiteral("K"), QStringLiteral("n")), AppError);
}

TEST_F(KeyStoreTest, ACorruptFileSurvivesReadsAndKeyCreation) {
    // The cases are broken JSON, a top-level array, a foreign format tag, a key that is not an
    // object, and bytes that are not UTF-8. The explicit length 10 keeps the embedded zero byte
    // and the text after it.
    for (const QByteArray& bad : {QByteArray("{not json"), QByteArray("[1,2]"),
                                  QByteArray(R"({"format":"other","keys":{}})"),
                                  QByteArray(R"({"format":"orvo-keystore-1","keys":{"K":3}})"),
                                  QByteArray("\xff\xfe\x00garbage", 10)}) {
        WriteRaw(bad);
        KeyStore store(path, true);
        EXPECT_FALSE(store.ReadValue(QStringLiteral("K"), QStringLiteral("n")).has_value());
        EXPECT_FALSE(store.KeyExists(QStringLiteral("K")));
        EXPECT_FALSE(store.CreateKey(QStringLiteral("K")));
        // Reads and a refused CreateKey must leave the file byte for byte as it was.
        EXPECT_EQ(ReadRaw(), bad);
    }
}

TEST_F(KeyStoreTest, AWriteToACorruptSettingsFileKeepsTheDamagedCopyAside) {
    WriteRaw("{not json");
    KeyStore store(path, true);
    // With recovery allowed, the write starts a fresh file and moves the broken bytes to path plus
    // ".corrupt".
    ASSERT_TRUE(store.WriteValue(QStringLiteral("K"), QStringLiteral("n"), QStringLiteral("v")));
    EXPECT_EQ(store.ReadValue(QStringLiteral("K"), QStringLiteral("n")), QStringLiteral("v"));
    QFile aside(path + QStringLiteral(".corrupt"));
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), QByteArray("{not json"));
}

TEST_F(KeyStoreTest, AStoreThatMustNotRecoverLeavesACorruptFileAlone) {
    WriteRaw("{not json");
    KeyStore store(path, false);
    // Without recovery, the write fails, and the broken file stays as it was.
    EXPECT_FALSE(store.WriteValue(QStringLiteral("K"), QStringLiteral("n"), QStringLiteral("v")));
    EXPECT_EQ(ReadRaw(), QByteArray("{not json"));
}

TEST_F(KeyStoreTest, AReadOnlyFileIsReadButNeverWritten) {
    KeyStore store(path, true);
    store.WriteValue(QStringLiteral("K"), QStringLiteral("n"), QStringLiteral("v"));
    const QByteArray before = ReadRaw();
    // Owner read only: the store still reads, but every change must fail and leave the bytes as
    // before.
    QFile::setPermissions(path, QFileDevice::ReadOwner);
    EXPECT_EQ(store.ReadValue(QStringLiteral("K"), QStringLiteral("n")), QStringLiteral("v"));
    EXPECT_FALSE(store.WriteValue(QStringLiteral("K"), QStringLiteral("n"), QStringLiteral("w")));
    EXPECT_FALSE(store.CreateKey(QStringLiteral("Other")));
    EXPECT_FALSE(store.DeleteKey(QStringLiteral("K")));
    EXPECT_EQ(ReadRaw(), before);
}

TEST_F(KeyStoreTest, AWriteLeavesNoTemporaryFilesBehind) {
    KeyStore store(path, true);
    store.WriteValue(QStringLiteral("K"), QStringLiteral("n"), QStringLiteral("v"));
    // Hidden is included so that dot-named temporary files would show up too. Only the store file
    // itself may remain.
    const QStringList entries = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(entries, QStringList{QStringLiteral("store.json")});
}

// What the store holds (recent folders among it) is the user's alone: the file 0600 in a folder
// of mode 0700, whatever the file-creation mask and the modes it had before.
TEST(KeyStoreModes, TheFileAndItsFolderAreTheUsersAlone) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Tamblin/Orvo"));
    const QString path = folder + QStringLiteral("/settings.json");
    // Under mask 022, new files would get 0644 and folders 0755, so the store must narrow both
    // itself.
    const mode_t savedMask = umask(022);
    for (bool existing : {false, true}) {
        SCOPED_TRACE(existing);
        // On the second pass, the modes are widened first, and the write must tighten them again.
        if (existing) {
            chmod(QFile::encodeName(folder).constData(), 0755);
            chmod(QFile::encodeName(path).constData(), 0644);
        }
        KeyStore store(path, true);
        ASSERT_TRUE(store.WriteValue(QStringLiteral("Software\\Key"), QStringLiteral("Recent"),
                                     QStringLiteral("/home/u/Pictures")));
        struct stat info {};
        ASSERT_EQ(stat(QFile::encodeName(path).constData(), &info), 0);
        // Only the permission bits are compared; the file type bits are masked off.
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        ASSERT_EQ(stat(QFile::encodeName(folder).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u);
    }
    umask(savedMask);
}

} // namespace
