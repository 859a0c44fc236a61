// SPDX-License-Identifier: MIT
// Thumbnail benchmark: renders a 76 x 76 thumbnail of every supported file of a folder the way
// the thumbnail loader does, and times a bare libjpeg loop on the same JPEG files as the floor.
//
//   thumbbench FOLDER [--full FILE] [--rounds N] [--shared-cache] [--tagged N]
//
// With --shared-cache every file goes the loader's whole way (a shared desktop thumbnail, a
// camera's EXIF thumbnail, else a decode that writes the shared thumbnail), the shared cache
// starting empty in a temporary folder; without it every file is decoded.
// A second run goes over up to N (default 40) of the JPEG files re-tagged as phones write them:
// EXIF Orientation 6 and an embedded colour profile, so every thumbnail is turned upright and
// converted to sRGB. Its line reads "tagged thumbs: N files, X files/s, ours/floor R".
// Then the JPEG files once more on all cores: ours through the thumbnail pool the program uses
// (one worker per core), the floor as the same bare loop on as many threads, passes alternating.
//
// One line per kind ("kind WebP Image: ..."); the last line reads:
//   "thumbs: N files, X files/s, ours/floor R, 2-core X2 files/s, ours/floor2 R2"
// (the figures after "ours/floor R" are for the pool's thread count, 2 on the reference machine).
#include "JpegFloor.h"
#include "PeakMemory.h"

#include "folderview/ThumbnailPool.h"
#include "folderview/ThumbnailRender.h"
#include "imaging/AppError.h"
#include "imaging/ImageFormats.h"
#include "imaging/JpegImage.h"
#include "imaging/PictureUtilUnit.h"
#include "imaging/SharedThumbnails.h"
#include "platform/ThreadPriority.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <exiv2/exiv2.hpp>
#include <lcms2.h>
#include <map>
#include <memory>

namespace {

constexpr int ThumbBox = 76;

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool IsJpeg(const QString& path) {
    return ReadKindForPath(path) == GraphicKind::Jpeg;
}

// One thumbnail as the loader makes it: loaded fitted into the box through long-lived
// receivers, then drawn centred on a black tile.
class ThumbRenderer {
public:
    explicit ThumbRenderer(const TSharedThumbnails* store) : store_(store) {}

    bool Render(const QString& path) {
        try {
            if (store_) {
                tile_ = RenderThumbnailTile(path, *store_, jpeg_, picture_).tile;
                return true;
            }
            QString dimensions;
            int fittedWidth = 0;
            int fittedHeight = 0;
            LoadFittedPicture(path, ThumbBox, ThumbBox, nullptr, dimensions, true, jpeg_, picture_,
                              fittedWidth, fittedHeight);
            const TGraphic* graphic =
                IsJpeg(path) ? static_cast<const TGraphic*>(&jpeg_) : picture_.Graphic();
            tile_.fill(Qt::black);
            QPainter painter(&tile_);
            const QRect rect((ThumbBox - fittedWidth) / 2, (ThumbBox - fittedHeight) / 2,
                             fittedWidth, fittedHeight);
            if (graphic)
                StretchGraphic(painter, *graphic, rect);
            return true;
        } catch (const AppError& error) {
            std::fprintf(stderr, "  %s: %s\n", qPrintable(path), qPrintable(error.Message()));
            return false;
        }
    }

private:
    const TSharedThumbnails* store_;
    TJPEGImage jpeg_;
    TPicture picture_;
    QImage tile_{ThumbBox, ThumbBox, QImage::Format_RGB32};
};

double Percentile(std::vector<double> values, double fraction) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, static_cast<size_t>(fraction * values.size()));
    return values[index];
}

double Sum(const std::vector<double>& values) {
    double total = 0;
    for (double v : values)
        total += v;
    return total;
}

double ElapsedMs(QElapsedTimer& timer) {
    return timer.nsecsElapsed() / 1e6;
}

struct RunTimes {
    std::vector<double> all, jpeg, floor;
    std::map<QString, std::vector<double>> byKind; // type name -> ms per file
    int failures = 0;
};

RunTimes RunRounds(const QStringList& files, int rounds, const TSharedThumbnails* store) {
    ThumbRenderer renderer(store);
    RunTimes times;
    QElapsedTimer timer;
    for (int round = 0; round < rounds; ++round) {
        for (const QString& path : files) {
            // Floor and ours alternate file by file, so drift of the machine hits both alike.
            if (IsJpeg(path)) {
                timer.start();
                DecodeJpegAtOneEighth(ReadAll(path));
                times.floor.push_back(ElapsedMs(timer));
            }
            timer.start();
            if (!renderer.Render(path))
                ++times.failures;
            const double ms = ElapsedMs(timer);
            times.all.push_back(ms);
            times.byKind[ImageTypeName(path)].push_back(ms);
            if (IsJpeg(path))
                times.jpeg.push_back(ms);
        }
    }
    return times;
}

