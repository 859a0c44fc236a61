// SPDX-License-Identifier: MIT
#include "imaging/SharedThumbnails.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Folders are readable, writable and searchable only by the owner. Files are readable and writable
// only by the owner.
constexpr auto PrivateFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr auto PrivateFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

QImage Solid(int width, int height, QColor colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Returns only the nine owner, group and other bits, so equality against PrivateFolder or
// PrivateFile also fails on any extra group or other bit.
QFileDevice::Permissions OwnerGroupOther(const QString& path) {
    // Qt reports the owner's bits twice (as owner and as user); compare the real mode bits.
    return QFileInfo(path).permissions() &
           (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
            QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
}

// Source files go in one temporary folder and the store lives in "thumbnails" under another. That
// root is not created in SetUp, so the store must create it.
class SharedThumbnailsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(files_.isValid());
        ASSERT_TRUE(cache_.isValid());
        root_ = cache_.path() + QStringLiteral("/thumbnails");
    }
    // Builds a new store on every call with the same root and one excluded folder, so whatever one
    // call writes is seen by the next only through the files under the root.
    TSharedThumbnails Store() const { return TSharedThumbnails(root_, {excluded_}); }
    QString MakeFile(const QString& name, QColor colour = Qt::red) {
        const QString path = files_.path() + QLatin1Char('/') + name;
        // EXPECT rather than ASSERT, since a helper that returns a value cannot use ASSERT.
        EXPECT_TRUE(Solid(40, 30, colour).save(path, "PNG"));
        return path;
    }
    // The file is opened read-write because setFileTime needs an open file. An ASSERT failure here
    // returns only from this helper.
    static void SetTime(const QString& path, qint64 seconds) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::fromSecsSinceEpoch(seconds),
                                     QFileDevice::FileModificationTime));
    }

    QTemporaryDir files_;
    QTemporaryDir cache_;
    QString root_;
    QString excluded_ = QDir::tempPath() + QStringLiteral("/not-this-one");
};

