// SPDX-License-Identifier: MIT
// The runtime folder of the single-instance hand-off when another local user has been there
// first: a folder of theirs, a link, or one open to everyone is never used; a fresh private
// folder is, a second start finds the same one, and the hand-off works through it.
#include "app/SingleInstance.h"
#include "platform/PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The uid that plays the other local user.
constexpr uid_t Nobody = 65534;

// lstat reports a link's own mode rather than its target's. The mask keeps the permission, setuid,
// setgid and sticky bits. If lstat fails, the zeroed info gives 0.
unsigned Mode(const QString& path) {
    struct stat info {};
    lstat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 07777;
}

// Points XDG_RUNTIME_DIR and TMPDIR at places of the test's making, and restores them.
class RuntimeFolderTest : public testing::Test {
protected:
    // Saves both variables, then makes tmp world-writable with the sticky bit (01777), like a
    // shared temporary folder, and forgets any remembered folder.
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        savedTmp = qgetenv("TMPDIR");
        tmp = root.filePath(QStringLiteral("tmp"));
        ASSERT_TRUE(QDir().mkpath(tmp));
        chmod(QFile::encodeName(tmp).constData(), 01777);
        qputenv("TMPDIR", QFile::encodeName(tmp));
        QFile::remove(RememberedRuntimeFolderFile());
    }
    void TearDown() override {
        qputenv("XDG_RUNTIME_DIR", savedRuntime);
        qputenv("TMPDIR", savedTmp);
        QFile::remove(RememberedRuntimeFolderFile());
    }
    // Makes a folder under root with the given mode and owner. It uses EXPECT because ASSERT
    // cannot return from a function that returns a value.
    QString MakeFolder(const char* name, mode_t mode, uid_t owner) {
        const QString path = root.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(QDir().mkpath(path));
        EXPECT_EQ(chmod(QFile::encodeName(path).constData(), mode), 0);
        EXPECT_EQ(chown(QFile::encodeName(path).constData(), owner, owner), 0);
        return path;
    }
    // The usual fallback name under TMPDIR, taken by someone else.
    QString OccupyFallback() {
        // The name is "orvo-runtime-" plus the caller's uid; mode 0777 and ownership by Nobody
        // make it fail both the owner and the mode checks.
        const QString path = JoinPathForTest(tmp, QStringLiteral("orvo-runtime-%1").arg(getuid()));
        EXPECT_TRUE(QDir().mkdir(path));
        chmod(QFile::encodeName(path).constData(), 0777);
        EXPECT_EQ(chown(QFile::encodeName(path).constData(), Nobody, Nobody), 0);
        return path;
    }
    static QString JoinPathForTest(const QString& a, const QString& b) {
        return a + QLatin1Char('/') + b;
    }

    QTemporaryDir root;
    QString tmp;
    QByteArray savedRuntime;
    QByteArray savedTmp;
};

TEST_F(RuntimeFolderTest, AForeignLinkedOrOpenFolderIsNeverUsedAndTheHandOffStillWorks) {
    const QString ours = MakeFolder("ours", 0700, getuid());
    const QString link = root.filePath(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(ours, link));
    const struct {
        const char* name;
        QString runtime;
    } cases[] = {
        {"another user's", MakeFolder("foreign", 0700, Nobody)},
        {"a link to a private folder", link},
        {"open to everyone", MakeFolder("open", 0777, getuid())},
        {"unset", QString()},
    };
    // Each case removes and re-occupies the fallback, then sets XDG_RUNTIME_DIR; in the "unset"
    // case it is set to an empty value.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(RememberedRuntimeFolderFile());
        const QString fallback =
            JoinPathForTest(tmp, QStringLiteral("orvo-runtime-%1").arg(getuid()));
        QDir(fallback).removeRecursively();
        const QString taken = OccupyFallback();
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(c.runtime));

        // The chosen folder must be neither the offered runtime folder nor the taken fallback, but
        // a sibling of the latter with mode 0700, recorded in a file of mode 0600.
        const QString folder = InstanceRuntimeFolder();
        ASSERT_FALSE(folder.isEmpty());
        EXPECT_NE(folder, c.runtime);
        EXPECT_NE(folder, taken);
        EXPECT_TRUE(folder.startsWith(taken + QLatin1Char('.'))) << folder.toStdString();
        EXPECT_EQ(Mode(folder), 0700u);
        EXPECT_EQ(Mode(RememberedRuntimeFolderFile()), 0600u);
        // A second start looks in the same place.
        EXPECT_EQ(InstanceRuntimeFolder(), folder);

        {
            // The block ends both instances before the folder is checked for emptiness.
            SingleInstance first;
            ASSERT_EQ(first.Claim(), SingleInstance::Role::First);
            ASSERT_TRUE(first.Listen());
            SingleInstance second;
            EXPECT_EQ(second.Claim(), SingleInstance::Role::Second);
            QSignalSpy received(&first, &SingleInstance::MacroReceived);
            ASSERT_TRUE(SendMacroToRunningCopy(QStringLiteral("EXIT"), 3000));
            // count() > 0 covers a message that arrived while the send was still running; in that
            // case wait alone would wait for a second one.
            ASSERT_TRUE(received.count() > 0 || received.wait(3000));
            EXPECT_EQ(received.first().first().toString(), QStringLiteral("EXIT"));
        }
        // Closing removes the lock and the socket.
        EXPECT_TRUE(QDir(folder).isEmpty(QDir::AllEntries | QDir::System | QDir::Hidden |
                                         QDir::NoDotAndDotDot));
        // Removes both folders so that the next case starts from nothing.
        QDir(folder).removeRecursively();
        QDir(fallback).removeRecursively();
    }
}

TEST_F(RuntimeFolderTest, ARememberedFolderThatIsNoLongerPrivateIsReplaced) {
    OccupyFallback();
    qputenv("XDG_RUNTIME_DIR", QByteArray());
    const QString first = InstanceRuntimeFolder();
    ASSERT_FALSE(first.isEmpty());
    // Opening the remembered folder to everyone must make the next call choose a new private
    // folder, which a third call then returns again.
    chmod(QFile::encodeName(first).constData(), 0777);
    const QString second = InstanceRuntimeFolder();
    EXPECT_NE(second, first);
    EXPECT_EQ(Mode(second), 0700u);
    EXPECT_EQ(InstanceRuntimeFolder(), second);
}

TEST_F(RuntimeFolderTest, AFreeFallbackNameIsMadePrivateAndUsed) {
    qputenv("XDG_RUNTIME_DIR", QByteArray());
    const QString folder = InstanceRuntimeFolder();
    // A free fallback name is used directly, with mode 0700, and nothing is recorded in the
    // remembered file.
    EXPECT_EQ(folder, JoinPathForTest(tmp, QStringLiteral("orvo-runtime-%1").arg(getuid())));
    EXPECT_EQ(Mode(folder), 0700u);
    EXPECT_FALSE(QFileInfo::exists(RememberedRuntimeFolderFile()));
}

TEST_F(RuntimeFolderTest, WithoutAnyPrivateFolderTheProgramRunsAlone) {
    qputenv("XDG_RUNTIME_DIR", QByteArray());
    // A temporary "folder" that is a plain file: nothing can be made under it.
    const QString notAFolder = root.filePath(QStringLiteral("plain"));
    QFile plain(notAFolder);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    // With TMPDIR pointing at a regular file, no private folder can be made, so Claim reports
    // Alone.
    qputenv("TMPDIR", QFile::encodeName(notAFolder));
    SingleInstance instance;
    EXPECT_EQ(instance.Claim(), SingleInstance::Role::Alone);
}

} // namespace