// A wide-gamut RGB profile (Display P3 primaries, sRGB tone curve), as phones embed.
QByteArray PhoneProfile() {
    const cmsCIExyY white = {0.3127, 0.3290, 1.0};
    const cmsCIExyYTRIPLE primaries = {
        {0.680, 0.320, 1.0}, {0.265, 0.690, 1.0}, {0.150, 0.060, 1.0}};
    const cmsFloat64Number srgb[5] = {2.4, 1.0 / 1.055, 0.055 / 1.055, 1.0 / 12.92, 0.04045};
    cmsToneCurve* curve = cmsBuildParametricToneCurve(nullptr, 4, srgb);
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsFreeToneCurve(curve);
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    QByteArray bytes(qsizetype(size), '\0');
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

// Copies of up to `limit` JPEG files in `folder`, tagged with Orientation 6 and the profile.
QStringList WriteTaggedCopies(const QStringList& files, int limit, const QString& folder) {
    const QByteArray icc = PhoneProfile();
    QStringList tagged;
    for (const QString& path : files) {
        if (tagged.size() >= limit)
            break;
        if (!IsJpeg(path))
            continue;
        try {
            const QByteArray bytes = ReadAll(path);
            auto image = Exiv2::ImageFactory::open(
                reinterpret_cast<const Exiv2::byte*>(bytes.constData()), long(bytes.size()));
            image->readMetadata();
            Exiv2::ExifData exif = image->exifData();
            exif["Exif.Image.Orientation"] = uint16_t(6);
            image->setExifData(exif);
            Exiv2::DataBuf profile(reinterpret_cast<const Exiv2::byte*>(icc.constData()),
                                   long(icc.size()));
            image->setIccProfile(profile, false);
            image->writeMetadata();
            Exiv2::BasicIo& io = image->io();
            io.open();
            const Exiv2::DataBuf out = io.read(long(io.size()));
            io.close();
            const QString target =
                QDir(folder).filePath(QStringLiteral("t%1.jpg").arg(tagged.size()));
            QFile file(target);
            if (file.open(QIODevice::WriteOnly) &&
                file.write(reinterpret_cast<const char*>(out.pData_), out.size_) == out.size_)
                tagged << target;
        } catch (const std::exception& error) {
            std::fprintf(stderr, "  cannot tag %s: %s\n", qPrintable(path), error.what());
        }
    }
    return tagged;
}

// The floor on `threads` threads: each takes the next file and decodes it bare at 1/8, at the
// pool workers' priority. Returns milliseconds for all files.
double FloorOnThreads(const QStringList& files, int threads) {
    std::atomic<int> next{0};
    std::vector<std::unique_ptr<QThread>> workers;
    QElapsedTimer timer;
    timer.start();
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back(QThread::create([&files, &next] {
            LowerCurrentThreadPriority();
            for (int i = next++; i < files.size(); i = next++)
                DecodeJpegAtOneEighth(ReadAll(files.at(i)));
        }));
        workers.back()->start();
    }
    for (auto& worker : workers)
        worker->wait();
    return ElapsedMs(timer);
}

