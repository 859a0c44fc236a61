// SPDX-License-Identifier: MIT
// Writes the desktop entry and the AppStream file that the install puts into share/, from the
// program's own MIME table:
//   make_desktop_files <entry.desktop> <metainfo.xml> <version> <release date>
#include "settings/AppStreamData.h"
#include "settings/DesktopEntry.h"

#include <QFile>
#include <QString>

#include <cstdio>

namespace {

bool WriteFile(const char* path, const QByteArray& text) {
    QFile file(QString::fromLocal8Bit(path));
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(text) == text.size() && file.flush();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: make_desktop_files <entry.desktop> <metainfo.xml> "
                             "<version> <release date>\n");
        return 2;
    }
    if (!WriteFile(argv[1], InstalledDesktopEntryText()) ||
        !WriteFile(argv[2],
                   MetainfoXml(QString::fromLatin1(argv[3]), QString::fromLatin1(argv[4])))) {
        std::fprintf(stderr, "make_desktop_files: cannot write the files\n");
        return 1;
    }
    return 0;
}
