// SPDX-License-Identifier: MIT
#pragma once

#include <QLabel>

// A one-line label that shows as much of its text as its width allows, leaving out a part with
// an ellipsis (where the elide mode says) instead of cutting the end off or growing the layout.
// text() stays the whole text; setText forgets a kept end.
class TElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit TElidedLabel(Qt::TextElideMode mode, QWidget* parent = nullptr);

    // Sets the text, of which the end `keep` (when the text ends with it) is never left out
    // while there is room for it: only the part before it is shortened.
    void SetTextKeepingEnd(const QString& text, const QString& keep);

    // What the label shows at its present width.
    QString ShownText() const;

    // The width a layout gives it when there is room, whatever its text; 0 for its text's width.
    void SetPreferredWidth(int width) { preferredWidth_ = width; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::TextElideMode mode_;
    int preferredWidth_ = 0;
    QString keep_;
};
