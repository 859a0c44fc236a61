// SPDX-License-Identifier: MIT
#include "folderview/ShellIcons.h"

#include "imaging/ImageFormats.h"

#include <QImage>
#include <QMimeDatabase>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace {

// An icon drawn at 16 and 32 pixels; `draw` paints on a 16-unit grid of `unit` pixels.
QIcon DrawnIcon(const std::function<void(QPainter&, qreal unit)>& draw) {
    QIcon icon;
    for (const int size : {16, 32}) {
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        draw(painter, size / 16.0);
        painter.end();
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

// A white page with a folded corner, holding a small landscape for an image file: the fallback
// icon of a file when the desktop has no icon theme that knows its type.
QIcon DrawnFileIcon(bool picture) {
    return DrawnIcon([picture](QPainter& painter, qreal unit) {
        const QRectF page(2 * unit, 1 * unit, 12 * unit, 14 * unit);
        const qreal fold = 4 * unit;
        QPainterPath outline;
        outline.moveTo(page.topLeft());
        outline.lineTo(page.right() - fold, page.top());
        outline.lineTo(page.right(), page.top() + fold);
        outline.lineTo(page.bottomRight());
        outline.lineTo(page.bottomLeft());
        outline.closeSubpath();
        painter.setPen(QPen(QColor(96, 96, 96), unit * 0.8));
        painter.setBrush(Qt::white);
        painter.drawPath(outline);
        if (!picture)
            return;
        const QRectF scene(4 * unit, 6 * unit, 8 * unit, 7 * unit);
        painter.setPen(Qt::NoPen);
        painter.fillRect(scene, QColor(110, 170, 230));
        QPainterPath hill;
        hill.moveTo(scene.bottomLeft());
        hill.lineTo(scene.left() + 3 * unit, scene.top() + 3 * unit);
        hill.lineTo(scene.left() + 5 * unit, scene.top() + 5 * unit);
        hill.lineTo(scene.left() + 6.5 * unit, scene.top() + 3.5 * unit);
        hill.lineTo(scene.bottomRight());
        hill.closeSubpath();
        painter.setBrush(QColor(60, 140, 60));
        painter.drawPath(hill);
        painter.setBrush(QColor(250, 210, 60));
        painter.drawEllipse(QPointF(scene.right() - 1.8 * unit, scene.top() + 1.6 * unit),
                            1.1 * unit, 1.1 * unit);
    });
}

// A tan folder with a tab: the fallback icon of a folder.
QIcon DrawnFolderIcon() {
    return DrawnIcon([](QPainter& painter, qreal unit) {
        painter.setPen(QPen(QColor(150, 110, 40), unit * 0.8));
        painter.setBrush(QColor(225, 185, 100));
        painter.drawRect(QRectF(1.5 * unit, 2.5 * unit, 6 * unit, 3 * unit));
        painter.setBrush(QColor(240, 205, 120));
        painter.drawRect(QRectF(1.5 * unit, 4.5 * unit, 13 * unit, 9 * unit));
    });
}

// The desktop theme's icon for the file's type, else its generic image icon, else a drawn one;
// an icon file shows its own picture.
QIcon FileIcon(const QString& path, bool iconFile) {
    if (iconFile) {
        QIcon own(path);
        if (!own.availableSizes().isEmpty())
            return own;
    }
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    for (const QString& name :
         {type.iconName(), type.genericIconName(), QStringLiteral("image-x-generic")}) {
        const QIcon themed = QIcon::fromTheme(name);
        if (!themed.isNull())
            return themed;
    }
    return DrawnFileIcon(IsSupportedImage(path));
}

} // namespace

int TShellIcons::ShellIconIndex(const QString& path) {
    const QString extension = ExtractExtension(path);
    const bool iconFile = extension == QStringLiteral(".ico");
    if (IsSupportedImage(path) && !iconFile) {
        const auto found = iconCache_.constFind(extension);
        if (found != iconCache_.constEnd())
            return found.value();
    }
    const int index = static_cast<int>(icons_.size());
    icons_.append(FileIcon(path, iconFile));
    if (!iconFile)
        iconCache_.insert(extension, index);
    return index;
}

QIcon TShellIcons::FolderIcon() {
    if (folderIcon_.isNull()) {
        folderIcon_ = QIcon::fromTheme(QStringLiteral("folder"));
        if (folderIcon_.isNull())
            folderIcon_ = DrawnFolderIcon();
    }
    return folderIcon_;
}

QIcon TShellIcons::Icon(int index) const {
    return index >= 0 && index < icons_.size() ? icons_.at(index) : QIcon();
}
