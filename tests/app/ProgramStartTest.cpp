// SPDX-License-Identifier: MIT
// The real program started by the tests: one copy per user, the hand-off, "EXIT", stale locks
// and the maintenance switches. HOME and the XDG folders are the test's own (TestMain.cpp), and
// the started programs inherit them.
#include "app/SingleInstance.h"
#include "settings/DesktopEntry.h"
#include "settings/KeyStore.h"
#include "settings/RegistryUnit.h"

#include <QDir>
#include <QScopeGuard>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The path of the built program comes from the ORVO_PROGRAM_PATH compile definition.
const QString Program = QStringLiteral(ORVO_PROGRAM_PATH);

// Starts the program as the first copy and waits until it answers hand-offs.
bool StartFirstCopy(QProcess& process) {
    process.start(Program, {QStringLiteral("/nosplash")});
    if (!process.waitForStarted(5000))
        return false;
    // Polls up to 100 times at 50 ms, about five seconds in all. The Running check stops a socket
    // file left by an earlier copy from counting as ready when this process has already ended.
    for (int i = 0; i < 100; ++i) {
        if (QFileInfo::exists(InstanceServerPath()) && process.state() == QProcess::Running)
            return true;
        QThread::msleep(50);
    }
    return false;
}

// True once the process has ended (waitForFinished alone says false for one that already has).
bool WaitForEnd(QProcess& process, int timeoutMs = 10000) {
    return process.state() == QProcess::NotRunning || process.waitForFinished(timeoutMs);
}

// Returns the exit code. A timeout kills the process and gives -1, and a crash gives -2, so
// neither can be mistaken for a real status.
int RunToEnd(const QStringList& args, int timeoutMs = 10000) {
    QProcess process;
    process.start(Program, args);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
}

class ProgramStartTest : public testing::Test {
protected:
    // Kills any first copy still running, so the next test starts with no copy holding the lock.
    void TearDown() override {
        if (first.state() != QProcess::NotRunning) {
            first.kill();
            first.waitForFinished();
        }
    }
    QProcess first;
};

TEST_F(ProgramStartTest, ExitClosesTheRunningCopy) {
    ASSERT_TRUE(StartFirstCopy(first));
    EXPECT_EQ(RunToEnd({QStringLiteral("EXIT")}), 0);
    // The running copy must close by itself after the second start's EXIT, with status 0 and its
    // lock removed.
    ASSERT_TRUE(WaitForEnd(first));
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(InstanceLockPath()));
}

TEST_F(ProgramStartTest, ExitWithNoCopyRunningEndsAtOnce) {
    // With no copy to tell, EXIT still ends at once with status 0 and leaves no lock behind.
    EXPECT_EQ(RunToEnd({QStringLiteral("EXIT")}), 0);
    EXPECT_FALSE(QFileInfo::exists(InstanceLockPath()));
}

