// SPDX-License-Identifier: MIT
#include "settings/DesktopDefaults.h"
#include "settings/DesktopEntry.h"
#include "settings/FileAssociations.h"
#include "settings/KeyStore.h"
#include "settings/MimeAppsList.h"
#include "settings/RegistryUnit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The program's desktop id as it appears in the mimeapps lists.
const QString Ours = QStringLiteral("com.tamblin.OrvoImageBrowser2.desktop");
const QString Png = QStringLiteral(".png");

void WriteFile(const QString& path, const QByteArray& text) {
    // Parent folders are created first, since each test writes into an empty temporary tree.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    // A missing or unreadable file reads as empty, so "not written" compares equal to an empty
    // QByteArray.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A desktop of its own in a temporary folder: the user's folders, one system folder of each kind
// and GNOME as the running desktop.
class DesktopDefaultsTest : public testing::Test {
protected:
    void SetUp() override {
        // Every XDG place points inside the temporary folder, so the user's real lists are never
        // touched.
        places.configHome = dir.filePath(QStringLiteral("home/config"));
        places.dataHome = dir.filePath(QStringLiteral("home/data"));
        places.configDirs = {dir.filePath(QStringLiteral("etc/xdg"))};
        places.dataDirs = {dir.filePath(QStringLiteral("usr/share"))};
        places.desktops = {QStringLiteral("gnome")};
        // viewer.desktop is installed system-wide for PNG and JPEG, which makes it the rival
        // default in most tests.
        InstallApp(places.dataDirs.first(), QStringLiteral("viewer.desktop"),
                   "image/png;image/jpeg;");
        // The program's own entry is installed in the user's data folder, which SetDesktopDefault
        // requires before it writes anything.
        WriteFile(places.dataHome + QStringLiteral("/applications/") + Ours,
                  DesktopEntryText(QStringLiteral("/opt/Pixdeck2")));
    }

    void InstallApp(const QString& dataDir, const QString& id, const QByteArray& types,
                    const QByteArray& extra = QByteArray()) {
        WriteFile(dataDir + QStringLiteral("/applications/") + id,
                  "[Desktop Entry]\nType=Application\nExec=app %f\nMimeType=" + types + "\n" +
                      extra);
    }
    QString UserList() const { return places.UserMimeAppsFile(); }
    QString PngDefault() const {
        return DefaultApplicationFor(places, QStringLiteral("image/png"));
    }

    QTemporaryDir dir;
    XdgPlaces places;
};

TEST_F(DesktopDefaultsTest, SetMakesUsTheDefaultAndKeepsTheRestOfTheFile) {
    const QByteArray before = "# hand-written\n"
                              "[Default Applications]\n"
                              "image/png=viewer.desktop;\n"
                              "text/plain=editor.desktop;\n"
                              "\n"
                              "[Added Associations]\n"
                              "image/png=paint.desktop;\n"
                              "\n"
                              "[Removed Associations]\n"
                              "image/png=com.tamblin.OrvoImageBrowser2.desktop;broken.desktop;\n";
    WriteFile(UserList(), before);
    EXPECT_EQ(PngDefault(), QStringLiteral("viewer.desktop"));
    EXPECT_FALSE(IsDesktopDefault(places, Png));

    // The rewritten file keeps the comment, the text/plain line and paint's added association. Our
    // id goes to the front of the PNG default list with viewer.desktop kept after it. Our removed
    // association is dropped while broken.desktop stays.
    EXPECT_TRUE(SetDesktopDefault(places, Png));
    EXPECT_TRUE(IsDesktopDefault(places, Png));
    EXPECT_EQ(ReadFile(UserList()),
              QByteArray("# hand-written\n"
                         "[Default Applications]\n"
                         "image/png=com.tamblin.OrvoImageBrowser2.desktop;viewer.desktop;\n"
                         "text/plain=editor.desktop;\n"
                         "\n"
                         "[Added Associations]\n"
                         "image/png=paint.desktop;\n"
                         "\n"
                         "[Removed Associations]\n"
                         "image/png=broken.desktop;\n"));

    // Removing gives the type back to the previous default.
    RemoveDesktopDefault(places, Png);
    // With our id gone from the front, viewer.desktop is first again and paint's added association
    // is untouched.
    EXPECT_EQ(PngDefault(), QStringLiteral("viewer.desktop"));
    EXPECT_EQ(MimeAppsList(ReadFile(UserList()))
                  .Entries(MimeAppsList::AddedAssociations, QStringLiteral("image/png")),
              QStringList{QStringLiteral("paint.desktop")});
}

// Some desktops open a type that has no default with its first added association, so an added
// association of ours would keep opening files with us after the default was taken back.
TEST_F(DesktopDefaultsTest, AnAddedAssociationOnlyWhereOurEntryLacksTheTypeAndNoneAfterRemoving) {
    struct Case {
        const char* what;
        const char* ourTypes; // nullptr: the program's own entry, naming all its types
        const char* extension;
        const char* type;
        const char* addedBefore;
        // The added associations expected while we are default, in order.
        QStringList addedWhileDefault;
    };
    const QString paint = QStringLiteral("paint.desktop");
    const Case cases[] = {
        {"our entry names the type", nullptr, ".png", "image/png", "", {}},
        {"our entry names the type, another added association",
         nullptr,
         ".png",
         "image/png",
         "paint.desktop;",
         {paint}},
        {"left at the front by an earlier version",
         nullptr,
         ".png",
         "image/png",
         "com.tamblin.OrvoImageBrowser2.desktop;paint.desktop;",
         {Ours, paint}},
        {"our entry lacks the type",
         "image/png;",
         ".gif",
         "image/gif",
         "paint.desktop;",
         {paint, Ours}},
    };
    for (const Case& c : cases) {
        // Either a narrow entry naming only the listed types, or the program's full entry.
        if (c.ourTypes)
            InstallApp(places.dataHome, Ours, c.ourTypes);
        else
            WriteFile(places.dataHome + QStringLiteral("/applications/") + Ours,
                      DesktopEntryText(QStringLiteral("/opt/Pixdeck2")));
        const QString type = QString::fromLatin1(c.type);
        const QString extension = QString::fromLatin1(c.extension);
        // An empty addedBefore leaves an empty list file. Otherwise the file holds only an Added
        // Associations section for the case's type.
        WriteFile(UserList(), *c.addedBefore ? QByteArray("[Added Associations]\n") + c.type + "=" +
                                                   c.addedBefore + "\n"
                                             : QByteArray());

        ASSERT_TRUE(SetDesktopDefault(places, extension)) << c.what;
        // Where our entry lacks the type, ours is appended after paint. Where it names the type,
        // no association is added, and one already at the front is left as found.
        EXPECT_EQ(MimeAppsList(ReadFile(UserList())).Entries(MimeAppsList::AddedAssociations, type),
                  c.addedWhileDefault)
            << c.what;

        RemoveDesktopDefault(places, extension);
        const MimeAppsList after(ReadFile(UserList()));
        // Whatever the case, afterwards our id appears in neither the default nor the added list.
        EXPECT_FALSE(after.Entries(MimeAppsList::DefaultApplications, type).contains(Ours))
            << c.what;
        EXPECT_FALSE(after.Entries(MimeAppsList::AddedAssociations, type).contains(Ours)) << c.what;
        EXPECT_FALSE(IsDesktopDefault(places, extension)) << c.what;
    }
}

TEST_F(DesktopDefaultsTest, EveryNameOfTheTypeIsSetAndOnlyThatExtensionsTypes) {
    ASSERT_TRUE(SetDesktopDefault(places, QStringLiteral(".ico")));
    const MimeAppsList list(ReadFile(UserList()));
    // An extension may map to several type names. Each of them must name only our entry.
    for (const QString& type : MimeTypesForExtension(QStringLiteral(".ico")))
        EXPECT_EQ(list.Entries(MimeAppsList::DefaultApplications, type), QStringList{Ours});
    EXPECT_TRUE(
        list.Entries(MimeAppsList::DefaultApplications, QStringLiteral("image/png")).isEmpty());
    // The two JPEG extensions share one type, so they share the default.
    ASSERT_TRUE(SetDesktopDefault(places, QStringLiteral(".jpg")));
    // Setting .jpg makes .jpeg default too, because both resolve to the same type.
    EXPECT_TRUE(IsDesktopDefault(places, QStringLiteral(".jpeg")));
}

TEST_F(DesktopDefaultsTest, TheDesktopsOwnFileComesFirst) {
    // The desktop-specific list in the config home is read before mimeapps.list, so its
    // viewer.desktop wins over our entry in the user list.
    WriteFile(places.configHome + QStringLiteral("/gnome-mimeapps.list"),
              "[Default Applications]\nimage/png=viewer.desktop;\n");
    WriteFile(UserList(),
              "[Default Applications]\nimage/png=com.tamblin.OrvoImageBrowser2.desktop;\n");
    EXPECT_EQ(PngDefault(), QStringLiteral("viewer.desktop"));
    EXPECT_FALSE(IsDesktopDefault(places, Png));

    EXPECT_TRUE(SetDesktopDefault(places, Png));
    // The default is written into that desktop-specific file, not the user list, and the previous
    // default is kept behind ours.
    EXPECT_EQ(ReadFile(places.configHome + QStringLiteral("/gnome-mimeapps.list")),
              QByteArray("[Default Applications]\n"
                         "image/png=com.tamblin.OrvoImageBrowser2.desktop;viewer.desktop;\n"));
    RemoveDesktopDefault(places, Png);
    EXPECT_EQ(PngDefault(), QStringLiteral("viewer.desktop"));
}

TEST_F(DesktopDefaultsTest, TheDefaultIsTheFirstInstalledAndAssociatedApplication) {
    // Installed to be passed over: hidden.desktop by Hidden=true, text.desktop and added.desktop
    // because their entries name only text/plain.
    InstallApp(places.dataHome, QStringLiteral("hidden.desktop"), "image/png;", "Hidden=true\n");
    InstallApp(places.dataHome, QStringLiteral("text.desktop"), "text/plain;");
    InstallApp(places.dataHome, QStringLiteral("added.desktop"), "text/plain;");
    // Installed under a sub-folder, so its desktop id becomes vendor-app.desktop.
    InstallApp(places.dataDirs.first(), QStringLiteral("vendor/app.desktop"), "image/png;");
    struct Case {
        const char* userList;
        const char* systemList;
        const char* expected;
    };
    const Case cases[] = {
        // not installed, hidden, not associated with the type: each is passed over
        {"[Default Applications]\nimage/png=missing.desktop;hidden.desktop;text.desktop;"
         "viewer.desktop;\n",
         "", "viewer.desktop"},
        // an added association makes one, a removed one unmakes one
        {"[Default Applications]\nimage/png=added.desktop;\n"
         "[Added Associations]\nimage/png=added.desktop;\n",
         "", "added.desktop"},
        {"[Default Applications]\nimage/png=viewer.desktop;\n"
         "[Removed Associations]\nimage/png=viewer.desktop;\n",
         "", ""},
        // a desktop id with a dash may live in a sub-folder
        {"[Default Applications]\nimage/png=vendor-app.desktop;\n", "", "vendor-app.desktop"},
        // the user's file before the system's; the system's when the user's names none
        {"[Default Applications]\nimage/png=viewer.desktop;\n",
         "[Default Applications]\nimage/png=com.tamblin.OrvoImageBrowser2.desktop;\n",
         "viewer.desktop"},
        {"[Default Applications]\ntext/plain=text.desktop;\n",
         "[Default Applications]\nimage/png=com.tamblin.OrvoImageBrowser2.desktop;\n",
         "com.tamblin.OrvoImageBrowser2.desktop"},
    };
    for (const Case& c : cases) {
        WriteFile(UserList(), c.userList);
        // The system list is rewritten for each case. An empty string leaves an empty file, so
        // only the user's list counts.
        WriteFile(places.configDirs.first() + QStringLiteral("/mimeapps.list"), c.systemList);
        EXPECT_EQ(PngDefault(), QString::fromLatin1(c.expected)) << c.userList;
    }
}

TEST_F(DesktopDefaultsTest, NothingIsWrittenWithoutOurEntryOrWhenTheFileCannotBeRead) {
    // Without our entry nothing is written, not even an empty list file.
    QFile::remove(places.dataHome + QStringLiteral("/applications/") + Ours);
    EXPECT_FALSE(SetDesktopDefault(places, Png));
    EXPECT_FALSE(QFileInfo::exists(UserList()));

    InstallApp(places.dataHome, Ours, "image/png;");
    // A folder where the list file should be makes the list unreadable, so both extensions are
    // refused.
    ASSERT_TRUE(QDir().mkpath(UserList())); // a mimeapps.list that is no readable file
    EXPECT_FALSE(SetDesktopDefault(places, Png));
    EXPECT_FALSE(SetDesktopDefault(places, QStringLiteral(".tga")));
}

TEST_F(DesktopDefaultsTest, RemovingEverythingTakesOutEachOfOurEntries) {
    ASSERT_TRUE(SetDesktopDefault(places, Png));
    ASSERT_TRUE(SetDesktopDefault(places, QStringLiteral(".gif")));
    RemoveAllDesktopAssociations(places);
    // Each of our entries is taken out, leaving only the default section header the file was
    // written with.
    EXPECT_EQ(ReadFile(UserList()), QByteArray("[Default Applications]\n"));
}

// The program's own switches and the Options dialog's calls, on the test's XDG folders.
class ProgramDesktopDefaultsTest : public testing::Test {
protected:
    void TearDown() override {
        // These tests use the environment's real program paths, so the store, the entry and the
        // user list are removed to keep one test from leaking into the next.
        QFile::remove(ClassesStorePath());
        QFile::remove(DesktopEntryPath());
        QFile::remove(XdgPlaces::FromEnvironment().UserMimeAppsFile());
    }
};

TEST_F(ProgramDesktopDefaultsTest, InstallSetDefaultAndUninstall) {
    const QString userList = XdgPlaces::FromEnvironment().UserMimeAppsFile();
    WriteFile(userList, "[Default Applications]\ntext/plain=editor.desktop;\n");
    // Setting a default needs the program's desktop entry, which does not exist yet.
    EXPECT_FALSE(SetAsDefaultHandler(Png)); // not registered yet

    FixFileTypeRegistrations();
    RegisterFileTypes();
    // The written entry must launch this very program.
    EXPECT_TRUE(DesktopEntryStartsProgram(DesktopEntryPath(), CurrentProgramPaths().longPath));
    EXPECT_FALSE(IsDefaultHandler(Png)); // registering never makes the program the default

    EXPECT_TRUE(SetAsDefaultHandler(Png));
    EXPECT_TRUE(IsDefaultHandler(Png));
    EXPECT_FALSE(IsDefaultHandler(QStringLiteral(".gif")));
    RemoveAsDefaultHandler(Png);
    EXPECT_FALSE(IsDefaultHandler(Png));

    EXPECT_TRUE(SetAsDefaultHandler(Png));
    // Unregistering removes the entry and our default but keeps the editor line that was there
    // before.
    UnregisterFileTypes();
    EXPECT_FALSE(QFileInfo::exists(DesktopEntryPath()));
    EXPECT_FALSE(IsDefaultHandler(Png));
    EXPECT_EQ(ReadFile(userList), QByteArray("[Default Applications]\n"
                                             "text/plain=editor.desktop;\n"));
}

TEST_F(ProgramDesktopDefaultsTest, ADesktopThatRefusesTheDefaultLeavesTheStoreAsItWas) {
    FixFileTypeRegistrations();
    RegisterFileTypes();
    KeyStore store = ClassesStore();
    ClassesAccessor classes(store);
    // The shell key is built from the default value of the .png key: a backslash, that value, then
    // "\shell".
    const QString shell = QLatin1Char('\\') + classes.ReadDefault(QStringLiteral("\\.png")) +
                          QStringLiteral("\\shell");
    const QString userList = XdgPlaces::FromEnvironment().UserMimeAppsFile();
    for (const QString& verbBefore : {QString(), QStringLiteral("Edit")}) {
        // Runs once with no default verb and once with "Edit", so restoring is checked for an
        // empty value too.
        classes.WriteDefault(shell, verbBefore);
        ASSERT_TRUE(QDir().mkpath(userList)); // a mimeapps.list that cannot be read
        EXPECT_FALSE(SetAsDefaultHandler(Png));
        // When the desktop list cannot be written, the default verb written above must be back as
        // it was.
        EXPECT_EQ(classes.ReadDefault(shell), verbBefore);
        EXPECT_FALSE(IsDefaultHandler(classes, CurrentProgramPaths(), Png));
        // Removing the folder makes the list writable again for the second half of the loop.
        ASSERT_TRUE(QDir(userList).removeRecursively());

        // With a desktop that takes it, both say default.
        EXPECT_TRUE(SetAsDefaultHandler(Png));
        EXPECT_TRUE(IsDefaultHandler(classes, CurrentProgramPaths(), Png));
        // Removing the default and the list file leaves both stores clean for the next verb.
        RemoveAsDefaultHandler(Png);
        QFile::remove(userList);
    }
}

} // namespace
