// SPDX-License-Identifier: MIT
#include "imaging/LosslessJpeg.h"

#include <turbojpeg.h>

namespace {

// Gives the transform that brings the stored pixels upright for the EXIF value. Value 1 and any
// value outside 2 to 8 give TJXOP_NONE, so the picture is not turned.
int TransformOperation(Orientation orientation) {
    switch (orientation.ExifValue()) {
    case 2:
        return TJXOP_HFLIP;
    case 3:
        return TJXOP_ROT180;
    case 4:
        return TJXOP_VFLIP;
    case 5:
        return TJXOP_TRANSPOSE;
    case 6:
        return TJXOP_ROT90;
    case 7:
        return TJXOP_TRANSVERSE;
    case 8:
        return TJXOP_ROT270;
    }
    return TJXOP_NONE;
}

// Owns the transform handle and the output buffer that tjTransform allocates, and releases both on
// every return path of TransformJpegLosslessly. Copying is deleted so neither can be released
// twice.
struct Transformer {
    tjhandle handle = tjInitTransform();
    unsigned char* output = nullptr;
    Transformer() = default;
    Transformer(const Transformer&) = delete;
    Transformer& operator=(const Transformer&) = delete;
    ~Transformer() {
        tjFree(output);
        if (handle)
            tjDestroy(handle);
    }
};

} // namespace

std::optional<QByteArray> TransformJpegLosslessly(const QByteArray& jpeg, Orientation orientation) {
    Transformer transformer;
    if (!transformer.handle || jpeg.isEmpty())
        return std::nullopt;
    tjtransform transform{};
    transform.op = TransformOperation(orientation);
    // Refuse rather than trim the partial blocks at the edges.
    transform.options = TJXOPT_PERFECT;
    unsigned long size = 0;
    // One transform is applied (count 1). Because of TJXOPT_PERFECT, an edge with a partial block
    // makes the call fail, and the result is then nothing.
    if (tjTransform(transformer.handle, reinterpret_cast<const unsigned char*>(jpeg.constData()),
                    static_cast<unsigned long>(jpeg.size()), 1, &transformer.output, &size,
                    &transform, 0) != 0)
        return std::nullopt;
    // The codec's buffer is copied into the QByteArray here, before the Transformer destructor
    // frees it.
    return QByteArray(reinterpret_cast<const char*>(transformer.output), qsizetype(size));
}
