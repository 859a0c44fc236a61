// SPDX-License-Identifier: MIT
#include "tools/ToolsFormUnit.h"

#include "imaging/PictureTransforms.h"

#include "dialogs/DialogControls.h"
#include "dialogs/HelpDlgUnit.h"
#include "imaging/AppError.h"
#include "imaging/GenUtilWidgets.h"
#include "platform/IconTheme.h"
#include "tools/ToolBoxHost.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusTipEvent>

namespace {

// The viewer's rotate/flip command takes the transform codes as numbers.
constexpr int Code(TransformMode mode) {
    // TransformImage receives the enumerator's numeric value, so renumbering TransformMode changes
    // the commands that are sent.
    return int(mode);
}

// The window has a fixed size and no layouts: every control sits at an absolute rectangle in its
// parent's coordinates.
QGroupBox* MakeGroup(QWidget* parent, const QString& title, const QRect& geometry) {
    auto* group = new QGroupBox(title, parent);
    group->setGeometry(geometry);
    return group;
}

QComboBox* MakeUnitList(QWidget* parent, const QRect& geometry, const char* name) {
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    // The item order is the unit index handed to CmbWidthTypeChange and CmbHeightTypeChange: 0 is
    // pixels, 1 is percent.
    list->addItems({QStringLiteral("Pixels"), QStringLiteral("Percent")});
    list->setGeometry(geometry);
    return list;
}

QLineEdit* MakeSizeEdit(QWidget* parent, const QRect& geometry, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(geometry);
    return edit;
}

// Splits a "short|long" hint into the tooltip and the status-bar text.
void ApplyHint(QWidget* control, const char* hint) {
    const QString text = QString::fromUtf8(hint);
    // Without a '|' the index is -1. left(-1) then returns the whole text and mid(0) does the
    // same, so both hints show it. "Flip Vertically|Flip Image Vertically" splits into "Flip
    // Vertically" and "Flip Image Vertically".
    const qsizetype bar = text.indexOf(QLatin1Char('|'));
    control->setToolTip(text.left(bar));
    control->setStatusTip(text.mid(bar + 1));
}

} // namespace

