// SPDX-License-Identifier: MIT
#include "viewer/ElidedLabel.h"

#include <QPainter>
#include <QStyle>

#include <algorithm>

TElidedLabel::TElidedLabel(Qt::TextElideMode mode, QWidget* parent) : QLabel(parent), mode_(mode) {
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

void TElidedLabel::SetTextKeepingEnd(const QString& text, const QString& keep) {
    setText(text);
    keep_ = text.endsWith(keep) ? keep : QString();
    updateGeometry(); // the kept end sets the least width
}

QString TElidedLabel::ShownText() const {
    const QFontMetrics metrics = fontMetrics();
    const int room = contentsRect().width();
    const QString& whole = text();
    if (keep_.isEmpty() || !whole.endsWith(keep_) || metrics.horizontalAdvance(whole) <= room)
        return metrics.elidedText(whole, mode_, room);
    const int endWidth = metrics.horizontalAdvance(keep_);
    const QString head = whole.left(whole.size() - keep_.size());
    const QString shortHead = metrics.elidedText(head, mode_, room - endWidth);
    // Too narrow even for the end and an ellipsis: the whole text shortened as usual.
    if (endWidth >= room || shortHead.isEmpty())
        return metrics.elidedText(whole, mode_, room);
    return shortHead + keep_;
}

QSize TElidedLabel::sizeHint() const {
    const QSize text = QLabel::sizeHint();
    return preferredWidth_ > 0 ? QSize(preferredWidth_, text.height()) : text;
}

QSize TElidedLabel::minimumSizeHint() const {
    // Any width will do, the text is shortened to fit; with a kept end, room for that end and
    // the start of the text before it.
    int width = minimumWidth();
    if (!keep_.isEmpty()) {
        const QFontMetrics metrics = fontMetrics();
        const int start = metrics.horizontalAdvance(text().left(6) + QChar(0x2026));
        const QMargins margins = contentsMargins();
        width = std::max(width, start + metrics.horizontalAdvance(keep_) + margins.left() +
                                    margins.right() + 2 * margin());
    }
    return {width, QLabel::minimumSizeHint().height()};
}

void TElidedLabel::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), int(alignment()) | Qt::TextSingleLine,
                          palette(), isEnabled(), ShownText(), foregroundRole());
}
