// SPDX-License-Identifier: MIT
// Makes the photo-kind benchmark folders from reference JPEG photographs: each of the first
// COUNT photos of SOURCE (sorted by name) written as WebP, LZW TIFF, HEIC with an embedded
// 320-pixel thumbnail as phones write it, HEIC without one, and AVIF, one folder per kind under
// DEST.
//
//   photocorpus SOURCE DEST [--count N]
#include "PhotoKindFixtures.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <cstdio>
#include <functional>

using namespace photo_fixtures;

namespace {

// Encodes in memory; for Qt's TIFF writer, compression 1 means LZW. On failure it returns empty
// bytes, which Write turns into a "not written" line.
QByteArray LzwTiff(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "tiff");
    writer.setCompression(1);
    return writer.write(image) ? bytes : QByteArray();
}

// Empty bytes are refused, so a failed encoder leaves no file; a short write also counts as
// failure.
bool Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return !bytes.isEmpty() && file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: photocorpus SOURCE DEST [--count N]\n");
        return 2;
    }
    int count = 5;
    // Options are read in pairs from the third argument on. A count that is not a number reads as
    // 0 and becomes 1.
    for (int i = 3; i + 1 < args.size(); i += 2)
        if (args[i] == QLatin1String("--count"))
            count = std::max(1, args[i + 1].toInt());
    QStringList photos =
        QDir(args[1]).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
    // Takes the first `count` names in sorted order, or all of them if the folder holds fewer.
    photos = photos.mid(0, count);
    if (photos.isEmpty()) {
        std::fprintf(stderr, "no JPEG photos in %s\n", qPrintable(args[1]));
        return 2;
    }
    struct Kind {
        const char* folder;
        const char* extension;
        // An encoder returns the file's bytes, empty when it fails.
        std::function<QByteArray(const QImage&)> encode;
    };
    // Both HEVC kinds use ".heic", so each needs its own folder to keep their names apart.
    const Kind kinds[] = {
        {"webp", ".webp", [](const QImage& i) { return EncodeWebp(i, 85); }},
        {"tiff", ".tif", LzwTiff},
        {"heic", ".heic", [](const QImage& i) { return EncodeHeif(i, HeifCodec::Hevc, 320); }},
        {"heic-nothumb", ".heic", [](const QImage& i) { return EncodeHeif(i, HeifCodec::Hevc); }},
        {"avif", ".avif", [](const QImage& i) { return EncodeHeif(i, HeifCodec::Av1); }},
    };
    // Creates DEST as well if it is missing.
    for (const Kind& kind : kinds)
        QDir().mkpath(args[2] + QLatin1Char('/') + QLatin1String(kind.folder));
    for (const QString& name : photos) {
        QImageReader reader(args[1] + QLatin1Char('/') + name);
        const QImage photo = reader.read();
        // An unreadable photo is reported and skipped, and the rest still run.
        if (photo.isNull()) {
            std::fprintf(stderr, "  %s: %s\n", qPrintable(name), qPrintable(reader.errorString()));
            continue;
        }
        // Drops only the last extension: "IMG_1.jpg" becomes "IMG_1".
        const QString base = name.left(name.lastIndexOf(QLatin1Char('.')));
        for (const Kind& kind : kinds) {
            QElapsedTimer timer;
            timer.start();
            const QString out = args[2] + QLatin1Char('/') + QLatin1String(kind.folder) +
                                QLatin1Char('/') + base + QLatin1String(kind.extension);
            // An encoder may throw; catching it here lets the remaining kinds and photos go on.
            try {
                if (!Write(out, kind.encode(photo)))
                    std::fprintf(stderr, "  %s: not written\n", qPrintable(out));
            } catch (const std::exception& error) {
                std::fprintf(stderr, "  %s: %s\n", qPrintable(out), error.what());
            }
            // The time covers both encoding and writing, and it is printed even when the write
            // failed.
            std::printf("%s (%d x %d): %.1f s\n", qPrintable(out), photo.width(), photo.height(),
                        timer.elapsed() / 1000.0);
            std::fflush(stdout);
        }
    }
    // Returns 0 even when some files failed; those failures appear only on stderr.
    return 0;
}
