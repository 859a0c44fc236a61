// SPDX-License-Identifier: MIT
#include "settings/DesktopEntry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

// The program path has spaces, so the user's entry must quote it in its Exec line; several tests
// compare lines built from it.
const QString Program = QStringLiteral("/opt/Orvo Image Browser/Pixdeck2");

// Gives an empty array when the file cannot be opened, so a missing file compares unequal to any
// non-empty expected text.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Splitting on newlines lets tests check whole lines with contains(). An empty piece after a
// trailing newline does no harm.
QStringList EntryLines(const QString& programPath) {
    return QString::fromUtf8(DesktopEntryText(programPath)).split(QLatin1Char('\n'));
}

TEST(DesktopEntryTest, ExecArgumentsAreQuotedWhereTheFormatWantsIt) {
    struct Case {
        const char* argument;
        const char* quoted;
    };
    // Plain paths pass unchanged, while a space, double quote, dollar, backtick, backslash or
    // apostrophe wraps the argument in double quotes. Inside the quotes, each double quote,
    // dollar, backtick and backslash gets one backslash. An apostrophe needs no escape. A percent
    // is doubled with or without quotes, because it starts a field code. An empty argument becomes
    // a bare pair of quotes.
    const Case cases[] = {
        {"/usr/bin/pixdeck2", "/usr/bin/pixdeck2"},
        {"/opt/My Apps/Pixdeck2", "\"/opt/My Apps/Pixdeck2\""},
        {"/opt/a\"b", "\"/opt/a\\\"b\""},
        {"/opt/$HOME`x`", "\"/opt/\\$HOME\\`x\\`\""},
        {"/opt/a\\b", "\"/opt/a\\\\b\""},
        {"/opt/100%", "/opt/100%%"},
        {"/opt/it's", "\"/opt/it's\""},
        {"", "\"\""},
    };
    // The raw argument is streamed into the failure message, so a failing case names itself.
    for (const Case& c : cases)
        EXPECT_EQ(QuoteExecArgument(QString::fromUtf8(c.argument)), QString::fromUtf8(c.quoted))
            << c.argument;
}

