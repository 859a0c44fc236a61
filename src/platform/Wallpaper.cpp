// SPDX-License-Identifier: MIT
#include "platform/Wallpaper.h"

#include "imaging/AppError.h"
#include "imaging/ColourProfile.h"
#include "imaging/GenUtilUnit.h"
#include "imaging/PictureUtilUnit.h"
#include "settings/RegistryUnit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QSet>

// One factor for both sides keeps the proportions; a side that already fits counts as 1 and the
// smaller factor wins. For 4000×3000 on a 1920×1080 desktop, scaleW is 0.48 and scaleH 0.36,
// giving 1440×1080.
QSize WallpaperSize(QSize picture, QSize desktop) {
    // A picture with no size is returned unchanged instead of being divided by.
    if (picture.width() <= 0 || picture.height() <= 0)
        return picture;
    const double scaleH =
        desktop.height() < picture.height() ? double(desktop.height()) / picture.height() : 1.0;
    const double scaleW =
        desktop.width() < picture.width() ? double(desktop.width()) / picture.width() : 1.0;
    const double scale = scaleW < scaleH ? scaleW : scaleH;
    // Never enlarges: a picture that fits the desktop keeps its size.
    if (scale >= 1.0)
        return picture;
    return {RoundHalfEven(picture.width() * scale), RoundHalfEven(picture.height() * scale)};
}

QString WallpaperPath(const QString& folder, const QString& imageName) {
    // Only the file name is kept and its last extension is replaced: "/photos/a.b.jpg" becomes
    // "<folder>/a.b.bmp", and a name without a dot just gains ".bmp".
    const QString name = QFileInfo(imageName).fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return JoinPath(folder, (dot < 0 ? name : name.left(dot)) + QStringLiteral(".bmp"));
}

QStringList WallpaperBitmapsIn(const QString& folder) {
    QStringList paths;
    // The filter is case sensitive, so only lower-case ".bmp" files count, which are the names
    // this code writes; hidden files are included and the list is sorted by name.
    const QFileInfoList files = QDir(folder).entryInfoList(
        {QStringLiteral("*.bmp")}, QDir::Files | QDir::Hidden | QDir::CaseSensitive, QDir::Name);
    for (const QFileInfo& file : files)
        paths << file.filePath();
    return paths;
}

QString NextWallpaperPath(const QString& folder, const QString& imageName) {
    QSet<QString> taken;
    for (const QString& path : WallpaperBitmapsIn(folder))
        taken.insert(QFileInfo(path).fileName());
    const QString name = QFileInfo(WallpaperPath(folder, imageName)).fileName();
    // chopped(4) works because WallpaperPath always ends the name in ".bmp".
    const QString stem = name.chopped(4); // without ".bmp"
    QString candidate = name;
    // Numbering starts at 2: with "a.bmp" and "a (2).bmp" taken, the result is "a (3).bmp".
    for (int n = 2; taken.contains(candidate); ++n)
        candidate = stem + QStringLiteral(" (") + QString::number(n) + QStringLiteral(").bmp");
    return JoinPath(folder, candidate);
}

QString WriteWallpaperBitmap(const TGraphic& graphic, const QString& imageName, QSize desktop,
                             const QString& folder) {
    // The name is chosen before the folder exists; when there is no folder yet, no file is listed
    // and the plain name is used.
    const QString path = NextWallpaperPath(folder, imageName);
    // mkpath also succeeds for a folder that already exists; otherwise an AppError stops the
    // write.
    if (!QDir().mkpath(folder))
        throw AppError(QStringLiteral("Cannot create %1").arg(folder));
    const QSize picture(graphic.Width(), graphic.Height());
    const QSize size = WallpaperSize(picture, desktop);
    // A photograph with a colour profile goes through the stretch, which shows it in sRGB.
    if (size == picture && !HasColourProfile(graphic)) {
        SavePictureAs(graphic, path);
    } else {
        TBitmap bitmap;
        StretchIntoBitmap(graphic, size.width(), size.height(), bitmap);
        SavePictureAs(bitmap, path);
    }
    return path;
}

WallpaperSession WallpaperSession::Current() {
    WallpaperSession session;
    session.folder = ProgramDataFolder();
    session.currentDesktop = qEnvironmentVariable("XDG_CURRENT_DESKTOP");
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        session.desktopSize = screen->virtualSize();
    session.run = SystemCommandRunner();
    return session;
}

void SetDesktopWallpaper(const TGraphic& graphic, const QString& imageName,
                         const WallpaperSession& session) {
    // An unrecognised desktop is refused before anything is written.
    const DesktopKind desktop = DesktopKindFor(session.currentDesktop);
    if (desktop == DesktopKind::Unknown)
        throw AppError(UnsupportedDesktopMessage(session.currentDesktop));
    // The older bitmaps are listed before the new one is written, so it is not among them; they
    // are only removed after the wallpaper is applied, so a throw while writing or applying leaves
    // them in place.
    const QStringList older = WallpaperBitmapsIn(session.folder);
    const QString path =
        WriteWallpaperBitmap(graphic, imageName, session.desktopSize, session.folder);
    ApplyDesktopWallpaper(path, desktop, session.currentDesktop, session.run);
    // The desktop shows the new bitmap; the ones before it would only fill the folder.
    for (const QString& old : older)
        QFile::remove(old);
}
