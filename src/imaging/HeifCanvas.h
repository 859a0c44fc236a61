// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

// libheif and its decoders set aside pictures of the sizes a file's descriptions and streams
// give, which the file need not make equal to the size it declares for the picture: a grid item
// (a picture stored as tiles, as phones write them) or an overlay is composed into a canvas of
// the size its own description gives, whether or not its tiles can cover it, and an HEVC or
// AV1 decoder sets aside the picture its stream's headers give. A file of a few hundred
// bytes could have them set aside gigabytes. This reads the file's boxes before anything is
// decoded.
//
// Why image item `itemId` of a HEIF or AVIF file must not be decoded, or an empty string when
// it may be. `declared` is the item's stored size (before any rotation or cropping). Refused:
// a grid or overlay whose description cannot be read, whose canvas is not `declared` or one of
// whose inputs is not an HEVC or AV1 coded picture; a grid whose tiles cannot cover its canvas;
// an HEVC or AV1 stream, of the item or of a tile, that codes a larger picture than its item
// declares; a plane that goes with the picture (its alpha channel) that is larger than it or
// fails the same checks. Items the file does not describe give an empty string.
QString HeifCanvasFault(const QByteArray& file, quint32 itemId, QSize declared);

// The largest frame an AV1 sequence header allows (no frame of its sequence is larger), from the
// header's payload (the unit without its own header and size), or an invalid size when it
// cannot be read.
QSize Av1SequenceMaxFrameSize(const QByteArray& payload);