TEST(SharedThumbnailNames, FileUriIsPercentEncodedUtf8WithThreeSlashes) {
    const struct {
        const char* path;
        const char* uri;
    } cases[] = {
        {"/home/jens/photos/me.png", "file:///home/jens/photos/me.png"},
        {"/a b/Ferien in Köln.jpg", "file:///a%20b/Ferien%20in%20K%C3%B6ln.jpg"},
        {"/x/#1 100%[a]?.jpg", "file:///x/%231%20100%25%5Ba%5D%3F.jpg"},
        {"/x/it's (1)+=,&$~!@:*.jpg", "file:///x/it's%20(1)+=,&$~!@:*.jpg"},
        {"/x/日本.png", "file:///x/%E6%97%A5%E6%9C%AC.png"},
        {"/x/./y/../z.png", "file:///x/z.png"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TSharedThumbnails::FileUri(QString::fromUtf8(c.path)), QString::fromUtf8(c.uri));
}

// The expected name is the lowercase hex MD5 of the URI's bytes followed by ".png".
TEST(SharedThumbnailNames, NameIsTheMd5OfTheUri) {
    EXPECT_EQ(
        TSharedThumbnails::ThumbnailFileName(QStringLiteral("file:///home/jens/photos/me.png")),
        QStringLiteral("c6ee772d9e49320e97ec29a7eb5b1697.png"));
}

// An absolute XDG_CACHE_HOME is used as given. A relative one falls back to .cache in the home
// folder. The saved value is put back afterwards, since EXPECT failures do not stop the test.
TEST(SharedThumbnailNames, RootFollowsXdgCacheHome) {
    const QByteArray saved = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", "/somewhere/cache");
    EXPECT_EQ(TSharedThumbnails::DefaultRoot(), QStringLiteral("/somewhere/cache/thumbnails"));
    qputenv("XDG_CACHE_HOME", "relative/is/ignored");
    EXPECT_EQ(TSharedThumbnails::DefaultRoot(),
              QDir::homePath() + QStringLiteral("/.cache/thumbnails"));
    qputenv("XDG_CACHE_HOME", saved);
}

// The stored picture is scaled to the normal size: 500 x 375 becomes 128 x 96 (375 × 128 / 500).
// The image-size chunks carry the declared 4000 x 3000, not the size of the image handed in.
TEST_F(SharedThumbnailsTest, WrittenThumbnailHasTheStandardNameSizeChunksAndModes) {
    const QString file = MakeFile(QStringLiteral("Ferien in Köln.png"));
    SetTime(file, 1'600'000'123);
    ASSERT_TRUE(
        Store().StoreNormal(QFileInfo(file), Solid(500, 375, Qt::green), QSize(4000, 3000)));

    const QString uri = TSharedThumbnails::FileUri(file);
    // The expected path is derived independently: root, "normal", the MD5 hex of the URI's UTF-8
    // bytes, then ".png".
    const QString expected =
        root_ + QStringLiteral("/normal/") +
        QString::fromLatin1(
            QCryptographicHash::hash(uri.toUtf8(), QCryptographicHash::Md5).toHex()) +
        QStringLiteral(".png");
    ASSERT_TRUE(QFileInfo::exists(expected));
    QImageReader reader(expected);
    EXPECT_EQ(reader.format(), QByteArray("png"));
    const QImage written = reader.read();
    EXPECT_EQ(written.size(), QSize(128, 96));
    EXPECT_EQ(written.text(QStringLiteral("Thumb::URI")), uri);
    // MTime is the file's modification time in whole seconds since the epoch, as set just above.
    EXPECT_EQ(written.text(QStringLiteral("Thumb::MTime")), QStringLiteral("1600000123"));
    EXPECT_EQ(written.text(QStringLiteral("Thumb::Size")), QString::number(QFileInfo(file).size()));
    EXPECT_EQ(written.text(QStringLiteral("Thumb::Image::Width")), QStringLiteral("4000"));
    EXPECT_EQ(written.text(QStringLiteral("Thumb::Image::Height")), QStringLiteral("3000"));
    EXPECT_TRUE(written.text(QStringLiteral("Software")).startsWith(QStringLiteral("Pixdeck2")));

    // The thumbnail file and both folders the store created must be private to the owner.
    EXPECT_EQ(OwnerGroupOther(expected), PrivateFile);
    EXPECT_EQ(OwnerGroupOther(root_), PrivateFolder);
    EXPECT_EQ(OwnerGroupOther(root_ + QStringLiteral("/normal")), PrivateFolder);
    // Nothing but the thumbnail is left in its folder (no temporary file).
    EXPECT_EQ(QDir(root_ + QStringLiteral("/normal")).entryList(QDir::Files | QDir::Hidden).size(),
              1);
}

TEST_F(SharedThumbnailsTest, APictureSmallerThanTheNormalSizeIsNotEnlarged) {
    const QString file = MakeFile(QStringLiteral("small.png"));
    // A 40 x 30 picture is stored at 40 x 30, below the normal size.
    ASSERT_TRUE(Store().StoreNormal(QFileInfo(file), Solid(40, 30, Qt::green), QSize(40, 30)));
    EXPECT_EQ(QImage(Store().PathFor(TSharedThumbnails::Flavour::Normal, file)).size(),
              QSize(40, 30));
}

TEST_F(SharedThumbnailsTest, OnlyAThumbnailOfTheSameUriTimeAndSizeIsFound) {
    const QString file = MakeFile(QStringLiteral("a.png"));
    const QString other = MakeFile(QStringLiteral("b.png"));
    SetTime(file, 1'500'000'000);
    // The 128 x 96 green picture is stored for a 40 x 30 source, and Find hands back both the
    // picture and that declared size.
    ASSERT_TRUE(Store().StoreNormal(QFileInfo(file), Solid(128, 96, Qt::green), QSize(40, 30)));

    const std::optional<TSharedThumbnails::Found> found = Store().Find(QFileInfo(file));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->image.pixelColor(10, 10), QColor(Qt::green));
    EXPECT_EQ(found->sourceSize, QSize(40, 30));

    // The file changed: one second later is another file.
    SetTime(file, 1'500'000'001);
    EXPECT_FALSE(Store().Find(QFileInfo(file)));
    // Restoring the old time makes the same thumbnail match again, so the earlier mismatch left
    // nothing behind.
    SetTime(file, 1'500'000'000);
    EXPECT_TRUE(Store().Find(QFileInfo(file)));

    // The same thumbnail under another file's name: its URI is not that file's.
    SetTime(other, 1'500'000'000);
    // Both files are made the same way, and the copy is given the same time, so its URI chunk,
    // which names a.png, is what keeps it from matching b.png.
    QFile::copy(Store().PathFor(TSharedThumbnails::Flavour::Normal, file),
                Store().PathFor(TSharedThumbnails::Flavour::Normal, other));
    EXPECT_FALSE(Store().Find(QFileInfo(other)));
}

TEST_F(SharedThumbnailsTest, TheLargeThumbnailServesWhenThereIsNoNormalOne) {
    const QString file = MakeFile(QStringLiteral("a.png"));
    // The large thumbnail is written by hand with only the URI and MTime chunks. It is found even
    // without a Thumb::Size chunk, and without image-size chunks it yields an invalid source size.
    QImage large = Solid(256, 192, Qt::blue);
    large.setText(QStringLiteral("Thumb::URI"), TSharedThumbnails::FileUri(file));
    large.setText(QStringLiteral("Thumb::MTime"),
                  QString::number(QFileInfo(file).lastModified().toSecsSinceEpoch()));
    // Created here because the store has written nothing yet.
    QDir().mkpath(root_ + QStringLiteral("/large"));
    ASSERT_TRUE(large.save(Store().PathFor(TSharedThumbnails::Flavour::Large, file), "PNG"));
    const std::optional<TSharedThumbnails::Found> found = Store().Find(QFileInfo(file));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->image.size(), QSize(256, 192));
    EXPECT_FALSE(found->sourceSize.isValid());
}

TEST_F(SharedThumbnailsTest, AFailureIsRememberedWhileTheFileIsUnchanged) {
    const QString file = MakeFile(QStringLiteral("broken.png"));
    SetTime(file, 1'400'000'000);
    EXPECT_FALSE(Store().HasFailed(QFileInfo(file)));
    ASSERT_TRUE(Store().StoreFailure(QFileInfo(file)));
    // Failure entries live in a "fail" subfolder whose name begins with the application's prefix.
    const QString entry = Store().PathFor(TSharedThumbnails::Flavour::Fail, file);
    EXPECT_TRUE(entry.contains(QStringLiteral("/fail/Pixdeck2-")));
    EXPECT_EQ(OwnerGroupOther(entry), PrivateFile);
    EXPECT_TRUE(Store().HasFailed(QFileInfo(file)));
    EXPECT_FALSE(Store().Find(QFileInfo(file))); // a failure is no thumbnail
    // A time nine seconds later makes the remembered failure no longer apply.
    SetTime(file, 1'400'000'009);
    EXPECT_FALSE(Store().HasFailed(QFileInfo(file)));
}

TEST_F(SharedThumbnailsTest, NothingIsStoredForFilesInTheCacheOrTheExcludedFolder) {
    QDir().mkpath(root_ + QStringLiteral("/normal"));
    QDir().mkpath(excluded_);
    const QString inCache = root_ + QStringLiteral("/normal/x.png");
    const QString inTemporary = excluded_ + QStringLiteral("/strip.png");
    // Sources inside the store's own root or inside the excluded folder are refused, both for
    // pictures and for failures.
    for (const QString& path : {inCache, inTemporary}) {
        ASSERT_TRUE(Solid(8, 8, Qt::red).save(path, "PNG"));
        EXPECT_FALSE(Store().MayStore(QFileInfo(path))) << qPrintable(path);
        EXPECT_FALSE(Store().StoreNormal(QFileInfo(path), Solid(8, 8, Qt::red), QSize(8, 8)));
        EXPECT_FALSE(Store().StoreFailure(QFileInfo(path)));
    }
    QFile::remove(inTemporary);
    QDir(excluded_).removeRecursively();
    // The one file left in "normal" is the source x.png written there, so no thumbnail was added.
    EXPECT_EQ(QDir(root_ + QStringLiteral("/normal")).entryList(QDir::Files).size(), 1);
    // A sibling folder whose name merely starts like the excluded one is fine.
    QDir().mkpath(excluded_ + QStringLiteral("-2"));
    const QString sibling = excluded_ + QStringLiteral("-2/a.png");
    ASSERT_TRUE(Solid(8, 8, Qt::red).save(sibling, "PNG"));
    EXPECT_TRUE(Store().MayStore(QFileInfo(sibling)));
    QDir(excluded_ + QStringLiteral("-2")).removeRecursively();
}

TEST_F(SharedThumbnailsTest, ForgetAndMoveKeepEveryFlavourTrue) {
    const QString from = MakeFile(QStringLiteral("old name.png"));
    const QString to = files_.path() + QStringLiteral("/new name.png");
    ASSERT_TRUE(Store().StoreNormal(QFileInfo(from), Solid(128, 96, Qt::green), QSize(40, 30)));
    ASSERT_TRUE(Store().StoreFailure(QFileInfo(from)));
    ASSERT_TRUE(QFile::rename(from, to));
    // Moved is called after the rename, with both paths.
    Store().Moved(from, to);
    using F = TSharedThumbnails::Flavour;
    EXPECT_FALSE(QFileInfo::exists(Store().PathFor(F::Normal, from)));
    EXPECT_FALSE(QFileInfo::exists(Store().PathFor(F::Fail, from)));
    // The picture moved with its file, under the new URI.
    const std::optional<TSharedThumbnails::Found> moved = Store().Find(QFileInfo(to));
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->image.pixelColor(5, 5), QColor(Qt::green));
    EXPECT_EQ(moved->sourceSize, QSize(40, 30));
    EXPECT_EQ(OwnerGroupOther(Store().PathFor(F::Normal, to)), PrivateFile);

    // Forget removes the normal thumbnail kept for the path.
    Store().Forget(to);
    EXPECT_FALSE(QFileInfo::exists(Store().PathFor(F::Normal, to)));
}

TEST_F(SharedThumbnailsTest, AMoveOntoAThumbnailedNameDropsTheReplacedFilesThumbnail) {
    const QString from = MakeFile(QStringLiteral("a.png"));
    const QString to = MakeFile(QStringLiteral("b.png"));
    ASSERT_TRUE(Store().StoreNormal(QFileInfo(to), Solid(128, 96, Qt::blue), QSize(40, 30)));
    QFile::remove(to);
    ASSERT_TRUE(QFile::rename(from, to));
    // The moved file had no thumbnail of its own, so the thumbnail of the file it replaced is
    // removed rather than left to match the new file by name.
    Store().Moved(from, to);
    EXPECT_FALSE(QFileInfo::exists(Store().PathFor(TSharedThumbnails::Flavour::Normal, to)));
}

} // namespace
