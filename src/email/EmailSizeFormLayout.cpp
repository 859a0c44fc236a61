// SPDX-License-Identifier: MIT
// The wizard's controls and where they sit. Left: texts, speed, options, progress and the main
// buttons. Right, shown by "Show Files >": the file list, the preview and the list buttons.
#include "email/EmailSizeFormUnit.h"
#include "email/EmailSizing.h"
#include "email/EmailTexts.h"

#include "dialogs/DialogControls.h"
#include "imaging/GenUtilUnit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include <algorithm>

namespace {

constexpr int Margin = 8;
constexpr int LeftWidth = 480; // width of the introduction text and everything under it
// The right pane starts 16 past the left column's right edge: 8 + 480 + 16 = 504.
constexpr int PaneLeft = Margin + LeftWidth + 16;
constexpr int PaneWidth = 200;
constexpr int ButtonHeight = 25;

// One full-width row of the left column at y. Its height comes from its own size hint, so a larger
// font is not cut off.
QCheckBox* MakeCheckBox(QWidget* parent, const QString& caption, int y, const char* name) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(Margin, y, LeftWidth, box->sizeHint().height());
    return box;
}

// Places the speed choices in `group` (LeftWidth wide), each as wide as its text with the room
// left spread between them, so no text runs into the next circle; when one row has no room for
// them with a clear gap (large fonts), under each other. The group's height.
int PlaceSpeedItems(QGroupBox* group, QButtonGroup* buttons) {
    constexpr int Inset = 8, MinimumGap = 12;
    // Below the group's caption, however large its font.
    const int Top = std::max(24, group->fontMetrics().height() + 10);
    QList<QRadioButton*> items;
    int textsWidth = 0;
    for (int i = 0; i < EmailSpeedCount; ++i) {
        auto* item = new QRadioButton(EmailSpeedItemText(i), group);
        item->setObjectName(QStringLiteral("RGSpeedItem%1").arg(i));
        buttons->addButton(item, i);
        items << item;
        textsWidth += item->sizeHint().width();
    }
    const int room = LeftWidth - 2 * Inset;
    // For example, three choices 100, 120 and 110 wide have a room of 480 - 16 = 464, so the gap
    // is (464 - 330) / 2 = 67.
    const int gap = items.size() > 1 ? (room - textsWidth) / int(items.size() - 1) : 0;
    int x = Inset, y = Top;
    for (QRadioButton* item : std::as_const(items)) {
        const QSize hint = item->sizeHint();
        // One gap is shared by all items, so they either all sit in one row or all stack. In the
        // row case, y ends as the row's bottom edge.
        if (gap >= MinimumGap) {
            item->setGeometry(x, Top, hint.width(), hint.height());
            x += hint.width() + gap;
            y = Top + hint.height();
        } else {
            // Each stacked item is clipped to the room, so a long text cannot run past the group's
            // right edge.
            item->setGeometry(Inset, y, std::min(hint.width(), room), hint.height());
            y += hint.height() + 4;
        }
    }
    // The height allows the inset below the last item, and is never less than 52.
    return std::max(52, y + Inset);
}

} // namespace