// A tool window kept on top, with only a title and a close button.
TToolBox::TToolBox(ToolBoxHost& host, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      host_(host) {
    setObjectName(QStringLiteral("ToolBox"));
    setWindowTitle(QStringLiteral("Image Tools"));
    // Matches the hand-placed rectangles below; resizing would leave the controls where they are.
    setFixedSize(252, 240);

    CreateRotateFlipGroups();
    CreateResizeGroup();
    CreateFileButtons();

    // Runs after every button exists, so all of them are widened.
    WidenButtonsForDpi(this);
}

void TToolBox::CreateRotateFlipGroups() {
    QGroupBox* rotate = MakeGroup(this, QStringLiteral("Rotate"), QRect(8, 4, 136, 56));
    AddPictureButton(rotate, "SBtnRotateCW", {"object-rotate-right"}, QRect(10, 22, 32, 26),
                     "90\u00B0 Clockwise|Rotate Image 90\u00B0 Clockwise",
                     [this] { host_.TransformImage(Code(TransformMode::Rotate90Clockwise)); });
    AddPictureButton(rotate, "SBtnRotateCCW", {"object-rotate-left"}, QRect(48, 22, 32, 26),
                     "90\u00B0 Counter Clockwise|Rotate Image 90\u00B0 Counter Clockwise", [this] {
                         host_.TransformImage(Code(TransformMode::Rotate90CounterClockwise));
                     });
    // The 180° button shows a caption instead of a theme icon.
    AddCommandButton(rotate, "SBtnRotateFull", QStringLiteral("180\u00B0"), QRect(86, 22, 32, 26),
                     "Full 180\u00B0|Rotate Image Full 180\u00B0",
                     [this] { host_.TransformImage(Code(TransformMode::Rotate180)); });

    QGroupBox* flip = MakeGroup(this, QStringLiteral("Flip"), QRect(152, 4, 92, 56));
    AddPictureButton(flip, "SBtnFlipHorz", {"object-flip-horizontal"}, QRect(12, 22, 30, 26),
                     "Flip Horizontally|Flip Image Horizontally",
                     [this] { host_.TransformImage(Code(TransformMode::FlipHorizontal)); });
    AddPictureButton(flip, "SBtnFlipVert", {"object-flip-vertical"}, QRect(50, 22, 30, 26),
                     "Flip Vertically|Flip Image Vertically",
                     [this] { host_.TransformImage(Code(TransformMode::FlipVertical)); });
}

void TToolBox::CreateResizeGroup() {
    QGroupBox* group = MakeGroup(this, QStringLiteral("Resize"), QRect(8, 64, 236, 108));
    MakeDialogLabel(group, QStringLiteral("Width"), 10, 26, "LblWidth");
    MakeDialogLabel(group, QStringLiteral("Height"), 10, 52, "LblHeight");
    editWidth_ = MakeSizeEdit(group, QRect(58, 22, 64, 22), "EditWidth");
    editHeight_ = MakeSizeEdit(group, QRect(58, 48, 64, 22), "EditHeight");
    cmbWidthType_ = MakeUnitList(group, QRect(128, 22, 98, 22), "CmbWidthType");
    cmbHeightType_ = MakeUnitList(group, QRect(128, 48, 98, 22), "CmbHeightType");
    cbProportional_ = new QCheckBox(QStringLiteral("Constrain Proportions"), group);
    cbProportional_->setObjectName(QStringLiteral("CbProportional"));
    cbProportional_->setGeometry(10, 78, 150, 22);
    // The box starts from the sizes' own setting. Toggling it only updates sizes_ and does not
    // rewrite the edits.
    cbProportional_->setChecked(sizes_.Proportional());
    sbtnResize_ = AddPictureButton(group, "SBtnResize", {"transform-scale", "zoom-fit-best"},
                                   QRect(162, 74, 30, 26), "Resize Image|Resize Image",
                                   [this] { SBtnResizeClick(); });
    sbtnResetSizes_ = AddPictureButton(
        group, "SBtnResetSizes", {"edit-undo"}, QRect(196, 74, 30, 26),
        "Revert Width and Height|Revert Width and Height to Current Image Width and Height",
        [this] { ResetSizes(); });

    // Lets eventFilter drop key presses that would type anything but a size.
    for (QLineEdit* edit : {editWidth_, editHeight_})
        edit->installEventFilter(this);
    // textEdited fires only on the user's typing, not on setText, so ShowSizes writing the edits
    // cannot loop back here.
    connect(editWidth_, &QLineEdit::textEdited, this,
            [this](const QString& text) { ChangeSizes([&] { sizes_.EditWidthChange(text); }); });
    connect(editHeight_, &QLineEdit::textEdited, this,
            [this](const QString& text) { ChangeSizes([&] { sizes_.EditHeightChange(text); }); });
    connect(cmbWidthType_, &QComboBox::currentIndexChanged, this,
            [this](int index) { ChangeSizes([&] { sizes_.CmbWidthTypeChange(index); }); });
    connect(cmbHeightType_, &QComboBox::currentIndexChanged, this,
            [this](int index) { ChangeSizes([&] { sizes_.CmbHeightTypeChange(index); }); });
    connect(cbProportional_, &QCheckBox::toggled, this,
            [this](bool on) { sizes_.SetProportional(on); });
}

void TToolBox::CreateFileButtons() {
    auto* reload = MakeDialogButton(this, QStringLiteral("Reload from File"),
                                    QRect(8, 178, 116, 25), "SBtnReload");
    ApplyHint(reload, "Reload Image from File|Reload Image from File");
    // Goes through RunCommand so that a failing reload is shown in the error box.
    connect(reload, &QPushButton::clicked, this,
            [this] { RunCommand([this] { host_.ReloadImage(); }); });

    sbtnSave_ = MakeDialogButton(this, QStringLiteral("Save to File"), QRect(128, 178, 116, 25),
                                 "SBtnSave");
    ApplyHint(sbtnSave_, "Save Image to File|Save Image to File");
    // Stays disabled until EnableTools or SetSaveEnabled reports unsaved changes.
    sbtnSave_->setEnabled(false);
    connect(sbtnSave_, &QPushButton::clicked, this,
            [this] { RunCommand([this] { SBtnSaveClick(); }); });

    sbtnCancel_ =
        MakeDialogButton(this, QStringLiteral("Close"), QRect(128, 208, 116, 25), "SBtnCancel");
    // close() runs closeEvent, so Close, Escape and the title bar's button all reset the sizes.
    connect(sbtnCancel_, &QPushButton::clicked, this, &QWidget::close);
}

QPushButton* TToolBox::AddPictureButton(QWidget* parent, const char* name,
                                        std::initializer_list<const char*> icon,
                                        const QRect& geometry, const char* hint,
                                        std::function<void()> command) {
    QPushButton* button =
        AddCommandButton(parent, name, QString(), geometry, hint, std::move(command));
    // ThemeIcon picks the first name in `icon` that the theme knows; "transform-scale" falls back
    // to "zoom-fit-best".
    button->setIcon(ThemeIcon(icon));
    return button;
}

QPushButton* TToolBox::AddCommandButton(QWidget* parent, const char* name, const QString& caption,
                                        const QRect& geometry, const char* hint,
                                        std::function<void()> command) {
    QPushButton* button = MakeDialogButton(parent, caption, geometry, name);
    ApplyHint(button, hint);
    connect(button, &QPushButton::clicked, this,
            [this, command = std::move(command)] { RunCommand(command); });
    return button;
}

void TToolBox::RunCommand(const std::function<void()>& command) {
    try {
        // An AppError shows its own message and any other std::exception shows what(). Anything
        // else propagates to the caller.
        command();
    } catch (const AppError& error) {
        ShowApplicationError(error.Message());
    } catch (const std::exception& error) {
        ShowApplicationError(QString::fromLocal8Bit(error.what()));
    }
}

void TToolBox::ChangeSizes(const std::function<void()>& change) {
    // The sizes are recomputed against the image shown now. With no image an empty QSize is
    // passed, so a typed percent is not tied to an old picture.
    sizes_.SetImageSize(host_.HasImage() ? host_.PictureSize() : QSize());
    change();
    ShowSizes();
}

void TToolBox::ShowSizes() {
    // Written without the edits' own change signals: the sizes already know the texts.
    if (editWidth_->text() != sizes_.WidthText())
        editWidth_->setText(sizes_.WidthText());
    if (editHeight_->text() != sizes_.HeightText())
        editHeight_->setText(sizes_.HeightText());
    // Resize and Revert are offered only when an image is shown and the entered size differs from
    // it.
    const bool offer = sizes_.HasImage() && sizes_.SizeChanged();
    sbtnResize_->setEnabled(offer);
    sbtnResetSizes_->setEnabled(offer);
}

void TToolBox::ResetSizes() {
    // Without an image this does nothing, and the edits keep their text.
    if (host_.HasImage())
        ChangeSizes([this] { sizes_.ResetSizes(); });
}

void TToolBox::EnableTools(bool enabled) {
    // The listed widgets are left for the code below, which decides them from the image state.
    SetEnabledDeep(this, enabled, {this, sbtnCancel_, sbtnSave_, sbtnResize_, sbtnResetSizes_});
    if (!host_.HasImage()) {
        for (QPushButton* button : {sbtnSave_, sbtnResize_, sbtnResetSizes_})
            button->setEnabled(false);
        return;
    }
    // Refreshed so that SizeChanged compares against the image now shown.
    sizes_.SetImageSize(host_.PictureSize());
    sbtnSave_->setEnabled(enabled && host_.ImageModified() && !host_.SlideShowActive());
    const bool offer = enabled && sizes_.SizeChanged();
    sbtnResize_->setEnabled(offer);
    sbtnResetSizes_->setEnabled(offer);
}

void TToolBox::SetSaveEnabled(bool enabled) {
    sbtnSave_->setEnabled(enabled);
}

void TToolBox::SBtnResizeClick() {
    // Refreshed first, so that WidthPixels and HeightPixels convert a percent against the current
    // image.
    sizes_.SetImageSize(host_.HasImage() ? host_.PictureSize() : QSize());
    // A failed resize keeps the typed size, so it can be corrected.
    if (host_.ResizeImage(sizes_.WidthPixels(), sizes_.HeightPixels()))
        ResetSizes();
}

void TToolBox::SBtnSaveClick() {
    // The button always offers the save, also after the changes were declined once.
    host_.ClearChangesDiscarded();
    host_.PromptSaveModified();
    // Declining them now brings the file's own picture back.
    if (host_.ChangesDiscarded())
        host_.ReloadImage();
}

bool TToolBox::event(QEvent* event) {
    if (event->type() == QEvent::StatusTip) {
        // Hover hints from any control go to the main window's long hint. Returning true keeps Qt
        // from handling the event further.
        host_.ShowLongHint(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QWidget::event(event);
}

bool TToolBox::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && (watched == editWidth_ || watched == editHeight_)) {
        // Only digits, "." and a few control characters may be typed; keys that type nothing
        // (arrows, Delete) pass.
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Delete passes even when it carries text. Only the first character of a key's text is
        // checked.
        if (!text.isEmpty() && key->key() != Qt::Key_Delete &&
            !TToolBoxSizes::IsSizeEditChar(text.front()))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TToolBox::keyPressEvent(QKeyEvent* event) {
    // Escape behaves like the Close button.
    if (event->key() == Qt::Key_Escape)
        close();
    else
        QWidget::keyPressEvent(event);
}

void TToolBox::closeEvent(QCloseEvent* event) {
    // The next opening starts from the image's size.
    ResetSizes();
    QWidget::closeEvent(event);
}
