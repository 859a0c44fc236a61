// SPDX-License-Identifier: MIT
#include "imaging/WebpImage.h"

#include "imaging/Animation.h"
#include "imaging/AppError.h"
#include "imaging/PluginDecoding.h"
#include "imaging/WebpReduced.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>
#include <vector>

namespace {

const QString What = QStringLiteral("WebP image");

// The RIFF container says how long the file is; the plug-in would show a file cut short as a
// partly grey picture.
void CheckComplete(const QByteArray& data) {
    if (data.size() < 12 || !data.startsWith("RIFF") || data.mid(8, 4) != "WEBP")
        throw AppError(What + QStringLiteral(": not a WebP file"));
    const quint32 riffSize = qFromLittleEndian<quint32>(data.constData() + 4);
    if (quint64(data.size()) < quint64(riffSize) + 8)
        throw AppError(What + QStringLiteral(": the file is truncated"));
}

// Plays the frames of a WebP file through the plug-in, which composes each frame on the canvas.
// The reader goes forward only; going back starts a new one.
class WebPAnimation final : public TAnimation {
public:
    WebPAnimation(QByteArray bytes, int frameCount, int readerLoopCount, Orientation turn)
        : bytes_(std::move(bytes)), frameCount_(frameCount), turn_(turn),
          delays_(size_t(frameCount), -1) {
        // The reader's -1 (forever) and 0 (once) in the terms of the player.
        loopCount_ = readerLoopCount < 0 ? 0 : readerLoopCount == 0 ? PlayOnce : readerLoopCount;
    }

    int FrameCount() const override { return frameCount_; }
    int LoopCount() const override { return loopCount_; }

    QImage Frame(int index) override {
        if (index < 0 || index >= frameCount_)
            return QImage();
        if (index < next_ - 1 || !reader_)
            Restart();
        while (next_ <= index) {
            QImage frame;
            if (!reader_->read(&frame))
                throw AppError(
                    What +
                    QStringLiteral(": frame %1: %2").arg(next_ + 1).arg(reader_->errorString()));
            delays_[size_t(next_)] = qMax(reader_->nextImageDelay(), 0);
            current_ = turn_.IsIdentity() ? std::move(frame) : turn_.Apply(frame);
            ++next_;
        }
        return current_;
    }

    int FrameDelayMs(int index) override {
        if (index < 0 || index >= frameCount_)
            return 0;
        if (delays_[size_t(index)] < 0)
            Frame(index);
        return delays_[size_t(index)];
    }

private:
    void Restart() {
        reader_.reset();
        buffer_ = std::make_unique<QBuffer>(&bytes_);
        buffer_->open(QIODevice::ReadOnly);
        reader_ = std::make_unique<QImageReader>(buffer_.get(), "webp");
        next_ = 0;
        current_ = QImage();
    }

    QByteArray bytes_;
    int frameCount_;
    Orientation turn_; // applied to every frame, as to the still picture
    int loopCount_ = 0;
    std::vector<int> delays_; // -1 until the frame was read
    std::unique_ptr<QBuffer> buffer_;
    std::unique_ptr<QImageReader> reader_;
    int next_ = 0; // the frame the next read gives
    QImage current_;
};

} // namespace

std::unique_ptr<TGraphic> TWebPImage::Clone() const {
    return std::make_unique<TWebPImage>(*this);
}

TReadOnlyRaster::Decoded TWebPImage::Decode(const QByteArray& data, QSize box) {
    animationBytes_.clear();
    frameCount_ = 0;
    CheckComplete(data);
    if (box.isValid()) {
        if (std::optional<ReducedWebpAnimation> reduced =
                DecodeAnimatedWebpReduced(data, box, What)) {
            frameCount_ = reduced->frameCount;
            return {std::move(reduced->image), reduced->declared, std::move(reduced->iccProfile)};
        }
        CheckWebpReducedWorkingSet(reinterpret_cast<const uchar*>(data.constData()),
                                   size_t(data.size()), data.size(), What);
    }
    PluginPicture picture = ReadThroughPlugin(data, "webp", What, box);
    frameCount_ = picture.frameCount;
    loopCount_ = picture.loopCount;
    turn_ = picture.exifTurn;
    if (frameCount_ > 1 && !box.isValid())
        animationBytes_ = data;
    return {std::move(picture.image), picture.declared, std::move(picture.iccProfile)};
}

std::unique_ptr<TAnimation> TWebPImage::Animation() const {
    if (animationBytes_.isEmpty())
        return nullptr;
    return std::make_unique<WebPAnimation>(animationBytes_, frameCount_, loopCount_, turn_);
}
