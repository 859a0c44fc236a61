// SPDX-License-Identifier: MIT
#include "dialogs/AboutUnit.h"

#include "dialogs/AboutInfo.h"
#include "dialogs/ModalResult.h"
#include "imaging/GenUtilUnit.h"
#include "imaging/GenUtilWidgets.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFrame>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <initializer_list>

namespace {

// Right edge of the texts at the right, and the least room between two texts or a text and an
// edge.
constexpr int TextRight = 474;
constexpr int TextGap = 6;

// The splash picture: a dusk sky over a row of film frames, drawn rather than shipped.
QPixmap SplashPicture() {
    QPixmap picture(321, 241);
    QPainter painter(&picture);
    QLinearGradient sky(0, 0, 0, 241);
    sky.setColorAt(0.0, QColor(20, 40, 90));
    sky.setColorAt(0.6, QColor(90, 120, 190));
    sky.setColorAt(1.0, QColor(235, 170, 90));
    painter.fillRect(picture.rect(), sky);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(20, 20, 20));
    painter.drawRect(0, 150, 321, 56);
    painter.setBrush(QColor(240, 240, 240));
    for (int x = 6; x < 321; x += 20) {
        painter.drawRect(x, 154, 8, 6);
        painter.drawRect(x, 196, 8, 6);
    }
    for (int x = 10; x < 321; x += 80) {
        QLinearGradient frame(x, 164, x + 70, 194);
        frame.setColorAt(0.0, QColor(250, 210, 120));
        frame.setColorAt(1.0, QColor(120, 160, 220));
        painter.setBrush(frame);
        painter.drawRect(x, 164, 70, 28);
    }
    return picture;
}

QLabel* RightAlignedLabel(QWidget* parent, const QString& text, int right, int top,
                          const QFont& font) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->adjustSize();
    label->move(right - label->width(), top);
    return label;
}

QLabel* LinkLabel(QWidget* parent, const QString& text) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::RichText);
    label->setText(QStringLiteral("<a href=\"#\" style=\"color:#0000ff\">") + text.toHtmlEscaped() +
                   QStringLiteral("</a>"));
    label->setCursor(Qt::PointingHandCursor);
    label->adjustSize();
    return label;
}

// Puts `labels` side by side, `gap` pixels apart, from `left` at `top`, moved left as a whole
// when the line would pass the right edge of `inside`.
void PlaceLine(std::initializer_list<QLabel*> labels, int gap, int left, int top,
               const QRect& inside) {
    int width = gap * (static_cast<int>(labels.size()) - 1);
    for (const QLabel* label : labels)
        width += label->width();
    int x = std::max(inside.left(), std::min(left, inside.right() + 1 - width));
    for (QLabel* label : labels) {
        label->move(x, top);
        x += label->width() + gap;
    }
}

} // namespace

