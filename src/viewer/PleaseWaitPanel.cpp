// SPDX-License-Identifier: MIT
#include "viewer/PleaseWaitPanel.h"

#include "platform/IconTheme.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

// Builds a child label in a 13-pixel font and sizes it to its text with adjustSize, so that
// ArrangeHints can centre it by its own width(); the pointing-hand cursor marks it as clickable.
QLabel* HintLabel(const char* name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont font = label->font();
    font.setPixelSize(13);
    label->setFont(font);
    label->adjustSize();
    label->setCursor(Qt::PointingHandCursor);
    return label;
}

} // namespace

TPleaseWaitPanel::TPleaseWaitPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PnlPleaseWait"));
    QFont font = this->font();
    font.setPixelSize(13);
    setFont(font);
    lblToOpenImage_ = HintLabel("LblToOpenImage",
                                QStringLiteral("Click on a Thumbnail to Open an Image or"), this);
    // The thumbnail hint starts hidden, and ShowHints decides whether it appears at all.
    lblToOpenImage_->hide();
    lblToOpen_ = HintLabel(
        "LblToOpen",
        QStringLiteral("Press [Ctrl+O] or Click the Open Folder Button to Open an Image Folder"),
        this);
    openBtnImage_ = new QLabel(this);
    openBtnImage_->setObjectName(QStringLiteral("OpenBtnImage"));
    // The open button's own picture.
    openBtnImage_->setPixmap(ThemeIcon({"document-open"}).pixmap(32, 32));
    openBtnImage_->adjustSize();
    openBtnImage_->setCursor(Qt::PointingHandCursor);
    // All three labels report to this panel's eventFilter, so a left press on any of them emits
    // Clicked, just as a press on the bare panel does.
    for (QLabel* label : {lblToOpenImage_, lblToOpen_, openBtnImage_})
        label->installEventFilter(this);
    // Called here so that the panel starts black, and its caption and hint labels start with white
    // text through SetColor's palette changes.
    SetColor(Qt::black);
}

void TPleaseWaitPanel::SetCaption(const QString& caption) {
    caption_ = caption;
    update();
}

void TPleaseWaitPanel::SetColor(const QColor& color) {
    color_ = color;
    // Only an exact black background gets white text; any other colour, even a very dark one, gets
    // black text.
    const QColor text = color == QColor(Qt::black) ? QColor(Qt::white) : QColor(Qt::black);
    for (QLabel* label : {lblToOpenImage_, lblToOpen_}) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, text);
        label->setPalette(palette);
    }
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, text);
    setPalette(palette);
    update();
}

void TPleaseWaitPanel::ShowHints(bool anyFolderOpen) {
    lblToOpen_->show();
    openBtnImage_->show();
    // The label about thumbnails is shown only when some folder is open, while the other two hints
    // always show.
    lblToOpenImage_->setVisible(anyFolderOpen);
}

void TPleaseWaitPanel::HideHints() {
    lblToOpen_->hide();
    lblToOpenImage_->hide();
    openBtnImage_->hide();
}

// Centres each hint horizontally, then stacks them around the middle. Example with height 400 and
// both text labels 20 high: middle=190, imageTop=160, openTop=max(180,190)=190,
// buttonTop=max(210,215)=215. With height 30: middle=5, imageTop=0, openTop=20, buttonTop=40. The
// max calls keep the hints from overlapping or rising above the top.
void TPleaseWaitPanel::ArrangeHints() {
    const int w = width();
    const int h = height();
    for (QLabel* control : {lblToOpenImage_, lblToOpen_, openBtnImage_})
        control->move(std::max(0, (w - control->width()) / 2), control->y());
    const int middle = (h - lblToOpen_->height()) / 2;
    const int imageTop = std::max(0, middle - lblToOpenImage_->height() - 10);
    lblToOpenImage_->move(lblToOpenImage_->x(), imageTop);
    const int openTop = std::max(imageTop + lblToOpenImage_->height(), middle);
    lblToOpen_->move(lblToOpen_->x(), openTop);
    const int buttonTop =
        std::max(openTop + lblToOpen_->height(), lblToOpen_->height() + middle + 5);
    openBtnImage_->move(openBtnImage_->x(), buttonTop);
}

void TPleaseWaitPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), color_);
    // With an empty caption only the background fill is drawn.
    if (!caption_.isEmpty()) {
        // Uses the WindowText colour that SetColor chose, so the caption contrasts with color_.
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(rect(), Qt::AlignCenter, caption_);
    }
}

void TPleaseWaitPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Runs after the base handler, so width() and height() already give the new size.
    ArrangeHints();
}

void TPleaseWaitPanel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        emit Clicked();
}

bool TPleaseWaitPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        emit Clicked();
        // Returning true consumes the press, so the label does not handle it after Clicked has
        // been emitted.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
