// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

// libheif composes a grid item (a picture stored as tiles, as phones write them) and an overlay
// item into a canvas of the size the item's own description gives, which the file need not
// make equal to the size the item declares, nor cover with its tiles: a file of a few hundred
// bytes could have it set aside gigabytes. This reads the item's description from the file's
// boxes before anything is decoded.
//
// Why image item `itemId` of a HEIF or AVIF file must not be decoded, or an empty string when
// it may be: a grid or overlay whose description cannot be read or whose canvas is not
// `declared` (the item's stored size, before any rotation or cropping), or a grid whose tiles
// cannot cover its canvas. Coded items (and items the file does not describe) give an empty
// string: their decoder sets aside what its own stream codes.
QString HeifCanvasFault(const QByteArray& file, quint32 itemId, QSize declared);
