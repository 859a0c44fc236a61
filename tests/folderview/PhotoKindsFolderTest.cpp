// SPDX-License-Identifier: MIT
// A folder of the photo kinds (WebP, TIFF, HEIF, AVIF) opened with the real model, cache and
// loader: every picture is listed with its type and thumbnailed with its own size as text.
#include "FakeFolderViewHost.h"

#include "folderview/BitmapCache.h"
#include "folderview/FolderListModel.h"
#include "folderview/FolderModel.h"

#include "../imaging/PhotoKindFixtures.h"

#include <QPainter>

#include "EventLoopWait.h"

using namespace photo_fixtures;

namespace {

// Adds to the shared folder fixture a helper that writes raw bytes into the folder under a given
// name before the folder is opened.
class PhotoKindsFolderTest : public FolderModelFixture {
protected:
    void Make(const QString& name, const QByteArray& bytes) {
        QFile file(PathOf(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Comparing the written count with the size makes a short write fail here; an ASSERT in a
        // void helper only returns from the helper, not from the test.
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
};

TEST_F(PhotoKindsFolderTest, ThePhotoKindsAreListedTypedAndThumbnailed) {
    QImage picture(96, 64, QImage::Format_RGB32);
    picture.fill(QColor(30, 40, 210));
    Make(QStringLiteral("a.webp"), EncodeWebp(picture));
    Make(QStringLiteral("b.tif"), EncodeTiff(picture));
    Make(QStringLiteral("c.heic"), EncodeHeif(picture, HeifCodec::Hevc, 80));
    Make(QStringLiteral("d.avif"), EncodeHeif(picture, HeifCodec::Av1));
    // Only the little-endian TIFF signature and junk follow, so the file is listed by its
    // uppercase extension and typed as TIFF, but must end with the error thumbnail.
    Make(QStringLiteral("e.TIFF"), QByteArray("II*\0damaged", 11));
    // Not a photo kind, so it is expected to be absent from the listed names below.
    Make(QStringLiteral("notes.txt"), QByteArray("text"));
    QImage error(ThumbSize, ThumbSize, QImage::Format_RGB32);
    error.fill(Qt::magenta);
    model->SetErrorThumbnail(error);
    model->SetLoaderTiming({1, 1, 1, 1});

    OpenFolder();
    const QStringList listed{QStringLiteral("a.webp"), QStringLiteral("b.tif"),
                             QStringLiteral("c.heic"), QStringLiteral("d.avif"),
                             QStringLiteral("e.TIFF")};
    ASSERT_EQ(model->ImageFiles(), listed);
    const char* types[] = {"WebP Image", "TIFF Image", "HEIF Image", "AVIF Image", "TIFF Image"};
    const FolderListModel& rows = model->ListModel();
    for (int i = 0; i < listed.size(); ++i)
        EXPECT_EQ(
            rows.data(rows.index(rows.RowOf(listed[i]), FolderListModel::TypeColumn)).toString(),
            QString::fromLatin1(types[i]));

    // Pumps events until all five files, the damaged one included, count as loaded.
    ASSERT_TRUE(ProcessEventsUntil([&] { return model->LoadedCount() == 5; }));
    // Five slots wide and one slot high and painted from x = 0, so slot i's tile starts at x = i *
    // SlotWidth.
    QImage strip(5 * SlotWidth, SlotWidth, QImage::Format_RGB32);
    {
        QPainter painter(&strip);
        model->Cache().PaintStrip(painter, 0, strip.width());
    }
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(listed[i].toStdString());
        EXPECT_EQ(rows.Find(listed[i])->dimensions, QStringLiteral("96x64"));
        // Samples the tile's middle, taking the tile as set 2 pixels in from its slot's corner on
        // each axis.
        const QColor centre =
            strip.pixelColor(i * SlotWidth + 2 + ThumbSize / 2, 2 + ThumbSize / 2);
        // Lossy codecs shift the colour, so the red and blue channels only need to be within 40 of
        // the fill in total.
        EXPECT_LT(std::abs(centre.blue() - 210) + std::abs(centre.red() - 30), 40)
            << centre.name().toStdString();
    }
    // The damaged one gets the error thumbnail and no dimensions.
    EXPECT_EQ(rows.Find(QStringLiteral("e.TIFF"))->dimensions, QString());
    EXPECT_EQ(strip.pixelColor(4 * SlotWidth + 2 + ThumbSize / 2, 2 + ThumbSize / 2),
              QColor(Qt::magenta));
}

} // namespace
