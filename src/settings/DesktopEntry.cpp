// SPDX-License-Identifier: MIT
#include "settings/DesktopEntry.h"

#include "imaging/Graphic.h"
#include "imaging/ImageFormats.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// One row per file extension; several rows may share a MIME type, as ".jpg" and ".jpeg" do.
struct ExtensionTypes {
    const char* extension;
    const char* mimeType;  // the shared MIME database's name
    const char* olderName; // an alias older databases and programs use; null when none
};

// This order becomes the order of the desktop entry's MimeType list and of the metainfo's
// mediatype lines.
constexpr ExtensionTypes TypeRows[] = {
    {".jpeg", "image/jpeg", nullptr},
    {".jpg", "image/jpeg", nullptr},
    {".bmp", "image/bmp", "image/x-bmp"},
    {".ico", "image/vnd.microsoft.icon", "image/x-icon"},
    {".png", "image/png", nullptr},
    {".wmf", "image/wmf", "image/x-wmf"},
    {".emf", "image/emf", "image/x-emf"},
    {".gif", "image/gif", nullptr},
    {".pcx", "image/vnd.zbrush.pcx", "image/x-pcx"},
    // the read-only photo kinds
    {".webp", "image/webp", nullptr},
    {".tif", "image/tiff", nullptr},
    {".tiff", "image/tiff", nullptr},
    {".heic", "image/heic", nullptr},
    {".heif", "image/heif", nullptr},
    {".avif", "image/avif", nullptr},
};

// Characters that make an Exec argument need quotes.
const QString ExecReserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");

// The general escapes of a desktop entry value.
QString EscapeValue(const QString& text) {
    // Each character is looked at once, so every backslash is doubled exactly once and the escapes
    // added here are not escaped again; all other characters pass through unchanged.
    QString out;
    for (const QChar c : text) {
        if (c == QLatin1Char('\\'))
            out += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c == QLatin1Char('\t'))
            out += QStringLiteral("\\t");
        else if (c == QLatin1Char('\r'))
            out += QStringLiteral("\\r");
        else
            out += c;
    }
    return out;
}

// The program is quoted for the Exec key, then "/nosplash" and the "%f" field code follow, which
// stands for a single file; "/opt/My App/p" gives "\"/opt/My App/p\" /nosplash %f".
QString ExecLine(const QString& programPath) {
    return QuoteExecArgument(programPath) + QStringLiteral(" /nosplash %f");
}

// The name the user's entry had before it took the program's id.
QString EarlierDesktopEntryPath() {
    // Only RemoveDesktopEntry uses this path, deleting that entry when it starts the program.
    return JoinPath(QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation),
                    QStringLiteral("orvo-image-browser-2.desktop"));
}

