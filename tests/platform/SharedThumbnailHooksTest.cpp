// SPDX-License-Identifier: MIT
// The program's own renames, moves, copies, deletions and saves keep the desktop's shared
// thumbnails true (the tests' cache folder is a temporary one, see TestMain.cpp).
#include "imaging/Bitmap.h"
#include "imaging/PictureSaving.h"
#include "imaging/SharedThumbnails.h"
#include "platform/FileOperations.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using F = TSharedThumbnails::Flavour;

class SharedThumbnailHooksTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(from_.isValid() && to_.isValid()); }

    // Each call makes a new store object on the default root. The entries live on disk, so
    // separate calls see the same thumbnails.
    static TSharedThumbnails Store() {
        return TSharedThumbnails(TSharedThumbnails::DefaultRoot(), {});
    }
    // A picture file with a valid normal thumbnail and a failure entry.
    static QString Thumbnailed(const QTemporaryDir& dir, const char* name) {
        const QString path = dir.filePath(QString::fromUtf8(name));
        QImage image(20, 10, QImage::Format_RGB32);
        image.fill(Qt::red);
        EXPECT_TRUE(image.save(path, "PNG"));
        // Storing both a normal thumbnail and a failure entry lets each test tell whether one,
        // both or neither kind was carried or dropped.
        EXPECT_TRUE(Store().StoreNormal(QFileInfo(path), image, image.size()));
        EXPECT_TRUE(Store().StoreFailure(QFileInfo(path)));
        return path;
    }
    static bool HasEntries(const QString& path) {
        // True if either kind of entry still exists at the path the store derives from the file's
        // path.
        return QFileInfo::exists(Store().PathFor(F::Normal, path)) ||
               QFileInfo::exists(Store().PathFor(F::Fail, path));
    }

    QTemporaryDir from_;
    QTemporaryDir to_;
};

TEST_F(SharedThumbnailHooksTest, ARenameMovesTheThumbnailToTheNewName) {
    const QString old = Thumbnailed(from_, "Urlaub 1.png");
    const QString renamed = from_.filePath(QStringLiteral("Sommer in Wien.png"));
    ASSERT_TRUE(RenameWithoutReplacing(old, renamed));
    EXPECT_FALSE(HasEntries(old));
    EXPECT_TRUE(Store().Find(QFileInfo(renamed)));
    // A rename carries the normal thumbnail to the new name but not the failure entry.
    EXPECT_FALSE(QFileInfo::exists(Store().PathFor(F::Fail, renamed)));
}

TEST_F(SharedThumbnailHooksTest, AMoveCarriesTheThumbnailByRenameOrByCopy) {
    const QString a = Thumbnailed(from_, "a.png");
    const QString b = Thumbnailed(from_, "b.png");
    FileOpCallbacks callbacks;
    callbacks.fault = [&](FileOpFault fault, const QString& source) {
        // True is answered only for a cross-device fault on b, which per the note sends b through
        // copy and removal, while a goes by rename. Both routes must leave the thumbnail at the
        // destination and none at the source.
        return fault == FileOpFault::CrossDevice && source == b; // b is copied and removed
    };
    const FileOpResult result = MoveFiles({a, b}, to_.path(), callbacks);
    ASSERT_TRUE(result.Success());
    for (const QString& moved : {a, b}) {
        EXPECT_FALSE(HasEntries(moved));
        EXPECT_TRUE(Store().Find(QFileInfo(to_.filePath(QFileInfo(moved).fileName()))));
    }
}

TEST_F(SharedThumbnailHooksTest, ACopyOverAFileDropsTheReplacedFilesThumbnail) {
    const QString source = Thumbnailed(from_, "a.png");
    const QString target = Thumbnailed(to_, "a.png");
    FileOpCallbacks callbacks;
    // Always agreeing to replace makes the copy overwrite the thumbnailed target.
    callbacks.askReplace = [](const ReplaceQuery&) { return ReplaceAnswer::Yes; };
    ASSERT_TRUE(CopyFiles({source}, to_.path(), callbacks).Success());
    // The overwritten file's entries are gone, while the source, still in place, keeps its
    // thumbnail.
    EXPECT_FALSE(HasEntries(target));
    EXPECT_TRUE(Store().Find(QFileInfo(source)));
}

TEST_F(SharedThumbnailHooksTest, ADeleteRemovesTheEntries) {
    const QString path = Thumbnailed(from_, "gone.png");
    ASSERT_TRUE(DeleteFiles({path}).AllGone());
    EXPECT_FALSE(HasEntries(path));
}

TEST_F(SharedThumbnailHooksTest, ASaveRemovesTheEntriesOfTheWrittenFile) {
    const QString path = Thumbnailed(from_, "saved.png");
    TBitmap bitmap;
    bitmap.SetSize(30, 30);
    // Saving over the file removes its entries, because they described the picture that was there
    // before.
    SavePictureAs(bitmap, path);
    EXPECT_FALSE(HasEntries(path));
}

} // namespace