TEST_F(ProgramStartTest, ASecondStartHandsItsLastFileToTheRunningCopy) {
    // The test plays the running copy.
    SingleInstance running;
    ASSERT_TRUE(running.TryBecomeFirst());
    ASSERT_TRUE(running.Listen());
    QSignalSpy received(&running, &SingleInstance::MacroReceived);
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.jpg"));
    const QString b = dir.filePath(QStringLiteral("b.png"));
    // The files are created empty, because only their existence matters to the hand-off.
    for (const QString& path : {a, b}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QProcess second;
    second.start(Program, {a, b});
    ASSERT_TRUE(received.wait(10000));
    ASSERT_TRUE(WaitForEnd(second));
    EXPECT_EQ(second.exitCode(), 0);
    ASSERT_EQ(received.size(), 1);
    // Exactly one message arrives, and it carries the last path, b, not a.
    EXPECT_EQ(received.first().first().toString(), b);
}

TEST_F(ProgramStartTest, ASwitchIsNotCarriedOutWhileACopyRuns) {
    SingleInstance running;
    ASSERT_TRUE(running.TryBecomeFirst());
    ASSERT_TRUE(running.Listen());
    QSignalSpy received(&running, &SingleInstance::MacroReceived);
    QProcess second;
    second.start(Program, {QStringLiteral("-install")});
    ASSERT_TRUE(received.wait(10000));
    WaitForEnd(second);
    // A maintenance switch is handed off as an empty string, and the classes store is never
    // written.
    EXPECT_EQ(received.first().first().toString(), QString());
    EXPECT_FALSE(QFileInfo::exists(ClassesStorePath()));
}

TEST_F(ProgramStartTest, ASecondStartGivesUpOnACopyThatDoesNotAnswer) {
    SingleInstance silent; // holds the lock but never listens
    ASSERT_TRUE(silent.TryBecomeFirst());
    // The 8000 ms limit bounds how long a second start may wait on a lock holder that never
    // listens; it must give up within it and still end with status 0.
    EXPECT_EQ(RunToEnd({QStringLiteral("EXIT")}, 8000), 0);
}

TEST_F(ProgramStartTest, ALockLeftByACrashedCopyIsTakenOver) {
    ASSERT_TRUE(StartFirstCopy(first));
    ::kill(static_cast<pid_t>(first.processId()), SIGKILL);
    first.waitForFinished();
    ASSERT_TRUE(QFileInfo::exists(InstanceLockPath()));
    ASSERT_TRUE(QFileInfo::exists(InstanceServerPath()));

    QProcess next;
    // A new copy must take over the stale lock and socket and answer a hand-off.
    ASSERT_TRUE(StartFirstCopy(next));
    ASSERT_TRUE(SendMacroToRunningCopy(QStringLiteral("EXIT")));
    ASSERT_TRUE(WaitForEnd(next));
    EXPECT_EQ(next.exitCode(), 0);
}

// --help and --version answer even while a copy runs, without telling it anything; an unknown
// "--" option is refused with one line and status 2.
TEST_F(ProgramStartTest, TerminalOptionsAnswerWithoutTouchingTheRunningCopy) {
    SingleInstance running;
    ASSERT_TRUE(running.TryBecomeFirst());
    ASSERT_TRUE(running.Listen());
    QSignalSpy received(&running, &SingleInstance::MacroReceived);
    struct Case {
        QString option;
        int status;
        const char* stdoutStart;
        qsizetype stderrLines;
    };
    // An empty stdoutStart means nothing is expected on stdout; stderrLines is the expected count
    // of newlines on stderr.
    for (const Case& c : {Case{QStringLiteral("--help"), 0, "Usage: Pixdeck2", 0},
                          Case{QStringLiteral("--version"), 0, "Pixdeck2 (Orvo", 0},
                          Case{QStringLiteral("--bogus"), 2, "", 1}}) {
        QProcess process;
        process.start(Program, {c.option});
        ASSERT_TRUE(process.waitForFinished(10000)) << c.option.toStdString();
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), c.status) << c.option.toStdString();
        const QByteArray out = process.readAllStandardOutput();
        EXPECT_TRUE(out.startsWith(c.stdoutStart)) << out.toStdString();
        // Needed because startsWith("") is always true: an empty expected start must go with empty
        // output, and a non-empty one with some output.
        EXPECT_EQ(c.stdoutStart[0] == '\0', out.isEmpty());
        EXPECT_EQ(process.readAllStandardError().count('\n'), c.stderrLines);
    }
    // A hand-off, had one been sent, would have arrived by now.
    EXPECT_FALSE(received.wait(300));
}

TEST_F(ProgramStartTest, InstallTwiceThenUninstall) {
    // A second install must leave the classes store byte for byte the same.
    ASSERT_EQ(RunToEnd({QStringLiteral("-install")}), 0);
    QFile store(ClassesStorePath());
    ASSERT_TRUE(store.open(QIODevice::ReadOnly));
    const QByteArray once = store.readAll();
    store.close();
    ASSERT_EQ(RunToEnd({QStringLiteral("-install")}), 0);
    ASSERT_TRUE(store.open(QIODevice::ReadOnly));
    EXPECT_EQ(store.readAll(), once);
    store.close();

    KeyStore classes(ClassesStorePath(), false);
    const QString cls = QStringLiteral("OrvoImageBrowser.jpgImage");
    const QString longPath = QFileInfo(Program).canonicalFilePath();
    // The Browse command is the quoted canonical program path, then /nosplash, then the quoted %1.
    EXPECT_EQ(classes.ReadValue(cls + QStringLiteral("\\shell\\Browse\\command"), QString()),
              QLatin1Char('"') + longPath + QStringLiteral("\" /nosplash \"%1\""));

    // The desktop learns of the program through its desktop entry.
    EXPECT_TRUE(DesktopEntryStartsProgram(DesktopEntryPath(), longPath));

    // Uninstall removes the desktop entry, the icon value and the Browse verb. It keeps the
    // extension mapping, the type name and the shell key.
    ASSERT_EQ(RunToEnd({QStringLiteral("-uninstall")}), 0);
    EXPECT_FALSE(QFileInfo::exists(DesktopEntryPath()));
    EXPECT_EQ(classes.ReadValue(QStringLiteral(".jpg"), QString()), cls);
    EXPECT_EQ(classes.ReadValue(cls, QString()), QStringLiteral("JPEG Image"));
    EXPECT_EQ(classes.ReadValue(cls + QStringLiteral("\\DefaultIcon"), QString()), QString());
    EXPECT_TRUE(classes.KeyExists(cls + QStringLiteral("\\shell")));
    EXPECT_FALSE(classes.KeyExists(cls + QStringLiteral("\\shell\\Browse")));
    // Removes the store so that later tests start without it.
    QFile::remove(ClassesStorePath());
}

