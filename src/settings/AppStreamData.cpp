// SPDX-License-Identifier: MIT
#include "settings/AppStreamData.h"

#include "dialogs/AboutInfo.h"
#include "settings/DesktopEntry.h"

#include <QStringList>

QByteArray MetainfoXml(const QString& version, const QString& releaseDate) {
    QStringList types;
    // One indented mediatype line per type, in ProgramMimeTypes' order, which has no duplicates.
    for (const QString& type : ProgramMimeTypes())
        types << QStringLiteral("    <mediatype>") + type + QStringLiteral("</mediatype>");
    // Placeholders: %1 is the app id (used for both id and launchable), %2 the web host, %3 the
    // mediatype lines, %4 the version and %5 the release date.
    const QString text = QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- SPDX-License-Identifier: CC0-1.0 -->
<component type="desktop-application">
  <id>%1</id>
  <metadata_license>CC0-1.0</metadata_license>
  <project_license>MIT</project_license>
  <name>Orvo Image Browser 2</name>
  <summary>Browse folders of images as a filmstrip and view, convert and e-mail them</summary>
  <description>
    <p>
      Orvo Image Browser 2 opens a folder of images as a tab with a strip of thumbnails, filled
      in the background, and shows the selected image in a large viewer with zoom, auto-fit,
      full screen and a timed slide show. Several folders can be open at once.
    </p>
    <ul>
      <li>Rotate, flip and resize images and save them, also converting between formats</li>
      <li>Rename, delete, copy and move image files between folders</li>
      <li>E-mail shrunken copies sized for the recipient's connection</li>
      <li>Set an image as the desktop wallpaper, copy it to the clipboard or print it</li>
    </ul>
    <p>
      It reads JPEG, BMP, ICO, PNG, WMF, EMF, GIF (animated GIFs are played) and PCX files and
      writes all of them but ICO.
    </p>
  </description>
  <launchable type="desktop-id">%1.desktop</launchable>
  <developer_name>Tamblin</developer_name>
  <url type="homepage">https://%2/</url>
  <categories>
    <category>Graphics</category>
    <category>Viewer</category>
  </categories>
  <provides>
    <binary>Pixdeck2</binary>
%3
  </provides>
  <content_rating type="oars-1.1"/>
  <releases>
    <release version="%4" date="%5"/>
  </releases>
</component>
)");
    // The multi-argument arg fills %1 to %5 in a single pass, so a "%" followed by a digit inside
    // an inserted value is not taken for a later placeholder as it would be with chained arg
    // calls; the UTF-8 bytes match the encoding the XML declaration names.
    return text
        .arg(ProgramAppId(), AboutWebAddress(), types.join(QLatin1Char('\n')), version, releaseDate)
        .toUtf8();
}
