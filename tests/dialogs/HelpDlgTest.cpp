// SPDX-License-Identifier: MIT
// The message box: canned contents, which buttons show with which captions, Enter and Esc, the
// return to a single "OK" after every close, the layout for long headings, and the error box.
#include "ModalDriver.h"
#include "dialogs/Dialogs.h"
#include "dialogs/HelpDlgUnit.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// What the box showed while it was on screen.
struct Seen {
    // Plain copies of the window title, the heading label and the detail text, so they can still
    // be compared after the box has closed and been reset.
    QString caption, heading, detail;
    HelpIcon icon = HelpIcon::Info;
    // Left empty by the constructor; Look appends to it.
    QStringList buttons; // captions of the visible buttons, left to right
};

// Reads the dialog at one moment, so it must run while the box is on screen; after the close the
// box returns to a single "OK" and the extra buttons would no longer be seen.
Seen Look(THelpDlg& dialog) {
    // The buttons list starts empty and is filled by the loop below.
    Seen seen{dialog.windowTitle(),
              dialog.LblHelpText()->text(),
              dialog.DetailText(),
              dialog.IconKind(),
              {}};
    // The fixed order OK, Cancel, optional makes the expected lists read left to right, e.g.
    // {"Yes", "No", "Discard Changes"} for the overwrite prompt; hidden buttons add nothing, so a
    // plain box gives {"OK"}.
    for (QPushButton* button : {dialog.SbtnOkay(), dialog.SBtnCancel(), dialog.SbtnOptional()})
        if (button->isVisible())
            seen.buttons << button->text();
    return seen;
}

// Joins the lines with '\n' and adds no newline at the end; an empty entry gives a blank line,
// e.g. {"a", "", "b"} gives "a\n\nb".
QString Lines(std::initializer_list<const char*> lines) {
    QStringList list;
    for (const char* line : lines)
        list << QString::fromUtf8(line);
    return list.join(QLatin1Char('\n'));
}

// Shows the box through `show`, notes what it shows and answers with `answer`.
Seen ShowAndLook(THelpDlg& dialog, const std::function<int(THelpDlg&)>& show,
                 const std::function<void(QWidget*)>& answer, int* result = nullptr) {
    // Stays default-constructed if the handler never runs, so every later comparison then fails
    // and shows what was missed.
    Seen seen;
    // The handler is registered before `show` is called, because `show` blocks until the box is
    // answered; inside, it checks that the modal widget is this very dialog, records it, and only
    // then answers, which ends the modal run.
    WhenModalShown([&](QWidget* modal) {
        EXPECT_EQ(modal, &dialog);
        seen = Look(dialog);
        answer(modal);
    });
    // The dialog's answer code, as the tests read it: 1 for OK or Yes, 2 for Cancel, No or a
    // close, and 3 for the optional button.
    const int answered = show(dialog);
    // The pointer is optional; callers that only compare what was seen pass nothing.
    if (result)
        *result = answered;
    return seen;
}

// Both overwrite prompts share this caption and the heading below; only their detail texts differ.
const char* const OverwriteCaption =
    "Overwrite current image file with modified image before continuing?";
const char* const OverwriteHeading =
    "The current image has been modified. Do you want to overwrite the current image file with "
    "these changes before continuing?";

} // namespace