TEST_F(ProgramStartTest, FixInstallThroughALinkRewritesTheLinkPath) {
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("pixdeck-link"));
    ASSERT_TRUE(QFile::link(Program, link));
    {
        KeyStore classes(ClassesStorePath(), false);
        classes.WriteValue(QStringLiteral(".bmp"), QString(), QStringLiteral("bmpfile"));
        classes.WriteValue(QStringLiteral("bmpfile\\DefaultIcon"), QString(),
                           link + QStringLiteral(",0"));
        classes.WriteValue(QStringLiteral("bmpfile\\shell\\Browse\\command"), QString(),
                           QLatin1Char('"') + link + QStringLiteral("\" \"%1\""));
    }
    QProcess process;
    // Started through the link, -fixinstall must replace the link path with the canonical one in
    // both entries and add /nosplash to the command.
    process.start(link, {QStringLiteral("-fixinstall")});
    ASSERT_TRUE(process.waitForFinished(10000));
    KeyStore classes(ClassesStorePath(), false);
    const QString longPath = QFileInfo(Program).canonicalFilePath();
    EXPECT_EQ(classes.ReadValue(QStringLiteral("bmpfile\\DefaultIcon"), QString()),
              longPath + QStringLiteral(",0"));
    EXPECT_EQ(classes.ReadValue(QStringLiteral("bmpfile\\shell\\Browse\\command"), QString()),
              QLatin1Char('"') + longPath + QStringLiteral("\" /nosplash \"%1\""));
    QFile::remove(ClassesStorePath());
}

// A logout's SIGTERM, Ctrl+C's SIGINT and a closed terminal's SIGHUP close the program as its
// window's close does: the settings of the run are written (to a file only the user can read)
// and the runtime folder is left empty.
TEST_F(ProgramStartTest, ATerminationSignalWritesTheSettingsAndLeavesTheRuntimeFolderEmpty) {
    for (int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signalNumber);
        // The store is removed first, so the MenuVisible value can only come from this run's write
        // on the signal.
        QFile::remove(SettingsStorePath());
        ASSERT_TRUE(StartFirstCopy(first));
        ::kill(static_cast<pid_t>(first.processId()), signalNumber);
        ASSERT_TRUE(WaitForEnd(first));
        EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(first.exitCode(), 0);
        EXPECT_EQ(ReadRegString(QStringLiteral("MenuVisible")), QStringLiteral("True"));
        // The settings file must be readable and writable by its owner only, and its folder open
        // to its owner only.
        EXPECT_EQ(QFileInfo(SettingsStorePath()).permissions() & 0x0777,
                  QFileDevice::ReadUser | QFileDevice::WriteUser);
        EXPECT_EQ(QFileInfo(QFileInfo(SettingsStorePath()).absolutePath()).permissions() & 0x0777,
                  QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
        // Neither the lock nor the socket may remain in the runtime folder.
        EXPECT_FALSE(QFileInfo::exists(InstanceLockPath()));
        EXPECT_FALSE(QFileInfo::exists(InstanceServerPath()));
    }
}

// With XDG_RUNTIME_DIR unset and the fallback name under the temporary folder taken by another
// user, the program still starts, and a second start still reaches it.
TEST_F(ProgramStartTest, AFallbackFolderTakenByAnotherUserDoesNotStopTheStart) {
    QTemporaryDir tmp;
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray savedTmp = qgetenv("TMPDIR");
    // The guard restores the environment and forgets the remembered folder even when an ASSERT
    // returns early.
    const auto restore = qScopeGuard([&] {
        qputenv("XDG_RUNTIME_DIR", savedRuntime);
        qputenv("TMPDIR", savedTmp);
        QFile::remove(RememberedRuntimeFolderFile());
    });
    // Builds the usual fallback name under the new TMPDIR, then gives it mode 0777 and uid 65534
    // so it belongs to another user.
    const QString taken = tmp.filePath(QStringLiteral("orvo-runtime-%1").arg(getuid()));
    ASSERT_TRUE(QDir().mkdir(taken));
    ASSERT_EQ(chmod(QFile::encodeName(taken).constData(), 0777), 0);
    ASSERT_EQ(chown(QFile::encodeName(taken).constData(), 65534, 65534), 0);
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", QFile::encodeName(tmp.path()));

    ASSERT_TRUE(StartFirstCopy(first));
    // The program settles on a sibling whose name is the taken one followed by a dot.
    EXPECT_TRUE(InstanceServerPath().startsWith(taken + QLatin1Char('.')));
    EXPECT_EQ(RunToEnd({QStringLiteral("EXIT")}), 0);
    ASSERT_TRUE(WaitForEnd(first));
    EXPECT_EQ(first.exitCode(), 0);
}

} // namespace
