// SPDX-License-Identifier: MIT
#include "platform/IconTheme.h"

#include "settings/DesktopEntry.h"

#include <QStandardPaths>

QString FallbackIconThemeName() {
    return QStringLiteral("breeze");
}

void UseFallbackIconTheme() {
    // Some platform plugins (offscreen, for one) name no folders to look for themes in: the
    // desktop's data folders are where themes are installed.
    QStringList searchPaths = QIcon::themeSearchPaths();
    // Each desktop data folder's "icons" subfolder is added after the paths already listed, and
    // only when it is not among them, so the platform's own order comes first.
    for (const QString& data :
         QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        if (const QString icons = data + QStringLiteral("/icons"); !searchPaths.contains(icons))
            searchPaths << icons;
    QIcon::setThemeSearchPaths(searchPaths);
    QIcon::setFallbackThemeName(FallbackIconThemeName());
    const QString current = QIcon::themeName();
    // Only an unset theme or the bare "hicolor" base theme is replaced; a theme the desktop chose
    // stays, and the fallback only answers the names it lacks.
    if (current.isEmpty() || current == QLatin1String("hicolor"))
        QIcon::setThemeName(FallbackIconThemeName());
}

QIcon ThemeIcon(std::initializer_list<const char*> names) {
    // Names are tried in the given order, so callers list the preferred name first and older
    // aliases after it.
    for (const char* name : names) {
        const QString themed = QString::fromLatin1(name);
        if (QIcon::hasThemeIcon(themed))
            return QIcon::fromTheme(themed);
    }
    return {};
}

QString ProgramIconName() {
    return ProgramAppId();
}

QIcon ProgramIcon() {
    QIcon icon;
    // Each drawn size is its own file, so QIcon picks the nearest size instead of scaling one
    // picture; size 32 reads ":/icons/png/32/<id>.png".
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/png/%1/%2.png").arg(size).arg(ProgramIconName()),
                     QSize(size, size));
    return icon;
}
