// SPDX-License-Identifier: MIT
#include "imaging/ImageFormats.h"

#include "imaging/AppError.h"

#include <array>

namespace {

// One table row: the extension with its leading period and in lower case, as ExtractExtension
// returns it; the name shown for it; whether a save to it is allowed (SaveKindForPath throws when
// not); and the kind that decodes it.
struct FormatRow {
    const char* extension;
    const char* typeName;
    bool writable;
    GraphicKind kind;
};

// One row per readable extension; extensions of one format share a type name.
constexpr std::array<FormatRow, 15> Formats{{
    {".jpeg", "JPEG Image", true, GraphicKind::Jpeg},
    {".jpg", "JPEG Image", true, GraphicKind::Jpeg},
    {".bmp", "Bitmap", true, GraphicKind::Bitmap},
    {".ico", "Windows Icon", false, GraphicKind::Icon},
    {".png", "PNG Image", true, GraphicKind::Png},
    {".wmf", "Windows Metafile Image", true, GraphicKind::Metafile},
    {".emf", "Enhanced Metafile Image", true, GraphicKind::Metafile},
    {".gif", "GIF Image", true, GraphicKind::Gif},
    {".pcx", "PCX Image", true, GraphicKind::Pcx},
    // Photo formats of today, read through the libraries made for them; never written.
    {".webp", "WebP Image", false, GraphicKind::WebP},
    {".tif", "TIFF Image", false, GraphicKind::Tiff},
    {".tiff", "TIFF Image", false, GraphicKind::Tiff},
    {".heic", "HEIF Image", false, GraphicKind::Heif},
    {".heif", "HEIF Image", false, GraphicKind::Heif},
    {".avif", "AVIF Image", false, GraphicKind::Avif},
}};

// Registration walks the extensions in table order with these descriptions.
constexpr std::array<RegisteredExtension, 9> Registered{{
    {".jpeg", "JPEG Image"},
    {".jpg", "JPEG Image"},
    {".bmp", "Bitmap"},
    {".ico", "Windows Icon"},
    {".png", "PNG Image"},
    {".wmf", "Windows Metafile Image"},
    {".emf", "Enhanced Metafile Image"},
    {".gif", "GIF Image"},
    {".pcx", "PCX Image"},
}};

// FilterMasks and DefaultExts share the save-filter index from 0 to SaveFilterCount - 1, JPEG at
// 0. SaveFilterItemText looks up each default extension in Formats, so each one needs a row there.
constexpr std::array<const char*, SaveFilterCount> FilterMasks{
    "*.jpeg;*.jpg", "*.bmp", "*.png", "*.wmf", "*.emf", "*.gif", "*.pcx"};
constexpr std::array<const char*, SaveFilterCount> DefaultExts{".jpg", ".bmp", ".png", ".wmf",
                                                               ".emf", ".gif", ".pcx"};

// Linear search that returns the first row whose extension matches, as a pointer into the static
// table. "dir/Photo.JPG" gives ".jpg" and finds the JPEG row; a path without an extension gives
// null.
const FormatRow* FindRow(const QString& path) {
    const QString ext = ExtractExtension(path);
    if (ext.isEmpty())
        return nullptr;
    for (const FormatRow& row : Formats)
        if (ext == QLatin1String(row.extension))
            return &row;
    return nullptr;
}

// An index outside 0..SaveFilterCount-1 gives an empty string rather than reading past the array.
QString CheckedEntry(const std::array<const char*, SaveFilterCount>& table, int index) {
    if (index < 0 || index >= SaveFilterCount)
        return QString();
    return QString::fromLatin1(table[static_cast<size_t>(index)]);
}

} // namespace

// lastIndexOf gives -1 when there is no '/', so componentStart is 0 and the whole path is one
// component. For "a.b/c", dot is 1 and componentStart is 4, so the period belongs to a folder and
// the result is empty. A backslash is not a separator. A component starting with a period (".png")
// counts as all extension.
QString ExtractExtension(const QString& path) {
    const qsizetype componentStart = path.lastIndexOf(QLatin1Char('/')) + 1;
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < componentStart)
        return QString();
    QString ext = path.mid(dot);
    // Only ASCII letters are lowered, so the result does not depend on the locale.
    for (QChar& c : ext)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    return ext;
}

bool IsSupportedImage(const QString& path) {
    return FindRow(path) != nullptr;
}

bool IsSaveableImage(const QString& path) {
    const FormatRow* row = FindRow(path);
    return row && row->writable;
}

QString ImageTypeName(const QString& path) {
    const FormatRow* row = FindRow(path);
    return QString::fromLatin1(row ? row->typeName : "Unknown");
}

