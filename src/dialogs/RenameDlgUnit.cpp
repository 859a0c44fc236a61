// SPDX-License-Identifier: MIT
#include "dialogs/RenameDlgUnit.h"
#include "dialogs/DialogFrame.h"

#include "dialogs/DialogControls.h"
#include "dialogs/ModalResult.h"
#include "imaging/GenUtilWidgets.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

// The dialog has a fixed size. OK and Cancel close it through done() with mrOk or mrCancel, and
// exec() in ShowModal returns that value.
TRenameDlg::TRenameDlg(QWidget* parent) : TModalDialog(parent) {
    setObjectName(QStringLiteral("RenameDlg"));
    UseDialogFrame(this);
    setWindowTitle(QStringLiteral("Rename Image File"));
    setFixedSize(312, 134);

    auto* bevel = new QFrame(this);
    bevel->setObjectName(QStringLiteral("Bevel1"));
    bevel->setFrameShape(QFrame::StyledPanel);
    bevel->setFrameShadow(QFrame::Sunken);
    bevel->setGeometry(8, 8, 296, 89);

    MakeDialogLabel(this, QStringLiteral("New File Name:"), 24, 24, "Label2");
    edtNewFileName_ = new QLineEdit(this);
    edtNewFileName_->setObjectName(QStringLiteral("EdtNewFileName"));
    edtNewFileName_->setGeometry(24, 40, 264, edtNewFileName_->sizeHint().height());
    const QLabel* label1 = MakeDialogLabel(this, QStringLiteral("File Type:"), 24, 72, "Label1");
    // The type name follows its caption with a little room, however wide the caption's face.
    const int typeLeft = std::max(72, label1->geometry().right() + 1 + 6);
    lblFileType_ =
        MakeDialogLabel(this, QStringLiteral("[File Type]"), typeLeft, 72, "LblFileType");
    lblFileType_->setFixedWidth(288 - typeLeft);

    auto* okay = MakeDialogButton(this, QStringLiteral("OK"), QRect(79, 105, 72, 25), "SBtnOkay");
    auto* cancel =
        MakeDialogButton(this, QStringLiteral("Cancel"), QRect(161, 105, 72, 25), "SBtnCancel");
    connect(okay, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(cancel, &QPushButton::clicked, this, [this] { done(mrCancel); });

    WidenButtonsForDpi(this);
}

// Fills the edit box and the type label. The name is selected on showing, so the caller should
// call this before ShowModal.
void TRenameDlg::Prepare(const QString& baseName, const QString& fileTypeName) {
    edtNewFileName_->setText(baseName);
    lblFileType_->setText(fileTypeName);
}

int TRenameDlg::ShowModal() {
    return exec();
}

QString TRenameDlg::NewFileName() const {
    return edtNewFileName_->text();
}

void TRenameDlg::showEvent(QShowEvent* event) {
    TModalDialog::showEvent(event);
    // Typing replaces the whole old name.
    edtNewFileName_->setFocus();
    // Focus is set and the text selected on every showing, not only the first.
    edtNewFileName_->selectAll();
}
