// SPDX-License-Identifier: MIT
// Questions and dialogs open above the window they belong to, modal, with the focus: from the
// main window, from an always-on-top folder window, and the replace question of a paste above
// the progress window.
#include "ViewerFixture.h"

#include "dialogs/FileProgressDialog.h"
#include "dialogs/ReplaceQuestion.h"

#include <QPushButton>
#include <QTreeView>
#include <QWindow>
#include <memory>

namespace {

class DialogStackingTest : public ViewerFixture {
protected:
    // What the first modal window looked like once it was up; it is then closed by `close`.
    struct Seen {
        QString title;
        QWindow* transientParent = nullptr;
        bool modal = false;
        bool onTop = false;
        bool active = false;
        bool progressShown = false;
    };
    void ObserveNextModal(Seen* seen, const std::function<void(QWidget*)>& close) {
        auto* poll = new QTimer;
        poll->setInterval(5);
        auto rounds = std::make_shared<int>(0);
        QObject::connect(poll, &QTimer::timeout, poll, [this, poll, seen, close, rounds] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible())
                return;
            seen->title = modal->windowTitle();
            // It is given the focus once it is on the screen; a while is allowed for that.
            if (QApplication::activeWindow() != modal && ++*rounds < 40)
                return;
            poll->stop();
            poll->deleteLater();
            seen->transientParent = modal->windowHandle()->transientParent();
            seen->modal = modal->isModal();
            seen->onTop = modal->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
            seen->active = QApplication::activeWindow() == modal;
            auto* progress = Form().findChild<TFileProgressDialog*>();
            seen->progressShown = progress && progress->isVisible();
            close(modal);
        });
        poll->start();
    }
    static void Reject(QWidget* modal) { static_cast<QDialog*>(modal)->reject(); }
};

TEST_F(DialogStackingTest, AQuestionFromTheMainWindowOpensOverIt) {
    OpenImages({QStringLiteral("a.png")});
    WriteRegString(RegNames::ShowDeletePrompt, QStringLiteral("True"));
    Seen seen;
    ObserveNextModal(&seen, Reject);
    Key(Qt::Key_Delete);
    EXPECT_EQ(seen.title, QStringLiteral("Delete Image?"));
    EXPECT_TRUE(seen.modal);
    EXPECT_TRUE(seen.active);
    EXPECT_EQ(seen.transientParent, Form().windowHandle());
    EXPECT_FALSE(seen.onTop); // nothing else stays on top
}

TEST_F(DialogStackingTest, AQuestionFromAFloatingFolderWindowOpensOverThatWindow) {
    TFolderViewForm* view = OpenImages({QStringLiteral("a.png"), QStringLiteral("b.png")});
    view->FloatView();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    QApplication::setActiveWindow(view);
    view->DetailsView()->setFocus();
    Seen seen;
    ObserveNextModal(&seen, Reject);
    QTest::keyClick(view->DetailsView(), Qt::Key_Delete);
    EXPECT_EQ(seen.title, QStringLiteral("Delete Image?"));
    EXPECT_TRUE(seen.modal);
    EXPECT_TRUE(seen.active);
    ASSERT_NE(view->windowHandle(), nullptr);
    EXPECT_EQ(seen.transientParent, view->windowHandle());
    EXPECT_TRUE(seen.onTop); // as high as the window it belongs to
}

TEST_F(DialogStackingTest, TheReplaceQuestionOfAPasteOpensOverTheProgressWindow) {
    TFolderViewForm* source = OpenImages({QStringLiteral("a.png")}, QStringLiteral("F"));
    TFolderViewForm* target = OpenImages({QStringLiteral("a.png")}, QStringLiteral("G"));
    Form().CopyToFileClipboard(source->Model(), false);
    // The source floats, always on top, while the main window pastes into its current folder.
    source->FloatView();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(source));
    QApplication::setActiveWindow(&Form());
    Seen seen;
    ObserveNextModal(&seen, [](QWidget* modal) {
        auto* question = qobject_cast<TReplaceQuestion*>(modal);
        ASSERT_NE(question, nullptr);
        question->button(QMessageBox::No)->click();
    });
    Form().PasteFileClipboard(target);
    EXPECT_EQ(seen.title, QStringLiteral("Replace File?"));
    EXPECT_TRUE(seen.progressShown);
    EXPECT_TRUE(seen.active);
    EXPECT_TRUE(seen.onTop);
    auto* progress = Form().findChild<TFileProgressDialog*>();
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(seen.transientParent, progress->windowHandle());
}

} // namespace