TEST(DesktopEntryTest, TheEntryStartsTheProgramWithTheFile) {
    const QStringList lines = EntryLines(Program);
    EXPECT_EQ(lines.first(), QStringLiteral("[Desktop Entry]"));
    EXPECT_TRUE(lines.contains(QStringLiteral("Type=Application")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Name=Orvo Image Browser 2")));
    // The spaced program path is quoted, and it is followed by /nosplash and %f, the field code
    // for a single file.
    EXPECT_TRUE(
        lines.contains(QStringLiteral("Exec=\"/opt/Orvo Image Browser/Pixdeck2\" /nosplash %f")));
    // A backslash inside the quotes is escaped once for the argument and once for the value.
    EXPECT_TRUE(EntryLines(QStringLiteral("/opt/a\\b/P"))
                    .contains(QStringLiteral("Exec=\"/opt/a\\\\\\\\b/P\" /nosplash %f")));
}

TEST(DesktopEntryTest, EveryExtensionsTypesAreListed) {
    // Stays empty if the entry has no MimeType line, and then no type would be found listed.
    QString mimeLine;
    for (const QString& line : EntryLines(Program))
        if (line.startsWith(QLatin1String("MimeType=")))
            mimeLine = line;
    // mid(9) drops the nine characters of "MimeType=", and SkipEmptyParts drops the empty piece
    // after the closing semicolon.
    const QStringList listed = mimeLine.mid(9).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    const char* extensions[] = {".jpeg", ".jpg",  ".bmp", ".ico",  ".png",  ".wmf",  ".emf", ".gif",
                                ".pcx",  ".webp", ".tif", ".tiff", ".heic", ".heif", ".avif"};
    for (const char* ext : extensions) {
        const QStringList types = MimeTypesForExtension(QLatin1String(ext));
        // ASSERT stops the test at the first extension that maps to no type at all.
        ASSERT_FALSE(types.isEmpty()) << ext;
        for (const QString& type : types)
            EXPECT_TRUE(listed.contains(type)) << ext << " " << type.toStdString();
    }
    // A set drops duplicates, so equal sizes mean no type appears twice.
    EXPECT_EQ(listed.size(), QSet<QString>(listed.begin(), listed.end()).size()); // each once
    // The lookup ignores letter case, so ".PCX" is found like ".pcx".
    EXPECT_EQ(MimeTypesForExtension(QStringLiteral(".PCX")).first(),
              QStringLiteral("image/vnd.zbrush.pcx"));
    // One extension may give several types; both are expected, in this order.
    EXPECT_EQ(
        MimeTypesForExtension(QStringLiteral(".ico")),
        (QStringList{QStringLiteral("image/vnd.microsoft.icon"), QStringLiteral("image/x-icon")}));
    // An extension that is not handled gives an empty list.
    EXPECT_TRUE(MimeTypesForExtension(QStringLiteral(".tga")).isEmpty());
    // The photo kinds a file manager should offer the program for.
    for (const char* type : {"image/webp", "image/tiff", "image/heif", "image/heic", "image/avif"})
        EXPECT_TRUE(listed.contains(QString::fromLatin1(type))) << type;
}

// Returns the first line that starts with the key, or an empty string when none does.
QString LineStarting(const QByteArray& text, const char* key) {
    for (const QString& line : QString::fromUtf8(text).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String(key)))
            return line;
    return {};
}

// The packaged entry finds the program on the search path and takes any number of files; it
// lists the same types and icon as the user's entry, which has its name and stands in for it.
TEST(DesktopEntryTest, TheInstalledEntryRunsTheProgramFromThePath) {
    const QByteArray installed = InstalledDesktopEntryText();
    const QByteArray user = DesktopEntryText(Program);
    // %F takes any number of files, where the user's entry uses %f for one. TryExec names the
    // program that must be found on the search path.
    EXPECT_EQ(LineStarting(installed, "Exec="), QStringLiteral("Exec=Pixdeck2 %F"));
    EXPECT_EQ(LineStarting(installed, "TryExec="), QStringLiteral("TryExec=Pixdeck2"));
    EXPECT_EQ(LineStarting(installed, "Icon="),
              QStringLiteral("Icon=com.tamblin.OrvoImageBrowser2"));
    // The user's entry must share the icon and type list with the packaged one, so both show up
    // alike.
    EXPECT_EQ(LineStarting(user, "Icon="), LineStarting(installed, "Icon="));
    EXPECT_EQ(LineStarting(user, "MimeType="), LineStarting(installed, "MimeType="));
    EXPECT_EQ(LineStarting(installed, "Categories="),
              QStringLiteral("Categories=Graphics;Viewer;"));
    EXPECT_EQ(DesktopEntryId(), QStringLiteral("com.tamblin.OrvoImageBrowser2.desktop"));
}

// Tests below write real files at the paths DesktopEntryPath and UserIconPath give. TearDown
// removes both after each test, so no test starts with another's entry or icon.
class DesktopEntryFileTest : public testing::Test {
protected:
    void TearDown() override {
        QFile::remove(DesktopEntryPath());
        QFile::remove(UserIconPath());
    }
    static void Write(const QString& path, const QByteArray& text) {
        // Missing parent folders are made first so the open can succeed.
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        // A failed ASSERT here ends only this helper, not the calling test.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
};

TEST_F(DesktopEntryFileTest, TheUsersIconComesAndGoesWithTheEntry) {
    InstallDesktopEntry(Program);
    const QByteArray icon = ReadAll(UserIconPath());
    // On failure, the first 40 bytes are printed to show what was written instead.
    EXPECT_TRUE(icon.startsWith("<?xml")) << icon.left(40).toStdString();
    RemoveDesktopEntry(Program);
    EXPECT_FALSE(QFileInfo::exists(UserIconPath()));

    // An icon of the same name that the user drew is not ours to remove.
    InstallDesktopEntry(Program);
    // Overwriting the icon with other content makes it no longer the one install wrote.
    Write(UserIconPath(), "<svg/>");
    RemoveDesktopEntry(Program);
    EXPECT_FALSE(QFileInfo::exists(DesktopEntryPath()));
    EXPECT_EQ(ReadAll(UserIconPath()), QByteArray("<svg/>"));
}

TEST_F(DesktopEntryFileTest, RemoveAlsoTakesTheEntryOfTheEarlierName) {
    // The earlier file name sits in the same folder as the current entry.
    const QString earlier =
        QFileInfo(DesktopEntryPath()).path() + QStringLiteral("/orvo-image-browser-2.desktop");
    Write(earlier, DesktopEntryText(QStringLiteral("/usr/bin/pixdeck2")));
    // That earlier entry starts a different program path, so removing for Program must not touch
    // it.
    RemoveDesktopEntry(Program); // another copy's entry stays
    EXPECT_TRUE(QFileInfo::exists(earlier));
    Write(earlier, DesktopEntryText(Program));
    RemoveDesktopEntry(Program);
    EXPECT_FALSE(QFileInfo::exists(earlier));
}

TEST_F(DesktopEntryFileTest, InstallWritesTheEntryIntoTheUsersApplications) {
    // The entry goes in the applications subfolder of the generic data location.
    EXPECT_EQ(QFileInfo(DesktopEntryPath()).path(),
              QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                  QStringLiteral("/applications"));
    InstallDesktopEntry(Program);
    EXPECT_EQ(ReadAll(DesktopEntryPath()), DesktopEntryText(Program));
    EXPECT_TRUE(DesktopEntryStartsProgram(DesktopEntryPath(), Program));
    // The whole program path must match; a leading part of it does not count.
    EXPECT_FALSE(DesktopEntryStartsProgram(DesktopEntryPath(), QStringLiteral("/opt/Orvo")));

    // Installing from another place makes that place the one the entry starts.
    InstallDesktopEntry(QStringLiteral("/usr/bin/pixdeck2"));
    EXPECT_EQ(ReadAll(DesktopEntryPath()), DesktopEntryText(QStringLiteral("/usr/bin/pixdeck2")));
}

TEST_F(DesktopEntryFileTest, FixRewritesAnEntryWrittenUnderTheStartPath) {
    const QString startPath = QStringLiteral("/home/me/bin/pixdeck");
    InstallDesktopEntry(startPath);
    FixDesktopEntry(startPath, startPath); // equal paths: nothing to do
    EXPECT_EQ(ReadAll(DesktopEntryPath()), DesktopEntryText(startPath));
    // The entry was written for startPath, and the program now runs from Program, so the entry is
    // rewritten to start Program.
    FixDesktopEntry(Program, startPath);
    EXPECT_EQ(ReadAll(DesktopEntryPath()), DesktopEntryText(Program));
    // An entry of some other path is left alone.
    FixDesktopEntry(QStringLiteral("/elsewhere/Pixdeck2"), startPath);
    EXPECT_EQ(ReadAll(DesktopEntryPath()), DesktopEntryText(Program));
}

TEST_F(DesktopEntryFileTest, RemoveTakesOnlyAnEntryThatStartsThisProgram) {
    InstallDesktopEntry(Program);
    // Remove reads the entry's program first, and a different path leaves the file in place.
    RemoveDesktopEntry(QStringLiteral("/usr/bin/pixdeck2"));
    EXPECT_TRUE(QFileInfo::exists(DesktopEntryPath()));
    RemoveDesktopEntry(Program);
    EXPECT_FALSE(QFileInfo::exists(DesktopEntryPath()));
}

} // namespace
