// SPDX-License-Identifier: MIT
// The whole loading path: arbitrary bytes saved under one of the supported extensions (picked
// by the first byte), loaded fitted into the thumbnail box as the filmstrip does and at full
// size as the viewer does. This reaches every decoder, the libraries' ones included, through
// the extension table.
#include "imaging/AppError.h"
#include "imaging/Bitmap.h"
#include "imaging/JpegImage.h"
#include "imaging/Picture.h"
#include "imaging/PictureLoading.h"

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

// Fontconfig keeps what it loads for metafile text in process-wide caches, which the leak
// checker would report as leaks of the input that first needed them. The AV1 decoder loses a small
// buffer when the HEIF library hands it an empty coded item (an AVIF whose item has
// no data; see tests/data/regress/avif-empty-coded-data-dav1d-leak.avif): both are system
// libraries, and the file is still refused with an error. Once in a long run the checker also
// saw two blocks of GLib's (allocated inside it, no caller of ours on the stack, not reproduced
// by the input it stopped at): the event loop library under Qt, which our code never calls.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\nleak:libdav1d\nleak:libglib-2.0\n";
}

namespace {

// New kinds go at the end, so that a kept input's first byte still picks its extension.
constexpr const char* Extensions[] = {".jpg", ".jpeg", ".bmp",  ".ico",  ".png",
                                      ".wmf", ".emf",  ".gif",  ".pcx",  ".webp",
                                      ".tif", ".tiff", ".heic", ".heif", ".avif"};

const QString& InputFolder() {
    static QTemporaryDir folder;
    static const QString path = folder.path();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Metafile text needs fonts, and fonts need a GUI application.
    static QGuiApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "fuzz_load";
        static char* argv[] = {name, nullptr};
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
    if (size < 1)
        return 0;

    const QString path = InputFolder() + QStringLiteral("/input") +
                         QString::fromLatin1(Extensions[data[0] % std::size(Extensions)]);
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data + 1), qint64(size - 1));
    }

    // Thumbnail: reduced decoding, drawn into the target at the fitted size.
    QString declared;
    try {
        TBitmap target;
        TJPEGImage jpeg;
        TPicture picture;
        int fittedWidth = 0;
        int fittedHeight = 0;
        LoadFittedPicture(path, 76, 76, &target, declared, true, jpeg, picture, fittedWidth,
                          fittedHeight);
    } catch (const AppError&) {
    }
    // Every decoding path is reached with pictures of this many pixels; the full-size load of
    // larger ones only costs time (the thumbnail above decoded them reduced).
    constexpr qint64 FullDecodeLimit = qint64(1) << 18;
    const QStringList sides = declared.split(QLatin1Char('x'));
    if (sides.size() == 2 && sides[0].toLongLong() * sides[1].toLongLong() > FullDecodeLimit)
        return 0;

    // Full size, as the viewer loads it.
    try {
        TPicture picture;
        picture.LoadFromFile(path);
        if (qint64(picture.Width()) * picture.Height() <= FullDecodeLimit) {
            QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            picture.Graphic()->StretchDraw(painter, QRect(0, 0, 32, 32));
        }
    } catch (const AppError&) {
    }
    return 0;
}