// Not writable and not an icon leaves exactly the six photo extensions at the end of Formats.
bool IsReadOnlyPhotoFormat(const QString& path) {
    const FormatRow* row = FindRow(path);
    return row && !row->writable && row->kind != GraphicKind::Icon;
}

std::optional<GraphicKind> ReadKindForPath(const QString& path) {
    const FormatRow* row = FindRow(path);
    if (!row)
        return std::nullopt;
    return row->kind;
}

// An unknown extension, or none, falls back to Bitmap without an error. A known but read-only
// extension throws AppError with the SavingNotSupportedMessage text.
GraphicKind SaveKindForPath(const QString& path) {
    const FormatRow* row = FindRow(path);
    if (!row)
        return GraphicKind::Bitmap;
    if (!row->writable)
        throw AppError(SavingNotSupportedMessage(row->kind));
    return row->kind;
}

// The first matching row wins, so Metafile always reads "Windows Metafile Image", even for an
// ".emf" path.
QString TypeNameOfKind(GraphicKind kind) {
    for (const FormatRow& row : Formats)
        if (row.kind == kind)
            return QString::fromLatin1(row.typeName);
    return QStringLiteral("Unknown");
}

// The article follows the type name's first letter: "AVIF Image" gives "an", "WebP Image" gives
// "a". Icon has its own wording. typeName is never empty, because each table name and "Unknown"
// has text, so at(0) is valid.
QString SavingNotSupportedMessage(GraphicKind kind) {
    if (kind == GraphicKind::Icon)
        return QStringLiteral("Saving as an Icon is not supported");
    const QString typeName = TypeNameOfKind(kind);
    const bool vowel = QStringLiteral("AEIOU").contains(typeName.at(0));
    return QStringLiteral("Saving as %1 %2 is not supported")
        .arg(vowel ? QStringLiteral("an") : QStringLiteral("a"), typeName);
}

// Goes through ExtractExtension, so "X.EMF" also counts.
bool IsEnhancedMetafilePath(const QString& path) {
    return ExtractExtension(path) == QLatin1String(".emf");
}

// count must point to writable storage. The returned array is static and lives for the whole
// program.
const RegisteredExtension* RegisteredExtensions(int* count) {
    *count = static_cast<int>(Registered.size());
    return Registered.data();
}

QString SaveFilterMasks(int index) {
    return CheckedEntry(FilterMasks, index);
}

QString SaveDefaultExts(int index) {
    return CheckedEntry(DefaultExts, index);
}

// Index 0 is built by hand because its default extension ".jpg" alone would show only "(*.jpg)",
// while its mask covers both JPEG extensions. Index 1 gives "Bitmap (*.bmp)".
QString SaveFilterItemText(int index) {
    if (index < 0 || index >= SaveFilterCount)
        return QString();
    if (index == 0)
        return ImageTypeName(QStringLiteral(".jpg")) + QStringLiteral(" (*.jpeg,*.jpg)");
    const QString ext = SaveDefaultExts(index);
    return ImageTypeName(ext) + QStringLiteral(" (*") + ext + QStringLiteral(")");
}

// The list order matches the filter index, so a chosen row maps straight back to SaveFilterMasks
// and SaveDefaultExts.
QStringList SaveFilterItemTexts() {
    QStringList items;
    for (int i = 0; i < SaveFilterCount; ++i)
        items << SaveFilterItemText(i);
    return items;
}

QString UnsupportedFormatCaption() {
    return QStringLiteral("Unsupported File Format");
}

QString UnsupportedFormatHeadline(const QString& fileName) {
    return fileName + QStringLiteral(" is not in a supported image format.");
}

QStringList SupportedFormatLines() {
    return {QStringLiteral("The following image formats are supported:"),
            QStringLiteral(" - JPEG (.jpeg, .jpg)"),
            QStringLiteral(" - Bitmap (.bmp)"),
            QStringLiteral(" - Icon (.ico) (Read-only)"),
            QStringLiteral(" - PNG (.png)"),
            QStringLiteral(" - Windows Metafile (.wmf)"),
            QStringLiteral(" - Enhanced Metafile (.emf)"),
            QStringLiteral(" - GIF (.gif)"),
            QStringLiteral(" - PCX (.pcx)"),
            QStringLiteral(" - WebP (.webp) (Read-only)"),
            QStringLiteral(" - TIFF (.tif, .tiff) (Read-only)"),
            QStringLiteral(" - HEIF (.heic, .heif) (Read-only)"),
            QStringLiteral(" - AVIF (.avif) (Read-only)")};
}

// An empty folder does not end with '/', so the result is "/" + name.
QString JoinPath(const QString& folder, const QString& name) {
    if (folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}
