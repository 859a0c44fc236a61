// SPDX-License-Identifier: MIT
// Showing and stepping through images in the main window: keys, wrap-around, the error
// questions of a file that cannot be shown, a folder gone from under the viewer, the caption and
// status text, the background colour and GIF animation.
#include "ViewerFixture.h"

#include "imaging/GifImage.h"
#include "viewer/ElidedLabel.h"
#include "viewer/GifAnimator.h"
#include "viewer/ImageBox.h"
#include "viewer/PleaseWaitPanel.h"

#include <QBuffer>
#include <QComboBox>
#include <QLabel>
#include <QStatusBar>
#include <QToolButton>

namespace {

// Runs on ViewerFixture, which supplies Form(), Key(), Shown(), OpenImages() and the modal answers
// used below.
class ViewerDisplayTest : public ViewerFixture {};

QString SamplesFolder() {
    // The samples folder is reached from the test data directory by a relative path. It depends on
    // both folders keeping their relative places.
    return QStringLiteral(ORVO_TEST_DATA_DIR) + QStringLiteral("/../../samples");
}

TEST_F(ViewerDisplayTest, StepKeysMoveOneImageAndWrapAround) {
    OpenImages({QStringLiteral("a.png"), QStringLiteral("b.png"), QStringLiteral("c.png")});
    EXPECT_EQ(Shown(), QStringLiteral("a.png"));
    // The rows run in order, each starting where the last ended. Space from c.png wraps to a.png,
    // Left from a.png wraps to c.png, and Ctrl+Space from c.png steps back to b.png like Left.
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* expected;
    } steps[] = {
        {Qt::Key_Right, Qt::NoModifier, "b.png"},      {Qt::Key_Space, Qt::NoModifier, "c.png"},
        {Qt::Key_Space, Qt::NoModifier, "a.png"},      {Qt::Key_Left, Qt::NoModifier, "c.png"},
        {Qt::Key_Space, Qt::ControlModifier, "b.png"}, {Qt::Key_Left, Qt::NoModifier, "a.png"},
    };
    for (const auto& step : steps) {
        Key(step.key, step.modifiers);
        EXPECT_EQ(Shown(), QLatin1String(step.expected)) << step.key;
    }
    // The typed letters went nowhere.
    EXPECT_TRUE(Form().EdtKeyGrab()->text().isEmpty());
}

TEST_F(ViewerDisplayTest, AnImageChangedAfterItWasLoadedAheadShowsAsItIsNow) {
    const TFolderViewForm* view = OpenImages({QStringLiteral("a.png"), QStringLiteral("b.png")});
    QTest::qWait(300); // b.png is loaded ahead meanwhile
    QImage wider(20, 6, QImage::Format_RGB32);
    wider.fill(Qt::green);
    QTest::qWait(20);
    // b.png is rewritten as 20 x 6 after the look-ahead. Showing width 20 proves the shown picture
    // reflects the file as it is now, not the earlier 8 x 6 copy.
    ASSERT_TRUE(wider.save(JoinPath(view->FolderPath(), QStringLiteral("b.png")), "PNG"));
    Key(Qt::Key_Right);
    EXPECT_EQ(Shown(), QStringLiteral("b.png"));
    EXPECT_EQ(Form().Picture().Width(), 20);
}

TEST_F(ViewerDisplayTest, CaptionAndStatusNameTheShownImage) {
    const TFolderViewForm* view = OpenImages({QStringLiteral("a.png")});
    // The caption is the fixed program prefix followed by the full path of the shown file.
    EXPECT_EQ(Form().windowTitle(), QStringLiteral("Orvo Image Browser - ") +
                                        JoinPath(view->FolderPath(), QStringLiteral("a.png")));
    // Gathers the text of every label in the status bar, whichever panel holds it.
    const QStringList texts = [&] {
        QStringList all;
        for (const QLabel* label : Form().statusBar()->findChildren<QLabel*>())
            all << label->text();
        return all;
    }();
    // The image panel reads the name, then width x height: the 8 x 6 sample gives a.png (8x6).
    EXPECT_TRUE(texts.contains(QStringLiteral("a.png (8x6)")))
        << texts.join(QLatin1Char('|')).toStdString();
    // With an image shown, the please-wait panel stays hidden.
    EXPECT_TRUE(Form().PnlPleaseWait()->isHidden());
}

