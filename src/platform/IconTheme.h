// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>
#include <QString>

// Pictures on buttons and menu items come from the desktop's icon theme by their freedesktop
// names. The theme the program's package pulls in stands behind it, so a session without a
// desktop (no theme set, or only "hicolor") shows the same pictures.

// "breeze"
QString FallbackIconThemeName();
// Makes the fallback theme answer names the desktop's theme lacks, and become the theme itself
// when the session names none. Call once the application object exists.
void UseFallbackIconTheme();

// The first of `names` that the theme (or its fallback) knows; a null icon when none is known.
QIcon ThemeIcon(std::initializer_list<const char*> names);

// "com.tamblin.OrvoImageBrowser2": the program's own icon, its desktop entry and AppStream id.
QString ProgramIconName();
// The program's own icon from the program's resources, every drawn size.
QIcon ProgramIcon();
