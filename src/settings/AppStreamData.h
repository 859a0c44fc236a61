// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

// The program's AppStream component (share/metainfo/<id>.metainfo.xml), which software centres
// show: summary, description, categories, the MIME types it opens, the content rating and the
// release. The MIME types come from the same table as the desktop entry's.
QByteArray MetainfoXml(const QString& version, const QString& releaseDate);
