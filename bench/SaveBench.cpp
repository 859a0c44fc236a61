// SPDX-License-Identifier: MIT
// Rotate-and-save benchmark: a JPEG turned a quarter clockwise and saved as JPEG, losslessly on
// its compressed data and by compressing the turned pixels anew.
//
//   savebench [FILE.jpg] [--rounds N]
//
// The last line reads: "rotate+save: lossless Lms, re-encode Rms" (medians).
#include "imaging/AppError.h"
#include "imaging/Bitmap.h"
#include "imaging/JpegImage.h"
#include "imaging/PictureUtilUnit.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <turbojpeg.h>
#include <vector>

namespace {

// A photo-like picture: smooth gradients with fine noise, so the JPEG has a camera's size.
QImage PhotoLike(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int n = int(random.bounded(24));
            row[x] = qRgb((x * 255 / width + n) & 255, (y * 255 / height + n) & 255,
                          ((x + y) * 127 / (width + height) + n) & 255);
        }
    }
    return image;
}

// Compressed at quality 95 with the chroma halved across only (4:2:2), as many cameras write,
// so that every quarter turn of a 4000 x 3000 picture is exact on whole blocks.
QByteArray CameraJpeg(const QImage& image) {
    tjhandle handle = tjInitCompress();
    unsigned char* out = nullptr;
    unsigned long size = 0;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    const int rc = tjCompress2(handle, rgb.constBits(), rgb.width(), int(rgb.bytesPerLine()),
                               rgb.height(), TJPF_RGB, &out, &size, TJSAMP_422, 95, 0);
    QByteArray bytes =
        rc == 0 ? QByteArray(reinterpret_cast<const char*>(out), qsizetype(size)) : QByteArray();
    tjFree(out);
    tjDestroy(handle);
    return bytes;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    QString source;
    int rounds = 3;
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--rounds") && i + 1 < args.size())
            rounds = std::max(1, args[++i].toInt());
        else
            source = args[i];
    }
    QTemporaryDir dir;
    if (!dir.isValid())
        return 2;
    try {
        if (source.isEmpty()) {
            source = dir.filePath(QStringLiteral("photo.jpg"));
            QFile file(source);
            if (!file.open(QIODevice::WriteOnly) ||
                file.write(CameraJpeg(PhotoLike(4000, 3000))) < 0)
                return 2;
        }
        TPicture picture;
        picture.LoadFromFile(source);
        std::printf("file: %s, %d x %d\n", qPrintable(source), picture.Width(), picture.Height());
        std::vector<double> lossless, reencode;
        QElapsedTimer timer;
        for (int round = 0; round < rounds; ++round) {
            timer.start();
            const std::unique_ptr<TBitmap> turned =
                RotateFlip(*picture.Graphic(), TransformMode::Rotate90Clockwise);
            SavePictureAs(*turned, dir.filePath(QStringLiteral("lossless.jpg")));
            lossless.push_back(timer.nsecsElapsed() / 1e6);

            timer.start();
            const std::unique_ptr<TBitmap> again =
                RotateFlip(*picture.Graphic(), TransformMode::Rotate90Clockwise);
            // The same pixels without their origin: compressed anew at quality 90.
            const TBitmap plain(again->Image());
            SavePictureAs(plain, dir.filePath(QStringLiteral("reencoded.jpg")));
            reencode.push_back(timer.nsecsElapsed() / 1e6);
        }
        std::printf(
            "sizes: lossless %lld bytes, re-encoded %lld bytes\n",
            static_cast<long long>(QFile(dir.filePath(QStringLiteral("lossless.jpg"))).size()),
            static_cast<long long>(QFile(dir.filePath(QStringLiteral("reencoded.jpg"))).size()));
        std::printf("rotate+save: lossless %.0fms, re-encode %.0fms\n", Median(lossless),
                    Median(reencode));
    } catch (const AppError& error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.Message()));
        return 1;
    }
    return 0;
}
