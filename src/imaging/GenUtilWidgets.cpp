// SPDX-License-Identifier: MIT
#include "imaging/GenUtilWidgets.h"

#include "imaging/GenUtilUnit.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QWidget>

namespace {

// Depth first, parent before children. Child windows parented to a widget are visited too, since
// they are among its QObject children.
template <typename Visit> void VisitDeep(QWidget* widget, const Visit& visit) {
    visit(widget);
    for (QObject* child : widget->children())
        if (child->isWidgetType())
            VisitDeep(static_cast<QWidget*>(child), visit);
}

} // namespace

void WidenButtonsForDpi(QWidget* root) {
    WidenButtonsForDpi(root, ScreenResolution());
}

void WidenButtonsForDpi(QWidget* root, int resolution) {
    // At 96 per inch ScaleForDpiSoft returns n unchanged, so the walk is skipped. A null root does
    // nothing.
    if (!root || resolution == 96)
        return;
    VisitDeep(root, [resolution](QWidget* widget) {
        if (auto* button = qobject_cast<QPushButton*>(widget)) {
            // A 75-pixel button at 144 per inch becomes 75 x 108 / 96 = 84.375, which rounds to
            // 84.
            const int width = ScaleForDpiSoft(button->width(), resolution);
            button->resize(width, button->height());
            // The minimum width is never raised. It is only lowered to the new width when it was
            // larger.
            button->setMinimumWidth(qMin(button->minimumWidth(), width));
        }
    });
}

bool IsInControlList(const QWidget* widget, const QList<const QWidget*>& list) {
    // A null widget never matches, even when the list holds null.
    return widget && list.contains(widget);
}

bool IsTextEntry(const QWidget* widget) {
    if (!widget)
        return false;
    // A read-only line, spin box or text area only shows text, so it does not count.
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
        return !edit->isReadOnly();
    // An editable combo box keeps the focus itself and hands the keys to its line.
    if (const auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->isEditable();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(widget))
        return !spin->isReadOnly();
    if (const auto* text = qobject_cast<const QTextEdit*>(widget))
        return !text->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        return !plain->isReadOnly();
    return false;
}

void SetCursorDeep(QWidget* root, const QCursor& cursor) {
    if (root)
        VisitDeep(root, [&cursor](QWidget* widget) { widget->setCursor(cursor); });
}

void SetEnabledDeep(QWidget* root, bool enabled, const QList<const QWidget*>& exceptions) {
    if (!root)
        return;
    VisitDeep(root, [enabled, &exceptions](QWidget* widget) {
        // An excepted widget keeps its state, but the walk still enters its children.
        if (!IsInControlList(widget, exceptions))
            widget->setEnabled(enabled);
    });
}
