// SPDX-License-Identifier: MIT
// Deleting asks first: the question names the file or counts the files, Yes is the default
// answer, and "Do not prompt me again." switches it off like the program's other prompts.
#include "ViewerFixture.h"

#include "dialogs/NotificationDlgUnit.h"

#include <QCheckBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>

namespace {

class DeletePromptTest : public ViewerFixture {
protected:
    QString folder;

    TFolderViewForm* OpenThree() {
        TFolderViewForm* view =
            OpenImages({QStringLiteral("a.png"), QStringLiteral("b.png"), QStringLiteral("c.png")});
        folder = view->FolderPath();
        return view;
    }
    bool Exists(const char* name) const {
        return QFileInfo::exists(JoinPath(folder, QString::fromLatin1(name)));
    }
    // Answers the delete question once it is up, after noting what it said; `tick` ticks
    // "Do not prompt me again." first.
    struct Seen {
        QString caption, question;
        bool yesIsDefault = false;
        bool yesHasFocus = false;
    };
    void AnswerDeleteQuestion(int result, Seen* seen, bool tick = false) {
        auto* poll = new QTimer;
        poll->setInterval(5);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, result, seen, tick] {
            auto* dialog = qobject_cast<TNotificationDlg*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            poll->stop();
            poll->deleteLater();
            seen->caption = dialog->windowTitle();
            seen->question = dialog->LblMain()->text();
            seen->yesIsDefault = dialog->SBtnOkay()->isDefault();
            seen->yesHasFocus = dialog->focusWidget() == dialog->SBtnOkay();
            if (tick)
                dialog->CbDoNotPrompt()->setChecked(true);
            dialog->done(result);
        });
        poll->start();
    }
};

TEST_F(DeletePromptTest, TheDeleteKeyAsksNamingTheFileAndNoKeepsIt) {
    OpenThree();
    Seen seen;
    AnswerDeleteQuestion(2, &seen);
    Key(Qt::Key_Delete);
    EXPECT_EQ(seen.caption, QStringLiteral("Delete Image?"));
    EXPECT_EQ(seen.question,
              QStringLiteral("Are you sure that you want to move \"a.png\" to the trash?"));
    EXPECT_TRUE(seen.yesIsDefault);
    EXPECT_TRUE(seen.yesHasFocus);
    EXPECT_TRUE(Exists("a.png"));
    EXPECT_EQ(ReadRegString(QString::fromLatin1(RegNames::ShowDeletePrompt)),
              QStringLiteral("True"));
}

TEST_F(DeletePromptTest, SeveralFilesAreCountedAndYesMovesThemToTheTrash) {
    TFolderViewForm* view = OpenThree();
    view->Model().SelectRange(QStringLiteral("b.png"));
    ASSERT_EQ(view->Model().SelectionCount(), 2);
    Seen seen;
    AnswerDeleteQuestion(1, &seen);
    // The File menu's command asks the same way.
    QAction* fileMenu = Form().menuBar()->actions().first();
    ASSERT_EQ(fileMenu->text(), QStringLiteral("File"));
    for (QAction* item : fileMenu->menu()->actions())
        if (item->text() == QStringLiteral("Delete Image(s) [Del]"))
            item->trigger();
    EXPECT_EQ(seen.caption, QStringLiteral("Delete Images?"));
    EXPECT_EQ(seen.question,
              QStringLiteral("Are you sure that you want to move these 2 images to the trash?"));
    EXPECT_FALSE(Exists("a.png"));
    EXPECT_FALSE(Exists("b.png"));
    EXPECT_TRUE(Exists("c.png"));
}

TEST_F(DeletePromptTest, DoNotPromptAgainSwitchesTheQuestionOff) {
    TFolderViewForm* view = OpenThree();
    Seen seen;
    AnswerDeleteQuestion(2, &seen, true);
    view->DeleteSelected();
    ASSERT_FALSE(seen.caption.isEmpty());
    EXPECT_TRUE(Exists("a.png")); // "No" still keeps the file
    EXPECT_EQ(ReadRegString(QString::fromLatin1(RegNames::ShowDeletePrompt)),
              QStringLiteral("False"));
    // From now on the delete goes ahead without a question.
    view->DeleteSelected();
    EXPECT_FALSE(Exists("a.png"));
}

} // namespace
