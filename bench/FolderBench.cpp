// SPDX-License-Identifier: MIT
// Folder benchmark: opens a folder headless with the real folder model, thumbnail cache and
// loader, the filmstrip showing 12 thumbnails, and measures how the folder comes up.
//
//   folderbench FOLDER [--timeout SECONDS]
//
// It opens the folder twice, the shared thumbnail cache starting empty in a temporary folder;
// the last two lines read:
//   "folder N files: list Lms, first screen Fms, all Ams, longest stall Sms, peak P MB,
//    list/floor Q"
//   "second open: all Bms, first screen Gms, longest stall Tms"
// "longest stall" is the longest stretch the UI thread could not run a 5 ms timer: the
// longest single piece of work the loader handed to it. "list/floor" compares the listing (and
// first selection) with a bare readdir + stat of the same folder, timed just before it.
#include "PeakMemory.h"
#include "StallProbe.h"

#include "folderview/FolderModel.h"
#include "folderview/FolderScan.h"
#include "folderview/FolderViewHost.h"
#include "folderview/ThumbnailPool.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <dirent.h>
#include <sys/stat.h>

namespace {

constexpr int VisibleThumbnails = 12;

// A docked filmstrip 12 thumbnails wide, scrolled to the start, in the folder the viewer
// follows.
class BenchHost : public FolderViewHost {
public:
    int ThumbImageWidth() const override { return VisibleThumbnails * 80; }
};

bool FirstScreenDone(const TFolderModel& model) {
    const int visible = std::min(VisibleThumbnails, model.FileCount());
    for (int i = 0; i < visible; ++i)
        if (!model.IsLoaded(model.ImageFiles().at(i)))
            return false;
    return true;
}

// What one opening of the folder measured.
struct OpenFigures {
    int files = 0;
    double listMs = -1;
    double firstScreenMs = -1;
    double allMs = -1;
    double longestStallMs = 0;
};

// Opens the folder with a fresh model and loader and waits until every thumbnail is rendered
// (or the timeout passes).
OpenFigures OpenOnce(const QString& folder, int timeoutSeconds) {
    BenchHost host;
    TFolderModel model(host);
    OpenFigures figures;
    QElapsedTimer clock;
    clock.start();
    model.OpenFolder(folder);
    figures.listMs = clock.nsecsElapsed() / 1e6;
    figures.files = model.FileCount();
    std::printf("listed %d files and selected %s in %.1f ms\n", figures.files,
                qPrintable(model.FirstSelected()), figures.listMs);

    QEventLoop loop;
    // Times count from the start of the listing.
    const StallProbe probe([&] {
        const qint64 now = clock.nsecsElapsed();
        if (figures.firstScreenMs < 0 && FirstScreenDone(model))
            figures.firstScreenMs = now / 1e6;
        if (model.LoadedCount() >= figures.files) {
            figures.allMs = now / 1e6;
            loop.quit();
        }
        if (now / 1'000'000'000 > timeoutSeconds)
            loop.quit();
    });
    loop.exec();
    model.BeginClosing();
    figures.longestStallMs = probe.LongestStallMs();
    std::printf("first screen (%d thumbnails) %.1f ms, all %d thumbnails %.1f ms\n",
                std::min(VisibleThumbnails, figures.files), figures.firstScreenMs,
                model.LoadedCount(), figures.allMs);
    return figures;
}

// The floor of a listing: every entry of the folder read and stat'ed, nothing else. Returns
// milliseconds.
double BareListingMs(const QString& folder) {
    QElapsedTimer clock;
    clock.start();
    const QByteArray path = QFile::encodeName(folder);
    DIR* dir = opendir(path.constData());
    long entries = 0;
    if (dir) {
        while (dirent* entry = readdir(dir)) {
            struct stat info;
            const QByteArray file = path + '/' + entry->d_name;
            if (stat(file.constData(), &info) == 0)
                ++entries;
        }
        closedir(dir);
    }
    const double ms = clock.nsecsElapsed() / 1e6;
    std::printf("bare readdir + stat: %ld entries in %.1f ms\n", entries, ms);
    return ms;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The desktop's shared thumbnail cache starts empty in a folder of the benchmark's own, so
    // the first opening decodes and the second finds what the first wrote.
    QTemporaryDir cache;
    if (!cache.isValid())
        return 2;
    qputenv("XDG_CACHE_HOME", cache.path().toUtf8());
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: folderbench FOLDER [--timeout SECONDS]\n");
        return 2;
    }
    const int timeoutSeconds =
        args.size() > 3 && args[2] == QLatin1String("--timeout") ? args[3].toInt() : 600;
    QString folder = args[1];
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');

    std::printf("pool: %d threads\n", TThumbnailPool::Shared().ThreadCount());
    const double floorMs = BareListingMs(folder);
    const OpenFigures first = OpenOnce(folder, timeoutSeconds);
    std::printf("folder %d files: list %.0fms, first screen %.0fms, all %.0fms, longest stall "
                "%.0fms, peak %.0f MB, list/floor %.2f\n",
                first.files, first.listMs, first.firstScreenMs, first.allMs, first.longestStallMs,
                PeakMemoryMiB(), first.listMs / std::max(floorMs, 1e-3));
    const OpenFigures second = OpenOnce(folder, timeoutSeconds);
    std::printf("second open: all %.0fms, first screen %.0fms, longest stall %.0fms\n",
                second.allMs, second.firstScreenMs, second.longestStallMs);
    return first.allMs < 0 || second.allMs < 0 ? 1 : 0;
}
