// SPDX-License-Identifier: MIT
#include "imaging/ImageFormats.h"
#include "imaging/AppError.h"

#include <gtest/gtest.h>

namespace {

// One row of the table below: a path, what IsSupportedImage and IsSaveableImage should return for
// it, and the type name ImageTypeName should give.
struct FormatCase {
    const char* path;
    bool supported;
    bool saveable;
    const char* typeName;
};

// The rows mix letter cases and full folder paths to show that only the final suffix of the last
// path component counts, compared without regard to A to Z case. A dot inside a folder name, a
// second suffix after ".jpg", a trailing dot or a trailing space all give "Unknown". Icon is
// readable but not saveable.
const FormatCase FormatCases[] = {
    {"IMG_0001.JPG", true, true, "JPEG Image"},
    {"a.Jpeg", true, true, "JPEG Image"},
    {"/home/u/Pics/x.jpg", true, true, "JPEG Image"},
    {"icon.ICO", true, false, "Windows Icon"},
    {"b.bmp", true, true, "Bitmap"},
    {"c.PNG", true, true, "PNG Image"},
    {"d.wmf", true, true, "Windows Metafile Image"},
    {"e.emf", true, true, "Enhanced Metafile Image"},
    {"f.gif", true, true, "GIF Image"},
    {"g.pcx", true, true, "PCX Image"},
    {"readme", false, false, "Unknown"},
    {"picture.", false, false, "Unknown"},
    {"photo.jpg.txt", false, false, "Unknown"},
    {"/home/u/holiday.jpg/notes", false, false, "Unknown"},
    {"photo.tga", false, false, "Unknown"},
    // the read-only photo kinds
    {"photo.webp", true, false, "WebP Image"},
    {"scan.TIF", true, false, "TIFF Image"},
    {"scan.tiff", true, false, "TIFF Image"},
    {"IMG_0002.HEIC", true, false, "HEIF Image"},
    {"x.heif", true, false, "HEIF Image"},
    {"y.avif", true, false, "AVIF Image"},
    {"", false, false, "Unknown"},
    {".jpg", true, true, "JPEG Image"}, // a hidden file named only by its extension
    {"x.jpeg ", false, false, "Unknown"},
    // Only the letters A to Z are folded: a dotless capital I is no "i".
    {"photo.J\xC4\xB0PG", false, false, "Unknown"},
};

// All rows run in one test. SCOPED_TRACE adds the row's path to any failure message, so a failing
// row can be picked out of the loop.
TEST(ImageFormats, TestsAndTypeNamesFollowTheExtension) {
    for (const FormatCase& c : FormatCases) {
        const QString path = QString::fromUtf8(c.path);
        SCOPED_TRACE(c.path);
        EXPECT_EQ(IsSupportedImage(path), c.supported);
        EXPECT_EQ(IsSaveableImage(path), c.saveable);
        EXPECT_EQ(ImageTypeName(path), QString::fromLatin1(c.typeName));
    }
}

// ExtractExtension returns the lower-cased suffix with its dot, taken after the last dot of the
// last component. "/a.b/c" gives nothing because its only dot is in a folder. A bare trailing dot
// gives "." rather than an empty string.
TEST(ImageFormats, ExtensionIsTakenFromTheLastComponentOnly) {
    EXPECT_EQ(ExtractExtension(QStringLiteral("/a.b/c")), QString());
    EXPECT_EQ(ExtractExtension(QStringLiteral("/a/Beach.JPG")), QStringLiteral(".jpg"));
    EXPECT_EQ(ExtractExtension(QStringLiteral("archive.tar.GZ")), QStringLiteral(".gz"));
    EXPECT_EQ(ExtractExtension(QStringLiteral("name.")), QStringLiteral("."));
}

// Jpeg, Bitmap, Png, Gif and Pcx follow their own extensions. Both .wmf and .emf give Metafile,
// and an unknown extension or none falls back to Bitmap. IsEnhancedMetafilePath is what tells the
// two metafile extensions apart.
TEST(ImageFormats, SaveKindFollowsTheExtensionInOrder) {
    const struct {
        const char* path;
        GraphicKind kind;
    } cases[] = {
        {"out.JPEG", GraphicKind::Jpeg},    {"out.jpg", GraphicKind::Jpeg},
        {"out.bmp", GraphicKind::Bitmap},   {"out.wmf", GraphicKind::Metafile},
        {"out.EMF", GraphicKind::Metafile}, {"out.png", GraphicKind::Png},
        {"out.gif", GraphicKind::Gif},      {"out.pcx", GraphicKind::Pcx},
        {"out.tga", GraphicKind::Bitmap},   {"noextension", GraphicKind::Bitmap},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(SaveKindForPath(QString::fromLatin1(c.path)), c.kind);
    }
    EXPECT_TRUE(IsEnhancedMetafilePath(QStringLiteral("x.EMF")));
    EXPECT_FALSE(IsEnhancedMetafilePath(QStringLiteral("x.wmf")));
}

// SaveKindForPath throws AppError for .ico, unlike the Bitmap fallback for unknown extensions.
// ADD_FAILURE is reached only when no exception was thrown.
TEST(ImageFormats, SavingAsIconIsRefusedInAnyLetterCase) {
    for (const char* path : {"out.ico", "OUT.ICO", "/tmp/a.Ico"}) {
        try {
            SaveKindForPath(QString::fromLatin1(path));
            ADD_FAILURE() << path << " was accepted";
        } catch (const AppError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Saving as an Icon is not supported"));
        }
    }
}

// ReadKindForPath returns an optional: it is empty for an extension it does not know, and it holds
// Icon for .ico even though saving .ico is refused.
TEST(ImageFormats, ReadKindIsMissingForUnknownExtensions) {
    EXPECT_FALSE(ReadKindForPath(QStringLiteral("a.tga")).has_value());
    EXPECT_EQ(ReadKindForPath(QStringLiteral("a.ICO")), GraphicKind::Icon);
    EXPECT_EQ(ReadKindForPath(QStringLiteral("a.emf")), GraphicKind::Metafile);
}

// There are seven save filters, indexed 0 to 6. The display text separates the masks with commas,
// while SaveFilterMasks joins them with semicolons. Indices out of range, such as 7 or -1, give
// empty strings.
TEST(ImageFormats, SaveFilterTables) {
    const QStringList expected = {
        QStringLiteral("JPEG Image (*.jpeg,*.jpg)"),
        QStringLiteral("Bitmap (*.bmp)"),
        QStringLiteral("PNG Image (*.png)"),
        QStringLiteral("Windows Metafile Image (*.wmf)"),
        QStringLiteral("Enhanced Metafile Image (*.emf)"),
        QStringLiteral("GIF Image (*.gif)"),
        QStringLiteral("PCX Image (*.pcx)"),
    };
    EXPECT_EQ(SaveFilterItemTexts(), expected);
    EXPECT_EQ(SaveFilterMasks(0), QStringLiteral("*.jpeg;*.jpg"));
    EXPECT_EQ(SaveDefaultExts(0), QStringLiteral(".jpg"));
    EXPECT_EQ(SaveFilterMasks(6), QStringLiteral("*.pcx"));
    EXPECT_EQ(SaveFilterMasks(7), QString());
    EXPECT_EQ(SaveDefaultExts(-1), QString());
    // Every default extension is saveable and matches its own mask.
    for (int i = 0; i < SaveFilterCount; ++i) {
        EXPECT_TRUE(IsSaveableImage(SaveDefaultExts(i)));
        EXPECT_TRUE(SaveFilterMasks(i).contains(QLatin1Char('*') + SaveDefaultExts(i)));
    }
}

// The list has 13 lines: the heading at index 0, eight classic formats at 1 to 8 (Icon at 3, PCX
// last at 8) and four read-only photo kinds at 9 to 12.
TEST(ImageFormats, UnsupportedFormatMessage) {
    EXPECT_EQ(UnsupportedFormatHeadline(QStringLiteral("notes.txt")),
              QStringLiteral("notes.txt is not in a supported image format."));
    const QStringList lines = SupportedFormatLines();
    ASSERT_EQ(lines.size(), 13);
    EXPECT_EQ(lines.first(), QStringLiteral("The following image formats are supported:"));
    EXPECT_EQ(lines.at(3), QStringLiteral(" - Icon (.ico) (Read-only)"));
    EXPECT_EQ(lines.at(8), QStringLiteral(" - PCX (.pcx)"));
    // The photo kinds follow the classic ones, read-only.
    EXPECT_EQ(lines.at(9), QStringLiteral(" - WebP (.webp) (Read-only)"));
    EXPECT_EQ(lines.last(), QStringLiteral(" - AVIF (.avif) (Read-only)"));
}

// RegisteredExtensions reports its row count through the pointer argument. Each row's bare
// extension, passed as a path, must be supported and must give the same type name as the row's
// description, so the two tables cannot drift apart.
TEST(ImageFormats, RegisteredExtensionsAreTheNineReadableOnes) {
    int count = 0;
    const RegisteredExtension* rows = RegisteredExtensions(&count);
    ASSERT_EQ(count, 9);
    EXPECT_STREQ(rows[0].extension, ".jpeg");
    EXPECT_STREQ(rows[3].description, "Windows Icon");
    for (int i = 0; i < count; ++i) {
        const QString ext = QString::fromLatin1(rows[i].extension);
        EXPECT_TRUE(IsSupportedImage(ext));
        EXPECT_EQ(ImageTypeName(ext), QString::fromLatin1(rows[i].description));
    }
}

// JoinPath adds "/" only when the folder does not already end with one. An empty folder therefore
// yields a leading slash, and a name that starts with a slash ends up with two.
TEST(JoinPath, PutsExactlyOneSeparatorBetweenFolderAndName) {
    const struct {
        const char* folder;
        const char* name;
        const char* joined;
    } cases[] = {
        {"/", "a.jpg", "/a.jpg"},
        {"/home/u/Pics", "a.jpg", "/home/u/Pics/a.jpg"},
        {"/home/u/Pics/", "a.jpg", "/home/u/Pics/a.jpg"},
        {"", "a.jpg", "/a.jpg"},
        {"/x", "/a.jpg", "/x//a.jpg"}, // the name is not inspected
    };
    for (const auto& c : cases)
        EXPECT_EQ(JoinPath(QString::fromLatin1(c.folder), QString::fromLatin1(c.name)),
                  QString::fromLatin1(c.joined));
}

} // namespace
