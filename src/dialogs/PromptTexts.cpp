// SPDX-License-Identifier: MIT
#include "dialogs/PromptTexts.h"

#include "imaging/ImageFormats.h"
#include "settings/RegistryUnit.h"

namespace {

// The two overwrite prompts differ only in their first two detail lines.
HelpBoxContent OverwriteContent(const QString& first, const QString& second) {
    // Both overwrite prompts use three buttons: Yes as the OK button, No as the cancel button and
    // Discard Changes as the optional one. The two visibility flags set below are required,
    // because HelpBoxContent hides the cancel and optional buttons by default.
    HelpBoxContent content;
    content.caption =
        QStringLiteral("Overwrite current image file with modified image before continuing?");
    content.heading =
        QStringLiteral("The current image has been modified. Do you want to overwrite the current "
                       "image file with these changes before continuing?");
    // There are five detail lines: the caller's two lines, an empty entry that shows as a blank
    // line, and then one line each for what Yes and No do.
    content.detailLines = {first, second, QString(),
                           QStringLiteral("Selecting \"Yes\" will cause the current file to be "
                                          "overwritten."),
                           QStringLiteral("Selecting \"No\" will allow you to choose a new file "
                                          "name.")};
    content.icon = HelpIcon::Question;
    content.okCaption = QStringLiteral("Yes");
    content.cancelCaption = QStringLiteral("No");
    // This replaces the struct's default optional caption, "Abort", for this prompt only.
    content.optionalCaption = QStringLiteral("Discard Changes");
    content.cancelVisible = true;
    content.optionalVisible = true;
    return content;
}

} // namespace

// The OK, Cancel and Abort texts below are the same as HelpBoxContent's initial button captions,
// so a box reset with these functions shows the same buttons as default-constructed content.
QString HelpBoxInitialCaption() {
    return QStringLiteral("Helpful Hint");
}

QString DefaultOkCaption() {
    return QStringLiteral("OK");
}

QString DefaultCancelCaption() {
    return QStringLiteral("Cancel");
}

QString DefaultOptionalCaption() {
    return QStringLiteral("Abort");
}

// The message is the only detail line. No button flags are set, so the cancel and optional buttons
// stay hidden and the box shows just OK.
HelpBoxContent ErrorMessageContent(const QString& message) {
    HelpBoxContent content;
    content.caption = QStringLiteral("Error");
    content.heading = QStringLiteral("The following error has occurred:");
    content.detailLines = {message};
    content.icon = HelpIcon::Error;
    return content;
}

// This is the general overwrite prompt, used after an image has been resized or modified. The
// small-image variant below differs only in its two detail lines.
HelpBoxContent OverwritePromptContent() {
    return OverwriteContent(
        QStringLiteral(
            "Whenever an image is resized or modified and then saved, its quality can diminish."),
        QStringLiteral("We recommend saving a modified image to a new file name so that the "
                       "original file can be reused without loss of quality."));
}

// This variant speaks of rotating or flipping, for images whose small size makes those operations
// lose quality.
HelpBoxContent SmallImageOverwritePromptContent() {
    return OverwriteContent(
        QStringLiteral(
            "Rotating or flipping an image of this small size can compromise its quality."),
        QStringLiteral("We recommend saving a rotated or flipped image of this size to a new file "
                       "name so that the original file can be reused without loss of quality."));
}

// The caption, the heading built from the file name, and the list of supported formats all come
// from the image-format helpers, so this box stays in step with what those helpers accept.
HelpBoxContent UnsupportedFormatContent(const QString& fileName) {
    HelpBoxContent content;
    content.caption = UnsupportedFormatCaption();
    content.heading = UnsupportedFormatHeadline(fileName);
    content.detailLines = SupportedFormatLines();
    content.icon = HelpIcon::Alert;
    return content;
}

// The heading is the fixed text, then the extension exactly as passed, then " images.". For
// example, ".png" gives "... handler for .png images.", so the caller decides whether the
// extension includes its period.
HelpBoxContent DefaultHandlerErrorContent(const QString& extension) {
    HelpBoxContent content;
    content.caption = QStringLiteral("Unable to Set as Default Handler");
    content.heading = QStringLiteral("Orvo Image Browser could not be set as the default handler "
                                     "for ") +
                      extension + QStringLiteral(" images.");
    content.detailLines = {QStringLiteral(
        "Orvo Image Browser may not have been installed properly, or you may not have the access "
        "permissions required to perform this operation.")};
    content.icon = HelpIcon::Alert;
    return content;
}