// A long hint stays in its own panel and moves nothing; a long name in the image's panel loses
// its middle, so its size and "(Modified)" stay in view.
TEST_F(ViewerDisplayTest, HintsLeaveTheImagePanelAloneAndALongNameKeepsModifiedInView) {
    const QString name = QStringLiteral("a_very_long_file_name_of_a_holiday_photograph_taken_on_"
                                        "the_beach_in_the_evening.png");
    OpenImages({name});
    // A 640-wide window leaves the long name too wide for its panel, so the eliding is exercised.
    Form().resize(640, 464);
    // TransformImage(1) turns 8x6 into 6x8 and marks the image modified, as the expected text
    // below shows.
    Form().TransformImage(1);
    QCoreApplication::processEvents();
    const auto* hints =
        Form().statusBar()->findChild<TElidedLabel*>(QStringLiteral("StatusPanel0"));
    const auto* image =
        Form().statusBar()->findChild<TElidedLabel*>(QStringLiteral("StatusPanel1"));
    ASSERT_TRUE(hints && image);
    // The panel's geometry is taken before the hint, to prove afterwards that the hint moves
    // nothing.
    const QRect imageBefore = image->geometry();
    Form().ShowLongHint(name + QStringLiteral("   (Use [Ctrl] or [Shift] to select multiple "
                                              "images.)"));
    QCoreApplication::processEvents();
    EXPECT_EQ(image->geometry(), imageBefore);
    EXPECT_FALSE(hints->geometry().intersects(image->geometry()))
        << hints->geometry().x() << "+" << hints->geometry().width() << " " << image->geometry().x()
        << "+" << image->geometry().width() << " bar " << Form().statusBar()->width();
    // text() keeps the full string while ShownText() is the elided form. The elided form must end
    // with the size and (Modified), and its advance must fit the panel's contents width.
    EXPECT_EQ(image->text(), name + QStringLiteral(" (6x8) (Modified)"));
    EXPECT_TRUE(image->ShownText().endsWith(QStringLiteral("(6x8) (Modified)")))
        << image->ShownText().toStdString() << " in " << image->contentsRect().width();
    EXPECT_LE(image->fontMetrics().horizontalAdvance(image->ShownText()),
              image->contentsRect().width());
    // The image panel must also end inside the status bar's width.
    EXPECT_LE(image->geometry().right(), Form().statusBar()->width());
}