// Every case shows one canned message on the same dialog, answers with Enter and compares
// everything seen; the checks after each close show that the buttons and captions of one message
// do not carry over into the next.
TEST(HelpDlgTest, CannedMessagesShowTheirTextsIconsAndButtons) {
    // `what` names the failing case in each message; `show` prepares and opens the box and returns
    // its answer.
    const struct {
        const char* what;
        std::function<int(THelpDlg&)> show;
        const char* caption;
        const char* heading;
        QString detail;
        HelpIcon icon;
        QStringList buttons;
    } cases[] = {
        {"error message",
         [](THelpDlg& d) { return d.ShowErrorMessage(QStringLiteral("Disk full.")); },
         "Error",
         "The following error has occurred:",
         QStringLiteral("Disk full."),
         HelpIcon::Error,
         {QStringLiteral("OK")}},
        {"overwrite prompt",
         [](THelpDlg& d) {
             // The prompt is prepared and opened in two calls, while ShowErrorMessage does both in
             // one.
             d.PrepareOverwritePrompt();
             return d.ShowModal();
         },
         OverwriteCaption,
         OverwriteHeading,
         Lines({"Whenever an image is resized or modified and then saved, its quality can "
                "diminish.",
                "We recommend saving a modified image to a new file name so that the original "
                "file can be reused without loss of quality.",
                "", "Selecting \"Yes\" will cause the current file to be overwritten.",
                "Selecting \"No\" will allow you to choose a new file name."}),
         HelpIcon::Question,
         {QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Discard Changes")}},
        {"small image overwrite prompt",
         [](THelpDlg& d) {
             d.PrepareSmallImageOverwritePrompt();
             return d.ShowModal();
         },
         OverwriteCaption,
         OverwriteHeading,
         Lines({"Rotating or flipping an image of this small size can compromise its quality.",
                "We recommend saving a rotated or flipped image of this size to a new file name "
                "so that the original file can be reused without loss of quality.",
                "", "Selecting \"Yes\" will cause the current file to be overwritten.",
                "Selecting \"No\" will allow you to choose a new file name."}),
         HelpIcon::Question,
         {QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Discard Changes")}},
        {"unsupported format",
         [](THelpDlg& d) {
             // The file name leads the heading: "notes.txt" gives "notes.txt is not in a supported
             // image format."
             d.PrepareUnsupportedFormat(QStringLiteral("notes.txt"));
             return d.ShowModal();
         },
         "Unsupported File Format",
         "notes.txt is not in a supported image format.",
         Lines({"The following image formats are supported:", " - JPEG (.jpeg, .jpg)",
                " - Bitmap (.bmp)", " - Icon (.ico) (Read-only)", " - PNG (.png)",
                " - Windows Metafile (.wmf)", " - Enhanced Metafile (.emf)", " - GIF (.gif)",
                " - PCX (.pcx)", " - WebP (.webp) (Read-only)", " - TIFF (.tif, .tiff) (Read-only)",
                " - HEIF (.heic, .heif) (Read-only)", " - AVIF (.avif) (Read-only)"}),
         HelpIcon::Alert,
         {QStringLiteral("OK")}},
        {"default handler error",
         [](THelpDlg& d) {
             // The extension is placed into the heading as given, dot included.
             d.PrepareDefaultHandlerError(QStringLiteral(".png"));
             return d.ShowModal();
         },
         "Unable to Set as Default Handler",
         "Orvo Image Browser could not be set as the default handler for .png images.",
         Lines({"Orvo Image Browser may not have been installed properly, or you may not have "
                "the access permissions required to perform this operation."}),
         HelpIcon::Alert,
         {QStringLiteral("OK")}},
        {"e-mail results",
         [](THelpDlg& d) {
             // Each result string becomes one line of the detail; `false` keeps the Info icon.
             d.PrepareEmailResults({QStringLiteral("a.jpg: 40 KB"), QStringLiteral("b.jpg: 12 KB")},
                                   false);
             return d.ShowModal();
         },
         "Results of Email Optimization",
         "Results of Email Optimization:",
         Lines({"a.jpg: 40 KB", "b.jpg: 12 KB"}),
         HelpIcon::Info,
         {QStringLiteral("Continue")}},
        {"e-mail results with an error",
         [](THelpDlg& d) {
             // `true` turns the icon to Error, while the caption, heading and "Continue" button
             // stay the same.
             d.PrepareEmailResults({QStringLiteral("a.jpg: failed")}, true);
             return d.ShowModal();
         },
         "Results of Email Optimization",
         "Results of Email Optimization:",
         Lines({"a.jpg: failed"}),
         HelpIcon::Error,
         {QStringLiteral("Continue")}},
    };
    THelpDlg dialog; // one box reused for every message, as in the program
    for (const auto& c : cases) {
        int result = 0;
        // Enter answers 1 in every case, including the three-way prompts, where it picks "Yes".
        const Seen seen = ShowAndLook(dialog, c.show, PressKey(Qt::Key_Return), &result);
        EXPECT_EQ(result, 1) << c.what;
        EXPECT_EQ(seen.caption, QString::fromUtf8(c.caption)) << c.what;
        EXPECT_EQ(seen.heading, QString::fromUtf8(c.heading)) << c.what;
        EXPECT_EQ(seen.detail, c.detail) << c.what;
        EXPECT_EQ(seen.icon, c.icon) << c.what;
        EXPECT_EQ(seen.buttons, c.buttons) << c.what;
        // Back to its single "OK" after the close.
        EXPECT_TRUE(dialog.SBtnCancel()->isHidden()) << c.what;
        EXPECT_TRUE(dialog.SbtnOptional()->isHidden()) << c.what;
        // The caption goes back to "OK" even after it read "Continue" or "Yes".
        EXPECT_EQ(dialog.SbtnOkay()->text(), QStringLiteral("OK")) << c.what;
    }
}

// Single error boxes and boxes with an added Cancel button treat Esc and the close box as Cancel
// (2); the three-way overwrite prompt ignores Esc, so only a button can choose "Discard Changes"
// (3).
TEST(HelpDlgTest, EnterAnswersOkAndEscCancelsExceptInThreeWayQuestions) {
    // Single is the error box with its one OK button, TwoWay adds a Cancel button captioned
    // "Ignore", and ThreeWay is the overwrite prompt.
    enum Kind { Single, TwoWay, ThreeWay };
    const struct {
        const char* what;
        Kind kind;
        std::function<void(QWidget*)> answer;
        int expected;
    } cases[] = {
        {"Enter, single", Single, PressKey(Qt::Key_Return), 1},
        {"keypad Enter, single", Single, PressKey(Qt::Key_Enter), 1},
        {"Esc, single", Single, PressKey(Qt::Key_Escape), 2},
        {"close box, single", Single, [](QWidget* w) { w->close(); }, 2},
        {"Esc, two-way", TwoWay, PressKey(Qt::Key_Escape), 2},
        {"Cancel button, two-way", TwoWay, ClickButton("SBtnCancel"), 2},
        {"Enter, three-way", ThreeWay, PressKey(Qt::Key_Return), 1},
        {"Enter on the detail text, three-way", ThreeWay,
         [](QWidget* w) { QTest::keyClick(w->findChild<QPlainTextEdit*>(), Qt::Key_Return); }, 1},
        {"Esc does nothing, then Discard Changes", ThreeWay,
         [](QWidget* w) {
             // Esc must leave the three-way prompt on screen; the visibility check runs before the
             // button click that ends it.
             QTest::keyClick(w, Qt::Key_Escape);
             EXPECT_TRUE(w->isVisible());
             ClickButton("SbtnOptional")(w);
         },
         3},
        {"No, three-way", ThreeWay, ClickButton("SBtnCancel"), 2},
    };
    // One dialog for every case, so each case also relies on the reset after the previous close: a
    // Single case after a TwoWay one must not keep the Cancel button.
    THelpDlg dialog;
    for (const auto& c : cases) {
        int result = 0;
        ShowAndLook(
            dialog,
            [&c](THelpDlg& d) {
                if (c.kind == ThreeWay) {
                    d.PrepareOverwritePrompt();
                    return d.ShowModal();
                }
                if (c.kind == TwoWay)
                    d.ShowCancelButton(QStringLiteral("Ignore"));
                return d.ShowErrorMessage(QStringLiteral("x"));
            },
            c.answer, &result);
        EXPECT_EQ(result, c.expected) << c.what;
    }
}

// Captions and buttons set before a show hold for that show only: the second ShowErrorMessage,
// with no setup, shows the single "OK" again and the new detail text.
TEST(HelpDlgTest, TwoWayErrorBoxReturnsToOkAfterItsClose) {
    THelpDlg dialog;
    int result = 0;
    dialog.SetOkCaption(QStringLiteral("Delete"));
    dialog.ShowCancelButton(QStringLiteral("Skip"));
    Seen seen = ShowAndLook(
        dialog, [](THelpDlg& d) { return d.ShowErrorMessage(QStringLiteral("a.jpg")); },
        ClickButton("SBtnCancel"), &result);
    EXPECT_EQ(seen.buttons, (QStringList{QStringLiteral("Delete"), QStringLiteral("Skip")}));
    // Cancel still answers 2 when its caption reads "Skip".
    EXPECT_EQ(result, 2);

    seen = ShowAndLook(
        dialog, [](THelpDlg& d) { return d.ShowErrorMessage(QStringLiteral("b.jpg")); },
        PressKey(Qt::Key_Return), &result);
    EXPECT_EQ(seen.buttons, QStringList{QStringLiteral("OK")});
    EXPECT_EQ(seen.detail, QStringLiteral("b.jpg"));
}

// With `offer` true, "Save Image" sits on the Cancel button, so choosing it answers 2; with
// `offer` false only "Close Folder" on the OK button remains, which answers 1.
TEST(HelpDlgTest, FolderDeletedPromptOffersSavingOnlyWhenAsked) {
    THelpDlg dialog;
    for (bool offer : {true, false}) {
        int result = 0;
        const Seen seen = ShowAndLook(
            dialog, [offer](THelpDlg& d) { return d.ShowFolderDeletedPrompt(offer); },
            offer ? ClickButton("SBtnCancel") : ClickButton("SbtnOkay"), &result);
        EXPECT_EQ(seen.caption, QStringLiteral("Error"));
        EXPECT_EQ(seen.detail, QStringLiteral("The Image Folder you have open has been deleted."));
        EXPECT_EQ(seen.icon, HelpIcon::Error);
        if (offer) {
            EXPECT_EQ(seen.buttons,
                      (QStringList{QStringLiteral("Close Folder"), QStringLiteral("Save Image")}));
            EXPECT_EQ(result, 2);
        } else {
            EXPECT_EQ(seen.buttons, QStringList{QStringLiteral("Close Folder")});
            EXPECT_EQ(result, 1);
        }
    }
}

// Fixed spacing around the heading: the detail starts at 16 + heading height + 16 (64 for a
// 32-pixel heading), the OK button sits 8 below the bevel, and the client height is button top +
// 25 + 8.
TEST(HelpDlgTest, LongHeadingMovesDetailAndButtonsDown) {
    THelpDlg dialog;
    struct Placed {
        int headingHeight, detailTop, bevelBottom, buttonTop, clientHeight;
    };
    // Shows the box with the given heading, records the geometry while it is on screen and closes
    // it with Enter; a box that never shows leaves every field 0.
    const auto place = [&dialog](const QString& heading) {
        Placed placed{};
        WhenModalShown([&](QWidget* modal) {
            placed = {dialog.LblHelpText()->height(), dialog.MmoHelpDetail()->y(),
                      dialog.Bevel1()->geometry().bottom() + 1, dialog.SbtnOkay()->y(),
                      dialog.height()};
            QTest::keyClick(modal, Qt::Key_Return);
        });
        dialog.ShowHelpBox(QStringLiteral("Caption"), heading, QStringLiteral("detail"));
        return placed;
    };
    const Placed shortOne = place(QStringLiteral("One line."));
    // A one-line heading keeps the label at 32 pixels.
    EXPECT_EQ(shortOne.headingHeight, 32);
    const Placed longOne = place(QStringLiteral("A heading long enough to wrap onto several lines "
                                                "of the message box, so that everything below it "
                                                "has to move down to make room for it."));
    EXPECT_GT(longOne.headingHeight, 32);
    for (const Placed& p : {shortOne, longOne}) {
        EXPECT_EQ(p.detailTop, 16 + p.headingHeight + 16);
        EXPECT_EQ(p.buttonTop, p.bevelBottom + 8);
        EXPECT_EQ(p.clientHeight, p.buttonTop + 25 + 8);
    }
    // Every other distance is fixed, so the window grows by exactly as much as the heading.
    EXPECT_EQ(longOne.clientHeight - shortOne.clientHeight,
              longOne.headingHeight - shortOne.headingHeight);
    // The single OK button sits in the middle.
    EXPECT_EQ(dialog.SbtnOkay()->x(), 168);
}

// ShowApplicationError uses the shared box from HelpDlg(); a second error raised while that box is
// on screen goes to a box of its own, and the shared box keeps the error caption and heading
// afterwards.
TEST(HelpDlgTest, ApplicationErrorsUseTheSharedBoxOrAnotherWhileItIsBusy) {
    THelpDlg& shared = HelpDlg();
    QString nestedDetail;
    bool nestedWasShared = true;
    // The inner handler is registered inside the outer one, before the nested call, because
    // ShowApplicationError blocks until its box is answered.
    WhenModalShown([&](QWidget* modal) {
        EXPECT_EQ(modal, &shared);
        EXPECT_EQ(shared.DetailText(), QStringLiteral("first"));
        // A second error while the shared box is on screen gets a box of its own.
        WhenModalShown([&](QWidget* inner) {
            nestedWasShared = inner == &shared;
            // The nested box is read as a THelpDlg to get its detail text.
            nestedDetail = static_cast<THelpDlg*>(inner)->DetailText();
            QTest::keyClick(inner, Qt::Key_Return);
        });
        ShowApplicationError(QStringLiteral("second"));
        // After the nested box closes, the shared box is still up; only then is it answered.
        EXPECT_TRUE(shared.isVisible());
        QTest::keyClick(modal, Qt::Key_Return);
    });
    ShowApplicationError(QStringLiteral("first"));
    EXPECT_FALSE(nestedWasShared);
    EXPECT_EQ(nestedDetail, QStringLiteral("second"));
    EXPECT_EQ(shared.windowTitle(), QStringLiteral("Error"));
    EXPECT_EQ(shared.LblHelpText()->text(), QStringLiteral("The following error has occurred:"));
}