TAboutDlg::TAboutDlg(QWidget* parent) : TModalDialog(parent) {
    setObjectName(QStringLiteral("AboutDlg"));
    setWindowTitle(QStringLiteral("About"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setFixedSize(484, 244);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    auto* panel = new QFrame(this);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(2);
    panel->setGeometry(rect());

    auto* imgSplash = new QLabel(panel);
    imgSplash->setObjectName(QStringLiteral("ImgSplash"));
    imgSplash->setScaledContents(true);
    imgSplash->setPixmap(SplashPicture());
    imgSplash->setGeometry(1, 1, 321, 241);

    auto* lblOrvo = new QLabel(QStringLiteral("Orvo"), panel);
    lblOrvo->setObjectName(QStringLiteral("LblOrvo"));
    QFont handwriting = lblOrvo->font();
    handwriting.setStyleHint(QFont::Cursive);
    handwriting.setFamilies(
        {QStringLiteral("URW Chancery L"), QStringLiteral("Z003"), QStringLiteral("cursive")});
    handwriting.setPixelSize(43);
    lblOrvo->setFont(handwriting);
    QPalette whiteText = lblOrvo->palette();
    whiteText.setColor(QPalette::WindowText, Qt::white);
    lblOrvo->setPalette(whiteText);
    lblOrvo->move(96, 0);
    lblOrvo->adjustSize();

    // The product name stands right of "Orvo", ending at 474; a face that would run into
    // "Orvo" is made smaller until it fits.
    QFont big = font();
    big.setPixelSize(32);
    big.setBold(true);
    QLabel* lblImageBrowser = RightAlignedLabel(panel, AboutProductText(), TextRight, 16, big);
    lblImageBrowser->setObjectName(QStringLiteral("LblImageBrowser"));
    const int nameLeft = lblOrvo->geometry().right() + 1 + TextGap;
    while (lblImageBrowser->x() < nameLeft && big.pixelSize() > 12) {
        big.setPixelSize(big.pixelSize() - 1);
        lblImageBrowser->setFont(big);
        lblImageBrowser->adjustSize();
        lblImageBrowser->move(TextRight - lblImageBrowser->width(), 16);
    }
    QFont bold = font();
    bold.setBold(true);
    RightAlignedLabel(panel, AboutVersionText(), TextRight, 72, bold)
        ->setObjectName(QStringLiteral("LblBuild"));

    auto* lblComments = new QLabel(AboutCommentsText(), panel);
    lblComments->setObjectName(QStringLiteral("LblComments"));
    lblComments->setTextFormat(Qt::PlainText);
    lblComments->adjustSize();
    auto* label1 = LinkLabel(panel, AboutWebAddress());
    label1->setObjectName(QStringLiteral("Label1"));
    connect(label1, &QLabel::linkActivated, this, &TAboutDlg::Label1Click);
    auto* label2 = new QLabel(QStringLiteral("or e-mail "), panel);
    label2->setObjectName(QStringLiteral("Label2"));
    label2->setTextFormat(Qt::PlainText);
    label2->adjustSize();
    auto* label3 = LinkLabel(panel, AboutSupportMail());
    label3->setObjectName(QStringLiteral("Label3"));
    connect(label3, &QLabel::linkActivated, this, &TAboutDlg::Label3Click);
    // Two lines at the foot: the comment with the web address, "or e-mail " with the mail
    // address. Each pair stands side by side where it was designed and moves left as a whole
    // when it would pass the right edge; the second line goes below the first.
    const QRect inside = panel->contentsRect().adjusted(TextGap, 0, -TextGap, 0);
    const int secondTop = std::min(224, inside.bottom() + 1 - label2->height());
    const int firstTop = std::min(208, secondTop - lblComments->height());
    PlaceLine({lblComments, label1}, 3, 357 - lblComments->width(), firstTop, inside);
    PlaceLine({label2, label3}, 0, 264, std::max(secondTop, lblComments->geometry().bottom() + 1),
              inside);

    sbtnClose_ =
        MakeDialogButton(panel, QStringLiteral("Close"), QRect(0, 160, 73, 25), "SBtnClose");
    connect(sbtnClose_, &QPushButton::clicked, this, [this] { done(mrCancel); });
    WidenButtonsForDpi(this);
    // Centred on x = 350, but never on the picture nor past the right edge.
    const CloseButtonPlace place = AboutCloseButtonPlace(ScreenResolution());
    const int closeLeft =
        std::min(std::max(place.left, imgSplash->geometry().right() + 1 + TextGap),
                 inside.right() + 1 - place.width);
    sbtnClose_->setGeometry(closeLeft, 160, place.width, 25);

    autoCloseTimer_ = new QTimer(this);
    autoCloseTimer_->setObjectName(QStringLiteral("AutoCloseTimer"));
    autoCloseTimer_->setSingleShot(true);
    autoCloseTimer_->setInterval(SplashDurationMs);
    connect(autoCloseTimer_, &QTimer::timeout, this, [this] { done(mrCancel); });
}

void TAboutDlg::ShowSplashAtStart() {
    ShowSplashAtStart(QCoreApplication::arguments().mid(1));
}

void TAboutDlg::ShowSplashAtStart(const QStringList& arguments) {
    if (SplashWanted(arguments))
        ShowSplash();
}

void TAboutDlg::ShowSplash() {
    autoCloseTimer_->start();
    sbtnClose_->hide();
    show();
}

int TAboutDlg::ShowAbout() {
    if (isVisible())
        done(mrCancel);
    return exec();
}

void TAboutDlg::done(int result) {
    TModalDialog::done(result);
    // A later about window has its button and no timer.
    sbtnClose_->show();
    autoCloseTimer_->stop();
}

void TAboutDlg::Label1Click() {
    QDesktopServices::openUrl(QUrl(QStringLiteral("https://") + AboutWebAddress()));
}

void TAboutDlg::Label3Click() {
    QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:") + AboutSupportMail()));
}