HelpBoxContent EmailResultsContent(const QStringList& lines, bool hadError) {
    HelpBoxContent content;
    content.caption = QStringLiteral("Results of Email Optimization");
    content.heading = QStringLiteral("Results of Email Optimization:");
    content.detailLines = lines;
    // The icon is the only part that depends on the outcome. The lines are shown unchanged, and
    // the single OK button reads Continue.
    content.icon = hadError ? HelpIcon::Error : HelpIcon::Info;
    content.okCaption = QStringLiteral("Continue");
    return content;
}

QString FolderDeletedMessage() {
    return QStringLiteral("The Image Folder you have open has been deleted.");
}

QString CloseFolderCaption() {
    return QStringLiteral("Close Folder");
}

QString SaveImageCaption() {
    return QStringLiteral("Save Image");
}

// Each case returns the six fields in declaration order: caption, main text, detail text, OK
// caption, cancel caption, and the name of the setting that switches the prompt off.
NotificationPromptTexts NotificationPromptTextsFor(NotificationPrompt prompt) {
    switch (prompt) {
    case NotificationPrompt::DisableAutoFit:
        return {QStringLiteral("Disable Auto-fit Mode?"),
                QStringLiteral("Would you like to disable \"Auto-fit\" mode?"),
                QStringLiteral("Zooming capabilities are disabled while \"Auto-fit\" mode is "
                               "enabled."),
                QStringLiteral("Yes"),
                QStringLiteral("No"),
                QString::fromLatin1(RegNames::ShowAutoFitPrompt)};
    case NotificationPrompt::CloseFolder:
        return {QStringLiteral("Close Folder?"),
                QStringLiteral("Are you sure that you want to close this folder?"),
                QStringLiteral("If you would rather return this folder view to filmstrip mode, "
                               "then click \"No\" and then click \"File | Return to Filmstrip\"."),
                QStringLiteral("Yes"),
                QStringLiteral("No"),
                QString::fromLatin1(RegNames::ShowCloseFolderPrompt)};
    // Full-screen and slide-show prompts use OK and Cancel, while the other prompts ask Yes or No.
    case NotificationPrompt::EnableFullScreen:
        return {QStringLiteral("Enable Full-Screen Mode?"),
                QStringLiteral("You are enabling \"Full-Screen\" mode."),
                QStringLiteral("To exit from Full Screen mode, press \"Esc\" or \"F11\"."),
                QStringLiteral("OK"),
                QStringLiteral("Cancel"),
                QString::fromLatin1(RegNames::ShowFullScreenPrompt)};
    case NotificationPrompt::BeginSlideShow:
        return {QStringLiteral("Begin Slide Show?"),
                QStringLiteral("You are starting a slide show, which is shown in \"Full-Screen\" "
                               "mode."),
                QStringLiteral("To stop the Slide Show, press \"Esc\" or \"S\"."),
                QStringLiteral("OK"),
                QStringLiteral("Cancel"),
                QString::fromLatin1(RegNames::ShowSlideShowPrompt)};
    case NotificationPrompt::DeleteImages:
        // With an empty list the single-file test fails, so this returns the plural texts, and the
        // main text counts 0 images.
        return DeleteImagesPromptTexts({});
    }
    // This is reached only for a value outside the listed enumerators. Every field is then empty,
    // including the setting name.
    return {};
}

NotificationPromptTexts DeleteImagesPromptTexts(const QStringList& names) {
    // Only exactly one name counts as single, and names.first() is evaluated only in that case, so
    // it is never called on an empty list. For example, three names give "Delete Images?" and
    // "...move these 3 images to the trash?".
    const bool one = names.size() == 1;
    return {one ? QStringLiteral("Delete Image?") : QStringLiteral("Delete Images?"),
            one ? QStringLiteral("Are you sure that you want to move \"%1\" to the trash?")
                      .arg(names.first())
                : QStringLiteral("Are you sure that you want to move these %1 images to the "
                                 "trash?")
                      .arg(names.size()),
            one ? QStringLiteral("You can restore it from the desktop's trash.")
                : QStringLiteral("You can restore them from the desktop's trash."),
            QStringLiteral("Yes"),
            QStringLiteral("No"),
            QString::fromLatin1(RegNames::ShowDeletePrompt)};
}

QString DoNotPromptCaption() {
    return QStringLiteral("Do not prompt me again.");
}

QString NotificationInitialCaption() {
    return QStringLiteral("Close Folder?");
}

// A setting that has never been written reads as true, so each prompt is shown until its setting
// is stored as false.
bool ShouldPrompt(const QString& settingName) {
    return ReadRegBool(settingName, true);
}
