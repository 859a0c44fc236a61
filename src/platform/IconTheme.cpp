// SPDX-License-Identifier: MIT
#include "platform/IconTheme.h"

#include "settings/DesktopEntry.h"

QString FallbackIconThemeName() {
    return QStringLiteral("breeze");
}

void UseFallbackIconTheme() {
    QIcon::setFallbackThemeName(FallbackIconThemeName());
    const QString current = QIcon::themeName();
    if (current.isEmpty() || current == QLatin1String("hicolor"))
        QIcon::setThemeName(FallbackIconThemeName());
}

QIcon ThemeIcon(std::initializer_list<const char*> names) {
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
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/png/%1/%2.png").arg(size).arg(ProgramIconName()),
                     QSize(size, size));
    return icon;
}
