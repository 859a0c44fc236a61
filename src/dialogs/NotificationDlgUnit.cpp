// SPDX-License-Identifier: MIT
#include "dialogs/NotificationDlgUnit.h"
#include "dialogs/DialogFrame.h"

#include "dialogs/DialogControls.h"
#include "dialogs/HelpDlgUnit.h"
#include "dialogs/ModalResult.h"
#include "dialogs/PromptLayout.h"
#include "imaging/AppError.h"
#include "imaging/GenUtilWidgets.h"
#include "settings/RegistryUnit.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace {

// Both labels wrap to this width: 16 + 314 = 330, which fits inside the 348-pixel window.
constexpr int TextWidth = 314;

} // namespace

TNotificationDlg::TNotificationDlg(QWidget* parent) : TModalDialog(parent) {
    setObjectName(QStringLiteral("NotificationDlg"));
    UseDialogFrame(this);
    setWindowTitle(NotificationInitialCaption());
    setFixedSize(348, 154);

    lblMain_ = MakeDialogLabel(this, QString(), 16, 16, "LblMain");
    QFont bold = lblMain_->font();
    bold.setBold(true);
    lblMain_->setFont(bold);
    // A minimum height of 0 lets an empty label take no room.
    FitWrappedLabel(lblMain_, TextWidth, 0);
    lblDetail_ = MakeDialogLabel(this, QString(), 16, 48, "LblDetail");
    FitWrappedLabel(lblDetail_, TextWidth, 0);

    cbDoNotPrompt_ = new QCheckBox(DoNotPromptCaption(), this);
    cbDoNotPrompt_->setObjectName(QStringLiteral("CbDoNotPrompt"));
    // The check box is moved first; adjustSize then sizes it to its caption, and ApplyLayout later
    // sets its top.
    cbDoNotPrompt_->move(16, 88);
    cbDoNotPrompt_->adjustSize();

    sbtnOkay_ = MakeDialogButton(this, QStringLiteral("Yes"), QRect(98, 120, 72, 25), "SBtnOkay");
    sbtnCancel_ =
        MakeDialogButton(this, QStringLiteral("No"), QRect(178, 120, 72, 25), "SBtnCancel");
    // Enter answers OK from any control; the button shows it.
    sbtnOkay_->setDefault(true);
    connect(sbtnOkay_, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(sbtnCancel_, &QPushButton::clicked, this, [this] { done(mrCancel); });

    WidenButtonsForDpi(this);
}

// Forwards to the free function ShouldPrompt, which decides from the named setting whether the
// prompt should be shown.
bool TNotificationDlg::ShouldPrompt(const QString& settingName) {
    return ::ShouldPrompt(settingName);
}

int TNotificationDlg::AskDisableAutoFit() {
    return Ask(NotificationPrompt::DisableAutoFit);
}

int TNotificationDlg::AskCloseFolder() {
    return Ask(NotificationPrompt::CloseFolder);
}

int TNotificationDlg::AskEnableFullScreen() {
    return Ask(NotificationPrompt::EnableFullScreen);
}

int TNotificationDlg::AskBeginSlideShow() {
    return Ask(NotificationPrompt::BeginSlideShow);
}

int TNotificationDlg::AskDeleteImages(const QStringList& names) {
    return Ask(DeleteImagesPromptTexts(names));
}

int TNotificationDlg::Ask(NotificationPrompt prompt) {
    return Ask(NotificationPromptTextsFor(prompt));
}

// The setting name is remembered so that done can write the check box state to that setting after
// the answer.
int TNotificationDlg::Ask(const NotificationPromptTexts& texts) {
    setWindowTitle(texts.caption);
    lblMain_->setText(texts.mainText);
    lblDetail_->setText(texts.detailText);
    sbtnOkay_->setText(texts.okCaption);
    sbtnCancel_->setText(texts.cancelCaption);
    promptSettingName_ = texts.settingName;
    return exec();
}

// When the setting turns the prompt off, the dialog is skipped and true is returned. Otherwise
// only the OK button gives true; No or closing gives false.
bool TNotificationDlg::Confirm(NotificationPrompt prompt) {
    if (!ShouldPrompt(NotificationPromptTextsFor(prompt).settingName))
        return true;
    return Ask(prompt) == mrOk;
}

// The delete prompt is checked against the ShowDeletePrompt setting; AskDeleteImages then takes
// its setting name from DeleteImagesPromptTexts.
bool TNotificationDlg::ConfirmDeleteImages(const QStringList& names) {
    if (!ShouldPrompt(QString::fromLatin1(RegNames::ShowDeletePrompt)))
        return true;
    return AskDeleteImages(names) == mrOk;
}

void TNotificationDlg::ApplyLayout() {
    NotificationLayoutInput input;
    input.mainTop = lblMain_->y();
    // The label heights come from the wrapped current text, and ComputeNotificationLayout turns
    // them into vertical positions.
    input.mainHeight = FitWrappedLabel(lblMain_, TextWidth, 0);
    input.detailHeight = FitWrappedLabel(lblDetail_, TextWidth, 0);
    input.checkBoxHeight = cbDoNotPrompt_->height();
    input.buttonHeight = sbtnOkay_->height();
    const NotificationLayout layout = ComputeNotificationLayout(input);
    lblDetail_->move(lblDetail_->x(), layout.detailTop);
    cbDoNotPrompt_->move(cbDoNotPrompt_->x(), layout.checkBoxTop);
    sbtnOkay_->move(sbtnOkay_->x(), layout.buttonTop);
    sbtnCancel_->move(sbtnCancel_->x(), layout.buttonTop);
    // Only the height changes; the width stays 348.
    setFixedSize(width(), layout.clientHeight);
}

void TNotificationDlg::showEvent(QShowEvent* event) {
    // The box is cleared on every showing, so a tick from an earlier prompt does not carry over.
    cbDoNotPrompt_->setChecked(false);
    ApplyLayout();
    TModalDialog::showEvent(event);
    sbtnOkay_->setFocus();
}

void TNotificationDlg::done(int result) {
    TModalDialog::done(result);
    // The setting follows the check box whatever the answer; a prompt switched off acts as OK.
    const QString name = promptSettingName_;
    // The name is cleared before writing, so a second done, or a close without Ask, writes
    // nothing. A tick stores false, which means do not prompt.
    promptSettingName_.clear();
    if (name.isEmpty())
        return;
    try {
        WriteRegString(name, BoolToRegText(!cbDoNotPrompt_->isChecked()));
    } catch (const AppError& error) {
        // A failed write is reported in a box rather than thrown out of done.
        ShowApplicationError(error.Message());
    }
}
