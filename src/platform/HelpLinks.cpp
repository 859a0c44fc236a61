// SPDX-License-Identifier: MIT
#include "platform/HelpLinks.h"

#include "dialogs/AboutInfo.h"
#include "imaging/GenUtilUnit.h"
#include "imaging/ImageFormats.h"

#include <QDesktopServices>
#include <QFileInfo>

// The trailing slash makes the address a folder, so UpdatesUrl's relative "updates/" is resolved
// beneath it instead of replacing the last part of the path.
QUrl MakerWebsiteUrl() {
    return QUrl(QStringLiteral("https://") + AboutWebAddress() + QLatin1Char('/'));
}

QUrl UpdatesUrl() {
    return MakerWebsiteUrl().resolved(QUrl(QStringLiteral("updates/")));
}

QString KeyboardGuideFileName() {
    return QStringLiteral("keyboard_guide.html");
}

QString KeyboardGuidePath() {
    // Installed, the guide lives in the program's data folder; in the build folder, beside the
    // program.
    const QString data = InstalledDataFolder();
    // An empty InstalledDataFolder means the program runs from its build folder, and the guide is
    // then looked for in the program's own folder.
    return JoinPath(data.isEmpty() ? QFileInfo(LongExePath()).path() : data,
                    KeyboardGuideFileName());
}

bool VisitWebsite() {
    // openUrl's result is passed on unchanged; it is false when the desktop could not open the
    // address.
    return QDesktopServices::openUrl(MakerWebsiteUrl());
}

bool CheckForUpdates() {
    return QDesktopServices::openUrl(UpdatesUrl());
}

bool OpenKeyboardGuide() {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(KeyboardGuidePath()));
}
