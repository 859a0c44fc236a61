// SPDX-License-Identifier: MIT
#include "imaging/GenUtilUnit.h"

#include "imaging/AppError.h"
#include "imaging/ImageFormats.h"
#include "platform/PrivateFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>
#include <cmath>

namespace {

// Empty means not yet found. A failed lookup therefore stays empty and is tried again on the next
// call.
QString CachedLongExePath;
QString CachedTemp;
// 0 or less means the screen's own resolution is used.
int ResolutionOverride = 0;

QString ArgumentZero() {
    const QStringList args = QCoreApplication::arguments();
    return args.isEmpty() ? QString() : args.first();
}

} // namespace

int RoundHalfEven(double value) {
    // std::nearbyint rounds in the current rounding mode, which by default is to nearest with
    // halves to even.
    return static_cast<int>(std::nearbyint(value));
}

QString LongExePath() {
    if (!CachedLongExePath.isEmpty())
        return CachedLongExePath;
    // On Linux /proc/self/exe links to the running executable, and canonicalFilePath resolves it.
    // It gives empty text where that link does not exist.
    QString path = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    if (path.isEmpty())
        path = QFileInfo(StartExePath()).canonicalFilePath();
    CachedLongExePath = path;
    return path;
}

QString StartExePath() {
    const QString arg0 = ArgumentZero();
    if (arg0.isEmpty())
        return QString();
    if (!arg0.contains(QLatin1Char('/'))) {
        // Started through PATH: the path is where the shell found it.
        const QString found = QStandardPaths::findExecutable(arg0);
        if (!found.isEmpty())
            return QDir::cleanPath(QFileInfo(found).absoluteFilePath());
    }
    // An argument with a slash, or a name not found on PATH, is resolved against the current
    // folder at the time of the call: "./bin/x" in /work gives "/work/bin/x".
    return QDir::cleanPath(QDir::current().absoluteFilePath(arg0));
}

QString InstalledDataFolder() {
    const QString exe = LongExePath();
    if (exe.isEmpty())
        return QString();
    // The relative path fixed at build time is joined to the executable's folder. cleanPath folds
    // away any "..", and the result is kept only if it is a folder.
    const QString folder = QDir::cleanPath(QFileInfo(exe).absolutePath() + QLatin1Char('/') +
                                           QStringLiteral(ORVO_DATA_FROM_BIN));
    return QFileInfo(folder).isDir() ? folder : QString();
}

QList<TempFolderCandidate> TempFolderCandidates() {
    QList<TempFolderCandidate> candidates;
    const QString exe = LongExePath();
    // The candidate beside the executable is offered only when no installed data folder is found,
    // that is, when running from a build folder.
    if (!exe.isEmpty() && InstalledDataFolder().isEmpty())
        candidates.append(
            {JoinPath(QFileInfo(exe).absolutePath(), QStringLiteral("orvotemp")), false});
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (!cache.isEmpty())
        candidates.append({JoinPath(cache, QStringLiteral("orvo")), true});
    candidates.append(
        {JoinPath(QDir::tempPath(), QStringLiteral("orvo-%1").arg(CurrentUserId())), false});
    return candidates;
}

QString FirstUsableTempFolder(const QList<TempFolderCandidate>& candidates) {
    QString last;
    for (const TempFolderCandidate& candidate : candidates) {
        // The last path tried is kept for the fallback folder and for the error message.
        last = candidate.path;
        if (EnsurePrivateFolder(candidate.path, candidate.createParents))
            return candidate.path;
    }
    // Each usual name is taken (someone else may hold it in a shared folder): a fresh folder
    // of our own next to the last one tried.
    if (!last.isEmpty()) {
        const QFileInfo info(last);
        // The new folder is named after the last candidate plus a dot and a random ending, for
        // example "orvo-1000." followed by the ending.
        const QString fresh =
            MakeFreshPrivateFolder(info.absolutePath(), info.fileName() + QLatin1Char('.'));
        if (!fresh.isEmpty())
            return fresh;
    }
    // An empty candidate list also ends here, with the message "Cannot create " and no path.
    throw AppError(QStringLiteral("Cannot create ") + last);
}

namespace {
QString TempOverride;
} // namespace

void SetTempFolderOverride(const QString& path) {
    TempOverride = path;
    // Clearing the cache makes the next TempFolder call resolve the override.
    CachedTemp.clear();
}

QString TempFolder() {
    // A folder removed since (the program empties it at close) is made again.
    if (CachedTemp.isEmpty() || !QFileInfo(CachedTemp).isDir())
        CachedTemp = TempOverride.isEmpty() ? FirstUsableTempFolder(TempFolderCandidates())
                                            : FirstUsableTempFolder({{TempOverride, true}});
    return CachedTemp;
}

QString CachedTempFolder() {
    return CachedTemp;
}

void ClearGenUtilCaches() {
    CachedLongExePath.clear();
    CachedTemp.clear();
}

int ScreenResolution() {
    if (ResolutionOverride > 0)
        return ResolutionOverride;
    // Without a GUI application (a command-line program or test) there is no screen to ask, so 96
    // is used.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            // The logical DPI is fractional; 143.9 becomes 144.
            const int dpi = RoundHalfEven(screen->logicalDotsPerInch());
            if (dpi > 0)
                return dpi;
        }
    }
    return 96;
}

void SetScreenResolutionOverride(int pixelsPerInch) {
    ResolutionOverride = pixelsPerInch;
}

int ScaleForDpi(int n) {
    return ScaleForDpi(n, ScreenResolution());
}

int ScaleForDpi(int n, int resolution) {
    // 100 at 144 per inch gives 150; at 120 per inch, 125.
    return RoundHalfEven(static_cast<double>(n) * resolution / 96.0);
}

int ScaleForDpiSoft(int n) {
    return ScaleForDpiSoft(n, ScreenResolution());
}

int ScaleForDpiSoft(int n, int resolution) {
    // Integer division truncates towards zero, also below 96 per inch.
    const int softened = 96 + (resolution - 96) / 4;
    return RoundHalfEven(static_cast<double>(n) * softened / 96.0);
}