// The left column is built from top to bottom: y moves down past each block plus a margin. The
// right pane is then fitted to the button row that this column ends on.
void TEmailSizeDlg::BuildControls() {
    auto* image1 = new QLabel(this);
    image1->setObjectName(QStringLiteral("Image1"));
    const QIcon icon = QIcon::fromTheme(QStringLiteral("mail-send"),
                                        style()->standardIcon(QStyle::SP_MessageBoxInformation));
    image1->setPixmap(icon.pixmap(32, 32));
    image1->setGeometry(Margin, Margin, 32, 32);

    QLabel* label1 = MakeDialogLabel(this, EmailWizardHeading(), 48, 16, "Label1");
    QFont headingFont = label1->font();
    headingFont.setBold(true);
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.25);
    label1->setFont(headingFont);
    label1->adjustSize();

    staticText1_ = MakeDialogLabel(this, EmailWizardIntroduction(), Margin, 48, "StaticText1");
    // y goes on below the introduction, which is wrapped to LeftWidth.
    int y = 48 + FitWrappedLabel(staticText1_, LeftWidth, 0) + Margin;

    rgSpeed_ = new QGroupBox(EmailSpeedGroupCaption(), this);
    rgSpeed_->setObjectName(QStringLiteral("RGSpeed"));
    speedGroup_ = new QButtonGroup(this);
    const int groupHeight = PlaceSpeedItems(rgSpeed_, speedGroup_);
    rgSpeed_->setGeometry(Margin, y, LeftWidth, groupHeight);
    y += groupHeight + Margin;

    cbShowResults_ = MakeCheckBox(this, ShowResultsCaption(), y, "CBShowResults");
    y += 22;
    cbDontResize_ = MakeCheckBox(this, DontResizeCaption(), y, "CBDontResize");
    y += 28;

    resizeProgressBar_ = new QProgressBar(this);
    resizeProgressBar_->setObjectName(QStringLiteral("ResizeProgressBar"));
    resizeProgressBar_->setTextVisible(false);
    // A range of 0..1 with the value 0 shows an empty bar until OptimizeAndSend sets the real
    // range.
    resizeProgressBar_->setRange(0, 1);
    resizeProgressBar_->setValue(0);
    resizeProgressBar_->setGeometry(Margin, y, LeftWidth, 16);
    y += 16 + Margin;

    sbtnContinue_ = MakeDialogButton(this, QStringLiteral("Send Email"),
                                     QRect(Margin, y, 90, ButtonHeight), "SBtnContinue");
    sbtnMoreFiles_ = MakeDialogButton(this, QStringLiteral("Add More Files"),
                                      QRect(104, y, 100, ButtonHeight), "SBtnMoreFiles");
    sbtnCancel_ =
        MakeDialogButton(this, CancelCaption(true), QRect(210, y, 80, ButtonHeight), "SBtnCancel");
    // The button is right-aligned with the left column: 8 + 480 - 90 = 398.
    sbtnShowFiles_ =
        MakeDialogButton(this, ShowFilesCaption(false),
                         QRect(Margin + LeftWidth - 90, y, 90, ButtonHeight), "SBtnShowFiles");
    // The list buttons share the row of the main buttons, but under the right pane.
    sbtnClearSelection_ =
        MakeDialogButton(this, QStringLiteral("Clear Selected"),
                         QRect(PaneLeft, y, 96, ButtonHeight), "SBtnClearSelection");
    sbtnClearList_ =
        MakeDialogButton(this, QStringLiteral("Clear List"),
                         QRect(PaneLeft + PaneWidth - 96, y, 96, ButtonHeight), "SBtnClearList");
    // The window's height ends one margin below the button row, for both columns.
    const int height = y + ButtonHeight + Margin;

    lblList_ = MakeDialogLabel(this, QStringLiteral("Files to Email"), PaneLeft, Margin, "LblList");
    const int previewWidth = ScaleForDpi(62);
    const int previewHeight = ScaleForDpi(58);
    // The preview sits one margin above the button row, and the list fills the space from y 24
    // down to one margin above the preview.
    const int previewTop = y - Margin - previewHeight;
    fileListBox_ = new QListWidget(this);
    fileListBox_->setObjectName(QStringLiteral("FileListBox"));
    fileListBox_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    fileListBox_->setGeometry(PaneLeft, 24, PaneWidth, previewTop - Margin - 24);

    imagePreview_ = new QLabel(this);
    imagePreview_->setObjectName(QStringLiteral("ImagePreview"));
    imagePreview_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    imagePreview_->setGeometry(PaneLeft, previewTop, previewWidth, previewHeight);
    // Both labels start at PaneLeft, over the preview; UpdateEmailPreview moves them to the right
    // of the loaded picture.
    lblDimensions_ = MakeDialogLabel(this, QString(), PaneLeft, previewTop, "LblDimensions");
    lblSize_ = MakeDialogLabel(this, QString(), PaneLeft, previewTop + 16, "LblSize");
    for (QLabel* label : {lblDimensions_, lblSize_})
        label->resize(PaneWidth - 6, label->sizeHint().height());

    // The starting width is PaneLeft; SetFilesShown then sets the width from the edge control.
    setFixedSize(PaneLeft, height);
}

void TEmailSizeDlg::SetFilesShown(bool shown) {
    const QWidget* edge = shown ? static_cast<QWidget*>(fileListBox_) : staticText1_;
    // Hidden, the width is the introduction's right edge plus 16. Shown, it is the list's right
    // edge plus 16: 504 + 200 + 16 = 720.
    setFixedWidth(edge->x() + edge->width() + 16);
    // The whole pane goes: its buttons would otherwise stay reachable by Tab outside the
    // window's edge.
    const QList<QWidget*> pane{lblList_, fileListBox_, sbtnClearSelection_, sbtnClearList_};
    for (QWidget* control : pane)
        control->setVisible(shown);
    sbtnShowFiles_->setText(ShowFilesCaption(shown));
}

bool TEmailSizeDlg::FilesShown() const {
    // isHidden rather than isVisible, so the answer is right even before the dialog is first
    // shown.
    return !fileListBox_->isHidden();
}