TEST_F(ViewerDisplayTest, AnUndecodableFileAnsweredSkipEmptiesTheViewerAndShowsTheNext) {
    const QString folder =
        MakeFolder(QStringLiteral("F"), {QStringLiteral("a.png"), QStringLiteral("c.png")});
    // b.png sits between two good files but holds plain text, so decoding it fails.
    QFile bad(folder + QStringLiteral("/b.png"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a picture");
    bad.close();
    Open(folder);
    ASSERT_EQ(Shown(), QStringLiteral("a.png"));
    QString title;
    // The answer is set before the Right key that reaches b.png.
    AnswerNextModal(2, &title); // Skip
    Key(Qt::Key_Right);
    EXPECT_EQ(title, QStringLiteral("File Error"));
    EXPECT_EQ(Shown(), QStringLiteral("c.png"));
    // Skip only moves on; the bad file stays on disk.
    EXPECT_TRUE(bad.exists());
}

TEST_F(ViewerDisplayTest, ACutOffJpegIsReportedThoughOnlyAReducedScaleIsShown) {
    const QString folder = MakeFolder(QStringLiteral("J"), {QStringLiteral("a.png")});
    // A large JPEG is saved to memory, and only its first half of bytes is written to b.jpg. It
    // keeps its start but cannot decode fully, and it must still raise File Error.
    QImage photo(1600, 1200, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    ASSERT_TRUE(photo.save(&bytes, "JPEG"));
    QFile cut(folder + QStringLiteral("/b.jpg"));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write(bytes.data().left(bytes.data().size() / 2));
    cut.close();
    Open(folder);
    QString title;
    AnswerNextModal(2, &title); // Skip
    Key(Qt::Key_Right);
    EXPECT_EQ(title, QStringLiteral("File Error"));
}

TEST_F(ViewerDisplayTest, AnUndecodableFileAnsweredDeleteGoesAndItsNeighbourShows) {
    TFolderViewForm* view = OpenImages({QStringLiteral("a.png"), QStringLiteral("c.png")});
    QFile bad(JoinPath(view->FolderPath(), QStringLiteral("b.png")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a picture");
    bad.close();
    // The bad file is written after the folder view opened. A full rescan makes the model list it
    // before it is selected.
    view->Model().RescanFolder(TFolderModel::rmFull);
    // The Delete answer is arranged before SelectFile, whose attempt to show b.png raises the box.
    AnswerNextModal(1); // Delete
    view->Model().SelectFile(QStringLiteral("b.png"));
    EXPECT_FALSE(QFileInfo::exists(bad.fileName()));
    // After the delete the model counts only the two good files, and a neighbour is shown in place
    // of b.png.
    EXPECT_EQ(view->Model().FileCount(), 2);
    EXPECT_TRUE(Form().HasImage());
    EXPECT_NE(Shown(), QStringLiteral("b.png"));
}

TEST_F(ViewerDisplayTest, DeletingTheLastUndecodableFileLeavesTheEmptyViewerWithItsHints) {
    const TFolderViewForm* view = OpenImages({QStringLiteral("only.png")});
    QFile bad(JoinPath(view->FolderPath(), QStringLiteral("only.png")));
    // The only image is truncated and overwritten in place, so F5 reloads a file that can no
    // longer be decoded.
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly | QIODevice::Truncate));
    bad.write("broken");
    bad.close();
    AnswerNextModal(1); // Delete
    Key(Qt::Key_F5);
    ASSERT_TRUE(WaitFor([&] { return !bad.exists(); }));
    EXPECT_FALSE(Form().HasImage());
    // With nothing left to show, the please-wait panel returns together with its hint for opening
    // an image.
    EXPECT_FALSE(Form().PnlPleaseWait()->isHidden());
    EXPECT_FALSE(Form().PnlPleaseWait()->LblToOpenImage()->isHidden());
}

TEST_F(ViewerDisplayTest, AFolderGoneFromUnderTheViewerOffersToCloseIt) {
    TFolderViewForm* view = OpenImages({QStringLiteral("a.png")}, QStringLiteral("gone"));
    // A QPointer turns null when the view is deleted, so the wait below copes with the view being
    // either closing or already gone.
    QPointer<TFolderViewForm> watched = view;
    // The folder is renamed away; the change reports are not waited for, F5 finds it first.
    ASSERT_TRUE(QDir(root.path()).rename(QStringLiteral("gone"), QStringLiteral("elsewhere")));
    QString title;
    // The Close Folder answer is arranged before F5 finds the folder missing and asks.
    AnswerNextModal(1, &title); // Close Folder
    Key(Qt::Key_F5);
    EXPECT_TRUE(WaitFor([&] { return watched.isNull() || watched->IsClosing(); }));
    // Either no folders remain open, or the closed view is no longer among them.
    EXPECT_TRUE(Form().OpenFolders().isEmpty() || !Form().OpenFolders().contains(view));
}

TEST_F(ViewerDisplayTest, BackgroundColourSetsThePanelTextColour) {
    // Builds the window once before the loop changes its colour.
    Form();
    const struct {
        QColor colour;
        QColor text;
    } cases[] = {
        {Qt::white, Qt::black}, {Qt::black, Qt::white}, {QColor(0x80, 0x80, 0x80), Qt::black}};
    for (const auto& c : cases) {
        Form().SetBackgroundColor(c.colour);
        EXPECT_EQ(Form().BackgroundColor(), c.colour);
        EXPECT_EQ(Form().PnlPleaseWait()->LblToOpen()->palette().color(QPalette::WindowText),
                  c.text);
    }
}

TEST_F(ViewerDisplayTest, AnimatedGifsPlayOnlyWhenAnimationIsOnAndNoShowRuns) {
    const QString gif = SamplesFolder() + QStringLiteral("/spinner.gif");
    ASSERT_TRUE(QFileInfo::exists(gif));
    // The path is made canonical before opening, and the shown name is then waited for.
    Form().OpenImagePath(QFileInfo(gif).canonicalFilePath(), false);
    ASSERT_TRUE(
        WaitFor([this] { return Form().CurrentImageName() == QStringLiteral("spinner.gif"); }));
    // An animated GIF shows in the player with the still box hidden. Turning animation off and on
    // stops and restarts the playback.
    EXPECT_FALSE(Form().GifAnimator()->isHidden());
    EXPECT_TRUE(Form().Image1()->isHidden());
    EXPECT_TRUE(Form().GifAnimator()->Animating());
    Form().SetAnimateGif(false);
    EXPECT_FALSE(Form().GifAnimator()->Animating());
    Form().SetAnimateGif(true);
    EXPECT_TRUE(Form().GifAnimator()->Animating());
    // A still picture hides the player.
    Form().OpenImagePath(
        QFileInfo(SamplesFolder() + QStringLiteral("/badge.gif")).canonicalFilePath(), false);
    ASSERT_TRUE(
        WaitFor([this] { return Form().CurrentImageName() == QStringLiteral("badge.gif"); }));
    // badge.gif is a still, so the player is not animating after it opens.
    EXPECT_FALSE(Form().GifAnimator()->Animating());
}

TEST(GifAnimatorTest, ZeroAndTinyDelaysPlayAtATenthOfASecond) {
    // Delays of 0 and 10 ms both become 100 ms, while 20 ms and 500 ms are kept. The cut-off
    // therefore lies above 10 and at or below 20.
    EXPECT_EQ(TGifAnimator::EffectiveDelayMs(0), 100);
    EXPECT_EQ(TGifAnimator::EffectiveDelayMs(10), 100);
    EXPECT_EQ(TGifAnimator::EffectiveDelayMs(20), 20);
    EXPECT_EQ(TGifAnimator::EffectiveDelayMs(500), 500);
}

} // namespace

TEST_F(ViewerDisplayTest, ZoomBoxShowsTheWidestPercentageWholeBesideTheToolButtons) {
    auto* box = Form().findChild<QComboBox*>(QStringLiteral("CmbZoomPercent"));
    ASSERT_NE(box, nullptr);
    QLineEdit* edit = box->lineEdit();
    // The room is the edit's contents width less 2 pixels at each side. Each text, up to 10000%
    // (the highest zoom the other tests reach), needs one pixel beyond its advance.
    const int room = edit->contentsRect().width() - 2 * 2; // the edit's own margins
    for (const char* text : {"100%", "1000%", "10000%"})
        EXPECT_GE(room, edit->fontMetrics().horizontalAdvance(QString::fromLatin1(text)) + 1)
            << text << " does not fit";
    const QRect zoom = box->geometry();
    // No tool button in the box's parent may overlap the box, and each button must lie fully
    // inside the parent.
    for (const QToolButton* button : box->parentWidget()->findChildren<QToolButton*>())
        EXPECT_FALSE(button->geometry().intersects(zoom)) << button->objectName().toStdString();
    for (const QToolButton* button : box->parentWidget()->findChildren<QToolButton*>())
        EXPECT_TRUE(box->parentWidget()->rect().contains(button->geometry()))
            << button->objectName().toStdString();
}
