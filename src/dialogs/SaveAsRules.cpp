// SPDX-License-Identifier: MIT
#include "dialogs/SaveAsRules.h"

#include "dialogs/PreviewTexts.h"
#include "folderview/FolderListModel.h"
#include "imaging/ImageFormats.h"

#include <QFileInfo>

namespace {

// Where the extension of the last component starts, or -1 when it has no period.
qsizetype ExtensionStart(const QString& name) {
    // A period counts only when it comes after the last '/'. For example, "dir.v2/name" has its
    // period at 3 and slash at 6, giving -1, while "a/b.png" gives 3. With no slash, lastIndexOf
    // gives -1, so any period qualifies.
    const qsizetype period = name.lastIndexOf(QLatin1Char('.'));
    return period > name.lastIndexOf(QLatin1Char('/')) ? period : -1;
}

} // namespace

std::optional<int> FilterIndexForFile(const QString& path) {
    QString extension = ExtractExtension(path);
    // Icons cannot be written; the nearest writable kind is the bitmap.
    if (extension == QStringLiteral(".ico"))
        extension = QStringLiteral(".bmp");
    // The read-only photo kinds are saved as JPEG.
    if (IsReadOnlyPhotoFormat(path))
        extension = QStringLiteral(".jpg");
    // The first item with a matching default extension wins, so the order of the filter items
    // decides ties.
    for (int index = 0; index < SaveFilterCount; ++index) {
        if (SaveDefaultExts(index) == extension)
            return index;
    }
    return std::nullopt;
}

QString InitialSaveName(const QString& fileName) {
    return IsReadOnlyPhotoFormat(fileName) ? ReplaceExtension(fileName, QStringLiteral(".jpg"))
                                           : fileName;
}

QString ReplaceExtension(const QString& name, const QString& extension) {
    const qsizetype start = ExtensionStart(name);
    // Only the last period is replaced. "photo.tiff" with ".jpg" gives "photo.jpg", "photo" gives
    // "photo.jpg", and "a.tar.gz" gives "a.tar.jpg".
    return (start < 0 ? name : name.left(start)) + extension;
}

bool HasPeriod(const QString& name) {
    return ExtensionStart(name) >= 0;
}

QString NameForFilter(const QString& name, int filterIndex) {
    // An empty box stays empty, so changing the filter never leaves a bare extension in it.
    return name.isEmpty() ? name : ReplaceExtension(name, SaveDefaultExts(filterIndex));
}

QString NameOnConfirm(const QString& name, int filterIndex) {
    // A name that already has a period is kept even if its extension differs from the filter's.
    // "pic" under an item whose default extension is ".png" becomes "pic.png".
    return name.isEmpty() || HasPeriod(name) ? name : name + SaveDefaultExts(filterIndex);
}

SaveNameDecision CheckSaveName(const QString& folder, const QString& typedName, int filterIndex) {
    SaveNameDecision decision;
    if (typedName.isEmpty())
        return decision;
    decision.name = NameOnConfirm(typedName, filterIndex);
    decision.path = JoinPath(folder, decision.name);
    // The extension is checked before the file system is read, so an unwritable name is refused
    // without touching the disk. isFile is tested before exists, which puts existing folders under
    // NotAFile.
    if (!IsSaveableImage(decision.path))
        decision.check = SaveNameCheck::Unsupported;
    else if (const QFileInfo target(decision.path); target.isFile())
        decision.check = SaveNameCheck::Exists;
    else if (target.exists())
        decision.check = SaveNameCheck::NotAFile; // a folder cannot be replaced by the picture
    else
        decision.check = SaveNameCheck::Free;
    return decision;
}

QString UnsupportedSaveFormatMessage(const QString& path) {
    return path + QStringLiteral(" is not a supported save format!");
}

QString ReplaceFileQuestion(const QString& path) {
    // A line feed, then a carriage return: the message's own line break.
    return path + QStringLiteral(" already exists!\n\rDo you you want to replace it?");
}

QString NotAFileMessage(const QString& path) {
    // The wording is chosen by looking at the path again when the message is built.
    return path + (QFileInfo(path).isDir() ? QStringLiteral(" is a folder.")
                                           : QStringLiteral(" is not a file."));
}

// Walks up one level at a time until it reaches a directory. It gives nothing when the parent
// equals the candidate (a root that is missing) or is "." (a relative path with no components
// left). For example, "/home/u/gone/deeper" is tried as "/home/u/gone" and then "/home/u".
std::optional<QString> NearestExistingFolder(const QString& folder) {
    QString candidate = folder;
    while (!candidate.isEmpty() && !QFileInfo(candidate).isDir()) {
        const QString parent = QFileInfo(candidate).path();
        if (parent == candidate || parent == QLatin1String("."))
            return std::nullopt;
        candidate = parent;
    }
    if (candidate.isEmpty())
        return std::nullopt;
    return candidate;
}

bool IsPreviewableSaveFile(const QString& path) {
    // The extension test comes first, so unsupported names are rejected without reading the file
    // system.
    return IsSaveableImage(path) && QFileInfo(path).isFile();
}

SavePreviewLabels EmptySavePreviewLabels() {
    return {QStringLiteral("Dimensions:"), QStringLiteral("Size:"),
            QStringLiteral("Modified Date:")};
}

SavePreviewLabels SavePreviewLabelsFor(const QString& path, const QString& dimensionText,
                                       qint64 size, const QDateTime& modified) {
    // The size uses the default locale, and the date uses the same formatting as the folder list.
    return {DimensionsText(path, dimensionText),
            QStringLiteral("Size: ") + KilobyteText(size, QLocale()),
            QStringLiteral("Modified Date: ") + FolderListModel::ModifiedText(modified)};
}