QByteArray EntryText(const QString& exec, const QString& tryExec) {
    // The MimeType list ends in ";", and the Icon name is the app id, which matches the SVG that
    // InstallDesktopEntry places in the hicolor theme.
    const QStringList lines{
        QStringLiteral("[Desktop Entry]"),
        QStringLiteral("Type=Application"),
        QStringLiteral("Version=1.0"),
        QStringLiteral("Name=Orvo Image Browser 2"),
        QStringLiteral("GenericName=Image Browser"),
        QStringLiteral("Comment=Browse, view and convert images"),
        QStringLiteral("Exec=") + exec,
        QStringLiteral("TryExec=") + tryExec,
        QStringLiteral("Icon=") + ProgramAppId(),
        QStringLiteral("Terminal=false"),
        QStringLiteral("Categories=Graphics;Viewer;"),
        QStringLiteral("Keywords=image;photo;picture;viewer;browser;slideshow;"),
        QStringLiteral("MimeType=") + ProgramMimeTypes().join(QLatin1Char(';')) + QLatin1Char(';'),
    };
    return (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
}

// The program's icon as drawn, from the program's resources.
QByteArray ProgramIconSvg() {
    QFile file(QStringLiteral(":/icons/") + ProgramAppId() + QStringLiteral(".svg"));
    // Empty when the resource cannot be opened; InstallDesktopEntry then writes no icon.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

QStringList MimeTypesForExtension(const QString& extension) {
    for (const ExtensionTypes& row : TypeRows) {
        // Compared without regard to case and including the dot: ".JPG" matches the ".jpg" row.
        if (extension.compare(QLatin1String(row.extension), Qt::CaseInsensitive) != 0)
            continue;
        QStringList types{QString::fromLatin1(row.mimeType)};
        // The alias comes after the main name: ".bmp" gives "image/bmp", then "image/x-bmp".
        if (row.olderName)
            types << QString::fromLatin1(row.olderName);
        return types;
    }
    return {};
}

QStringList ProgramMimeTypes() {
    QStringList types;
    // Duplicates are dropped and the first place kept: ".jpeg" and ".jpg" both give image/jpeg,
    // which is listed once.
    for (const ExtensionTypes& row : TypeRows)
        for (const QString& type : MimeTypesForExtension(QLatin1String(row.extension)))
            if (!types.contains(type))
                types << type;
    return types;
}

QString ProgramAppId() {
    return QStringLiteral("com.tamblin.OrvoImageBrowser2");
}

QString DesktopEntryId() {
    return ProgramAppId() + QStringLiteral(".desktop");
}

QString UserIconPath() {
    // The user's hicolor scalable apps folder, where the desktop looks up the entry's Icon name.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/icons/hicolor/scalable/apps/") + ProgramAppId() +
           QStringLiteral(".svg");
}

QString DesktopEntryPath() {
    return JoinPath(QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation),
                    DesktopEntryId());
}

QString QuoteExecArgument(const QString& argument) {
    QString quoted;
    // An empty argument is quoted, so it stays an argument of its own.
    bool needsQuotes = argument.isEmpty();
    for (const QChar c : argument) {
        if (ExecReserved.contains(c))
            needsQuotes = true;
        // These four characters are still special inside double quotes, so each gets a backslash.
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
            c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        // A literal percent sign would otherwise start a field code.
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
        quoted += c;
    }
    // Inside quotes the backslash escapes above are part of the argument; outside there are
    // none, since an argument with any of those characters is quoted.
    return needsQuotes ? QLatin1Char('"') + quoted + QLatin1Char('"') : quoted;
}

QByteArray DesktopEntryText(const QString& programPath) {
    // The Exec value is first quoted by the Exec rules and then escaped as a general value, so a
    // backslash added by the quoting is doubled in the file; TryExec is a plain path and only gets
    // the general escaping.
    return EntryText(EscapeValue(ExecLine(programPath)), EscapeValue(programPath));
}

QByteArray InstalledDesktopEntryText() {
    // The installed package names the program without a path, so it is looked up on PATH, and "%F"
    // hands over every selected file at once.
    return EntryText(QStringLiteral("Pixdeck2 %F"), QStringLiteral("Pixdeck2"));
}

bool DesktopEntryStartsProgram(const QString& path, const QString& programPath) {
    QFile file(path);
    // A missing file or an empty program path counts as an entry that does not start the program.
    if (programPath.isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    // Built exactly as DesktopEntryText builds it, so only an entry written for this very path
    // matches; each line is compared with its surrounding whitespace trimmed.
    const QByteArray execLine = "Exec=" + EscapeValue(ExecLine(programPath)).toUtf8();
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.trimmed() == execLine)
            return true;
    return false;
}

void InstallDesktopEntry(const QString& programPath) {
    if (programPath.isEmpty())
        return;
    const QString path = DesktopEntryPath();
    QDir().mkpath(QFileInfo(path).path());
    const QByteArray text = DesktopEntryText(programPath);
    QFile existing(path);
    // Written only when the file is missing or its text differs, so an unchanged entry is left
    // untouched.
    if (!existing.open(QIODevice::ReadOnly) || existing.readAll() != text)
        WriteFileAtomically(path, text);
    const QByteArray icon = ProgramIconSvg();
    QFile existingIcon(UserIconPath());
    // Returns when the resource holds no icon or the same bytes are already installed.
    if (icon.isEmpty() ||
        (existingIcon.open(QIODevice::ReadOnly) && existingIcon.readAll() == icon))
        return;
    QDir().mkpath(QFileInfo(UserIconPath()).path());
    WriteFileAtomically(UserIconPath(), icon);
}

void FixDesktopEntry(const QString& longPath, const QString& startPath) {
    // Nothing to do when the two paths agree or either one is empty.
    if (longPath == startPath || longPath.isEmpty() || startPath.isEmpty())
        return;
    // Only an entry that starts the program from startPath is rewritten for longPath; an entry
    // made for another copy of the program stays.
    if (DesktopEntryStartsProgram(DesktopEntryPath(), startPath))
        WriteFileAtomically(DesktopEntryPath(), DesktopEntryText(longPath));
}

void RemoveDesktopEntry(const QString& programPath) {
    // The entry under the earlier name is checked and removed on its own, whatever happens to the
    // current entry.
    if (DesktopEntryStartsProgram(EarlierDesktopEntryPath(), programPath))
        QFile::remove(EarlierDesktopEntryPath());
    // Only an entry whose Exec line starts the program at programPath is removed, so another
    // copy's entry and icon stay.
    if (!DesktopEntryStartsProgram(DesktopEntryPath(), programPath))
        return;
    QFile::remove(DesktopEntryPath());
    // The icon only when it is the one this program wrote.
    QFile icon(UserIconPath());
    // Compared byte for byte with the resource, so an icon the user changed or replaced is kept.
    if (icon.open(QIODevice::ReadOnly) && icon.readAll() == ProgramIconSvg()) {
        icon.close();
        QFile::remove(UserIconPath());
    }
}