// Ours on the thumbnail pool: every file requested at once, timed until the last tile is in.
double OursOnPool(TThumbnailPool& pool, const QStringList& files) {
    QSemaphore finished;
    ThumbnailQueue queue(pool, [&finished](int) { finished.release(); });
    std::vector<ThumbnailRequest> requests;
    for (int i = 0; i < files.size(); ++i)
        requests.push_back({files.at(i), files.at(i), i, 1});
    QElapsedTimer timer;
    timer.start();
    queue.Retarget(std::move(requests));
    finished.acquire(static_cast<int>(files.size()));
    const double ms = ElapsedMs(timer);
    queue.Close();
    return ms;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: thumbbench FOLDER [--full FILE] [--rounds N] [--shared-cache] "
                             "[--tagged N]\n");
        return 2;
    }
    QString fullFile;
    int rounds = 1;
    int taggedLimit = 40;
    bool sharedCache = false;
    for (int i = 2; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--shared-cache"))
            sharedCache = true;
        else if (args[i] == QLatin1String("--full") && i + 1 < args.size())
            fullFile = args[++i];
        else if (args[i] == QLatin1String("--rounds") && i + 1 < args.size())
            rounds = std::max(1, args[++i].toInt());
        else if (args[i] == QLatin1String("--tagged") && i + 1 < args.size())
            taggedLimit = std::max(0, args[++i].toInt());
    }
    QTemporaryDir cache;
    const TSharedThumbnails store(cache.path() + QStringLiteral("/thumbnails"), {});
    const TSharedThumbnails* storeUsed = sharedCache ? &store : nullptr;

    QStringList files;
    QDirIterator it(args[1], QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (IsSupportedImage(path))
            files << path;
    }
    files.sort();
    if (files.isEmpty()) {
        std::fprintf(stderr, "no supported images in %s\n", qPrintable(args[1]));
        return 2;
    }
    // Warm the file cache so both loops read from memory.
    for (const QString& path : files)
        ReadAll(path);

    const RunTimes times = RunRounds(files, rounds, storeUsed);
    const std::vector<double>& oursAll = times.all;
    const std::vector<double>& oursJpeg = times.jpeg;
    const std::vector<double>& floorJpeg = times.floor;
    const int failures = times.failures;
    QElapsedTimer timer;
    const std::map<QString, std::vector<double>>& oursByKind = times.byKind;

    const double totalMs = Sum(oursAll);
    const double filesPerSecond = oursAll.size() * 1000.0 / std::max(totalMs, 1e-9);
    std::printf("folder: %s (%lld files, %zu JPEG, %d rounds)\n", qPrintable(args[1]),
                static_cast<long long>(files.size()), oursJpeg.size() / rounds, rounds);
    std::printf("ours, all files: %.1f files/s, median %.2f ms, p95 %.2f ms, failures %d\n",
                filesPerSecond, Percentile(oursAll, 0.5), Percentile(oursAll, 0.95), failures);
    double ratio = 0;
    if (!oursJpeg.empty()) {
        const double oursMs = Sum(oursJpeg);
        const double floorMs = Sum(floorJpeg);
        ratio = oursMs / std::max(floorMs, 1e-9);
        std::printf("ours, JPEG: %.1f files/s, median %.2f ms, p95 %.2f ms\n",
                    oursJpeg.size() * 1000.0 / oursMs, Percentile(oursJpeg, 0.5),
                    Percentile(oursJpeg, 0.95));
        std::printf(
            "floor (bare libjpeg at 1/8), JPEG: %.1f files/s, median %.2f ms, p95 %.2f ms\n",
            floorJpeg.size() * 1000.0 / floorMs, Percentile(floorJpeg, 0.5),
            Percentile(floorJpeg, 0.95));
    }
    // One line per kind, so folders of several kinds can be compared.
    for (const auto& [kind, times] : oursByKind)
        std::printf("kind %s: %zu files, %.1f files/s, median %.2f ms, p95 %.2f ms\n",
                    qPrintable(kind), times.size(),
                    times.size() * 1000.0 / std::max(Sum(times), 1e-9), Percentile(times, 0.5),
                    Percentile(times, 0.95));
    if (fullFile.isEmpty()) {
        const auto firstJpeg = std::find_if(files.begin(), files.end(), IsJpeg);
        fullFile = firstJpeg != files.end() ? *firstJpeg : files.first();
    }
    try {
        timer.start();
        TPicture picture;
        picture.LoadFromFile(fullFile);
        const QImage image = picture.Graphic()->ToImage();
        std::printf("full-size load: %s, %d x %d, %.1f ms\n", qPrintable(fullFile), image.width(),
                    image.height(), ElapsedMs(timer));
    } catch (const AppError& error) {
        std::printf("full-size load: %s failed: %s\n", qPrintable(fullFile),
                    qPrintable(error.Message()));
    }
    QTemporaryDir taggedFolder;
    const QStringList tagged = taggedFolder.isValid()
                                   ? WriteTaggedCopies(files, taggedLimit, taggedFolder.path())
                                   : QStringList();
    if (!tagged.isEmpty()) {
        for (const QString& path : tagged)
            ReadAll(path);
        const RunTimes taggedTimes = RunRounds(tagged, rounds, storeUsed);
        const double oursMs = Sum(taggedTimes.jpeg);
        std::printf("tagged thumbs: %zu files, %.1f files/s, ours/floor %.2f\n",
                    taggedTimes.jpeg.size(), taggedTimes.jpeg.size() * 1000.0 / oursMs,
                    oursMs / std::max(Sum(taggedTimes.floor), 1e-9));
    }
    // All cores: floor and ours alternate pass by pass. The pool's tiles take the program's
    // whole road, the shared cache starting empty in the benchmark's temporary folder (so with
    // --rounds above 1 the later passes find the thumbnails the first one wrote).
    TThumbnailPool pool(0, [&store](const QString& path) { return RenderThumbnail(path, store); });
    const int threads = pool.ThreadCount();
    QStringList jpegFiles;
    for (const QString& path : files)
        if (IsJpeg(path))
            jpegFiles << path;
    double floor2Ms = 0;
    double ours2Ms = 0;
    if (!jpegFiles.isEmpty()) {
        for (int round = 0; round < rounds; ++round) {
            floor2Ms += FloorOnThreads(jpegFiles, threads);
            ours2Ms += OursOnPool(pool, jpegFiles);
        }
    }
    const double files2PerSecond = jpegFiles.size() * rounds * 1000.0 / std::max(ours2Ms, 1e-9);
    const double ratio2 = ours2Ms / std::max(floor2Ms, 1e-9);
    std::printf("%d threads, JPEG: ours %.1f files/s, floor %.1f files/s\n", threads,
                files2PerSecond, jpegFiles.size() * rounds * 1000.0 / std::max(floor2Ms, 1e-9));
    std::printf("peak memory: %.1f MiB\n", PeakMemoryMiB());
    std::printf("pool: %d threads\n", threads);
    std::printf("thumbs: %lld files, %.1f files/s, ours/floor %.2f, %d-core %.1f files/s, "
                "ours/floor2 %.2f\n",
                static_cast<long long>(oursAll.size()), filesPerSecond, ratio, threads,
                files2PerSecond, ratio2);
    return 0;
}
