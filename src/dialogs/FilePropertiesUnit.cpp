// SPDX-License-Identifier: MIT
#include "dialogs/FilePropertiesUnit.h"
#include "dialogs/DialogFrame.h"

#include "imaging/GenUtilWidgets.h"
#include "platform/FileManagerProperties.h"
#include "platform/FilePropertyRows.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFilePropertiesDlg::TFilePropertiesDlg(const QString& path, QSize dimensions, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("FilePropertiesDlg"));
    UseDialogFrame(this);
    // ShowFileProperties creates each window with new and keeps no pointer, so closing the window
    // frees it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QFileInfo(path).fileName() + QStringLiteral(" Properties"));

    auto* form = new QFormLayout;
    for (const FilePropertyRow& row : FilePropertyRows(path, dimensions)) {
        auto* value = new QLabel(row.value);
        value->setTextFormat(Qt::PlainText);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // The object name is the caption without its last character, so a caption "Size:" gives
        // "LblSize".
        value->setObjectName(QStringLiteral("Lbl") + row.caption.chopped(1));
        form->addRow(row.caption, value);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    buttons->button(QDialogButtonBox::Close)->setObjectName(QStringLiteral("SBtnClose"));
    // The Close button emits rejected, so it closes the dialog the same way Escape does.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    WidenButtonsForDpi(this);
}

// RequestItemProperties is asked first on `bus`. This program's own window opens only when the
// callback reports the request was not accepted.
void ShowFileProperties(const QString& path, QSize dimensions, QWidget* parent,
                        const QDBusConnection& bus) {
    // The answer is dropped with the parent, so the window never outlives its owner's use.
    QObject* context = parent ? static_cast<QObject*>(parent) : qApp;
    RequestItemProperties(
        path, context,
        [path, dimensions, parent](bool accepted) {
            // The dialog frees itself on close and is parented to `parent`, which may be null.
            if (!accepted)
                (new TFilePropertiesDlg(path, dimensions, parent))->show();
        },
        bus);
}
