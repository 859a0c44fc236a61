// SPDX-License-Identifier: MIT
#include "imaging/PictureLoading.h"

#include "imaging/Bitmap.h"
#include "imaging/GenUtilUnit.h"
#include "imaging/ImageFormats.h"
#include "imaging/JpegImage.h"
#include "imaging/Picture.h"
#include "imaging/PictureTransforms.h"

#include <QPainter>

// Gives the scale for the first, header-only JPEG load, whose reported size ChooseJpegDivisor then
// uses: a box of 120 x 90 gives 8, one of 200 x 150 gives 4.
int FirstJpegDivisor(int boxWidth, int boxHeight) {
    return qMax(boxWidth, boxHeight) <= 125 ? 8 : 4;
}

int ChooseJpegDivisor(int boxWidth, int boxHeight, int firstWidth, int firstHeight) {
    // Boxes below 8 pixels would make the eighth zero; treat it as 1 rather than divide by it.
    const int eighth = qMax(qMax(boxWidth, boxHeight) / 8, 1);
    // Example: box 200 x 150 makes eighth 25; a 4000 x 3000 photo read at divisor 4 is 1000 x 750,
    // so r = 750 / 25 = 30 and the divisor is 8. A 400 x 300 photo gives 100 x 75, r = 3, divisor
    // 2.
    const int r = qMin(firstWidth, firstHeight) / eighth;
    if (r < 2)
        return 1;
    if (r < 4)
        return 2;
    if (r < 8)
        return 4;
    return 8;
}

void FitIntoBox(int width, int height, int boxWidth, int boxHeight, int& fittedWidth,
                int& fittedHeight) {
    const double heightRatio = height > boxHeight ? double(boxHeight) / height : 1.0;
    const double widthRatio = width > boxWidth ? double(boxWidth) / width : 1.0;
    // The smaller ratio wins so both sides fit: 400 x 300 into 200 x 200 gives ratios 0.667 and
    // 0.5, so s = 0.5 and 200 x 150. A picture already inside the box keeps s = 1.
    const double s = qMin(heightRatio, widthRatio);
    fittedWidth = RoundHalfEven(width * s);
    fittedHeight = RoundHalfEven(height * s);
}

void LoadFittedPicture(const QString& path, int boxWidth, int boxHeight, TBitmap* target,
                       QString& dimensionText, bool reducedJpeg, TJPEGImage& jpegReceiver,
                       TPicture& pictureReceiver, int& fittedWidth, int& fittedHeight) {
    // Emptied before anything can throw, so a failed load leaves no earlier picture in the target.
    if (target)
        target->SetSize(0, 0);
    const QString extension = ExtractExtension(path);
    const bool jpegPath =
        reducedJpeg && (extension == QLatin1String(".jpg") || extension == QLatin1String(".jpeg"));

    const TGraphic* graphic = nullptr;
    int w = 0;
    int h = 0;
    QString text;
    if (jpegPath) {
        jpegReceiver.Clear(); // nothing of the previous file survives a failed load
        jpegReceiver.SetScale(FirstJpegDivisor(boxWidth, boxHeight));
        jpegReceiver.LoadFromFile(path); // header only: the size at every scale
        const int divisor =
            ChooseJpegDivisor(boxWidth, boxHeight, jpegReceiver.Width(), jpegReceiver.Height());
        jpegReceiver.SetScale(divisor);
        jpegReceiver.Decode();
        w = jpegReceiver.Width();
        h = jpegReceiver.Height();
        // The decoded size is multiplied back up by the divisor to stand for the file's own size.
        text = QStringLiteral("%1x%2").arg(w * divisor).arg(h * divisor);
        graphic = &jpegReceiver;
    } else {
        // Only as much picture as the box needs: the size the file declares decides the fit and
        // the text, the reduced picture is what gets drawn.
        pictureReceiver.LoadReducedFromFile(path, QSize(boxWidth, boxHeight));
        graphic = pictureReceiver.Graphic();
        const QSize declared = graphic->DeclaredSize();
        w = declared.width();
        h = declared.height();
        text = QStringLiteral("%1x%2").arg(w).arg(h);
    }

    int fw = 0;
    int fh = 0;
    FitIntoBox(w, h, boxWidth, boxHeight, fw, fh);
    // A zero fitted size skips drawing and leaves the target empty.
    if (target && fw > 0 && fh > 0) {
        // Drawn on a separate bitmap whose painter ends before the move, so the target changes
        // only once drawing has succeeded.
        TBitmap drawn;
        drawn.SetSize(fw, fh);
        {
            QPainter painter(&drawn.Image());
            StretchGraphic(painter, *graphic, QRect(0, 0, fw, fh));
        }
        *target = std::move(drawn);
    }
    // The outputs are written only here, after every step that can throw.
    dimensionText = text;
    fittedWidth = fw;
    fittedHeight = fh;
}

void LoadFittedPreview(const QString& path, int boxWidth, int boxHeight, TBitmap* target,
                       QString& dimensionText, bool reducedJpeg) {
    // The receivers are local and go at return, so only the target and the text outlive the call.
    TJPEGImage jpeg;
    TPicture picture;
    int fittedWidth = 0;
    int fittedHeight = 0;
    LoadFittedPicture(path, boxWidth, boxHeight, target, dimensionText, reducedJpeg, jpeg, picture,
                      fittedWidth, fittedHeight);
}
