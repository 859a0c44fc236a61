// SPDX-License-Identifier: MIT
#include "folderview/Filmstrip.h"

#include "folderview/BitmapCache.h"
#include "folderview/FilmstripOwner.h"
#include "folderview/FolderModel.h"
#include "folderview/FolderStatus.h"

#include <QCursor>
#include <QDropEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolTip>
#include <cstdlib>

// One picture of the strip (a sprocket strip or the thumbnails): shows its image unscaled at the
// top left. The filmstrip handles its mouse and drag events.
class TFilmPicture : public QWidget {
public:
    using QWidget::QWidget;
    // The filmstrip reads the stored picture back, to paint frames over the thumbnails and to
    // report what is shown.
    const QImage& Picture() const { return picture_; }
    // The picture is stored and a repaint is scheduled. LayoutStrip sizes the widget to match the
    // picture's width.
    void SetPicture(const QImage& picture) {
        picture_ = picture;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(0, 0, picture_); }

private:
    QImage picture_;
};

namespace {

// The same gray marks the frames of selected files and the highlighted sprocket holes.
const QColor FrameGray(128, 128, 128);

// An x that lies outside the thumbnails: the sprockets lose their highlight.
constexpr int OutsideThumbs = -2;

// The hint is built as "short|long". ShortHint takes the text before the first '|' and LongHint
// the rest. An empty name gives an empty short hint, which hides the tooltip, while the long hint
// still carries the modifier advice.
QString HintOf(const QString& name) {
    return name + QLatin1Char('|') + name +
           QStringLiteral("   (Use [Ctrl] or [Shift] to select multiple images.)");
}

QPushButton* MakeQuickButton(const QString& caption, const QString& name, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setFocusPolicy(Qt::NoFocus);
    // Auto-repeat lets a held button keep calling QuickScroll.
    button->setAutoRepeat(true);
    button->setStyleSheet(QStringLiteral(
        "QPushButton { background: #202020; color: white; border: none; font-weight: bold; }"
        "QPushButton:hover { background: #484848; }"
        "QPushButton:pressed { background: #707070; }"));
    return button;
}

} // namespace

TFilmstrip::TFilmstrip(TFolderModel& model, FilmstripOwner& owner, QWidget* parent)
    : QWidget(parent), model_(model), owner_(owner) {
    setObjectName(QStringLiteral("LargeFilmPanel"));
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setFixedHeight(PanelHeight);

    quickLeft_ = MakeQuickButton(QStringLiteral("<"), QStringLiteral("SBtnQuickLeft"), this);
    quickRight_ = MakeQuickButton(QStringLiteral(">"), QStringLiteral("SBtnQuickRight"), this);
    connect(quickLeft_, &QPushButton::clicked, this, [this] { QuickScroll(-1); });
    connect(quickRight_, &QPushButton::clicked, this, [this] { QuickScroll(1); });

    const auto makePicture = [this](const QString& name) {
        auto* picture = new TFilmPicture(this);
        picture->setObjectName(name);
        picture->setMouseTracking(true);
        picture->setAcceptDrops(true);
        // Mouse and drag events of each picture go to eventFilter, which handles them in place of
        // the picture.
        picture->installEventFilter(this);
        return picture;
    };
    topFilm_ = makePicture(QStringLiteral("TopFilmImage"));
    thumbs_ = makePicture(QStringLiteral("ThumbImage"));
    botFilm_ = makePicture(QStringLiteral("BotFilmImage"));
    // The right button pops the menu up after its release has settled the selection.
    thumbs_->setContextMenuPolicy(Qt::PreventContextMenu);
    // The buttons are tracked so that moving over them reaches eventFilter and clears the sprocket
    // highlight.
    for (QPushButton* button : {quickLeft_, quickRight_}) {
        button->setMouseTracking(true);
        button->installEventFilter(this);
    }

    scrollBar_ = new QScrollBar(Qt::Horizontal, this);
    scrollBar_->setObjectName(QStringLiteral("ThumbScrollBar"));
    // The steps are in scroll positions, not pixels. The range stays 0..0 until UpdateScrollRange
    // sets it from the file count and the width.
    scrollBar_->setSingleStep(4);
    scrollBar_->setPageStep(16);
    scrollBar_->setRange(0, 0);
    scrollBar_->setFocusPolicy(Qt::NoFocus);
    // Only changes made by the user's use of the bar arrive here. ScrollTo and UpdateScrollRange
    // block the signal and redraw themselves.
    connect(scrollBar_, &QScrollBar::valueChanged, this, [this](int value) { RedrawStrip(value); });

    CreateMenu();
    // The strip is laid out by the first resize, which comes before the panel is shown.
    DrawSprockets(OutsideThumbs, true);
}

TFilmstrip::~TFilmstrip() = default;

void TFilmstrip::CreateMenu() {
    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("ThumbMenu"));
    const auto add = [this](const char* name, const char* caption, auto slot) {
        QAction* action = menu_->addAction(QString::fromLatin1(caption));
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    items_.Rename1 = add("Rename1", "Rename... [Ctrl+ENTER]", [this] { owner_.RenameSelected(); });
    items_.Delete1 = add("Delete1", "Delete Image(s) [Del]", [this] { owner_.DeleteSelected(); });
    items_.Email1 = add("Email1", "Email Image(s) [Ctrl+E]", [this] {
        // Mailing is only asked for while the owner reports this folder as the current one.
        if (owner_.IsCurrentFolder())
            owner_.EmailSelection();
    });
    menu_->addSeparator();
    items_.Copy1 = add("Copy1", "Copy Image(s) [Ctrl+C]", [this] { owner_.CopySelected(); });
    items_.Cut1 = add("Cut1", "Cut Image(s) [Ctrl+X]", [this] { owner_.CutSelected(); });
    items_.Paste1 = add("Paste1", "Paste Image(s) [Ctrl+V]", [this] { owner_.PasteHere(); });
    menu_->addSeparator();
    items_.SelectAll1 = add("SelectAll1", "Select All [Ctrl+A]", [this] { model_.SelectAll(); });
    items_.Refresh1 = add("Refresh1", "Refresh [Shift+F5]", [this] { owner_.RefreshFolder(); });
    menu_->addSeparator();
    items_.AdvancedFolderView1 =
        add("AdvancedFolderView1", "Advanced Folder View", [this] { owner_.FloatView(); });
    items_.CloseFolder2 = add("CloseFolder2", "Close Folder", [this] { owner_.CloseFolder(); });
    // The file actions start disabled until ShowStatus and SetPasteItem set them from the folder's
    // state.
    for (QAction* action :
         {items_.Rename1, items_.Delete1, items_.Email1, items_.Copy1, items_.Cut1, items_.Paste1})
        action->setEnabled(false);
}

// --- geometry ---

TFilmstripGeometry TFilmstrip::Geometry() const {
    // The geometry is rebuilt on each call from the current file count and strip width, so it
    // follows the model without being refreshed.
    return TFilmstripGeometry(model_.FileCount(), width_);
}

int TFilmstrip::ThumbScrollPosition() const {
    return scrollBar_->value();
}

qint64 TFilmstrip::StripOffset(int position) const {
    // A negative position stands for the scroll bar's current value.
    return Geometry().StripOffset(position < 0 ? ThumbScrollPosition() : position);
}

int TFilmstrip::IndexAtX(int x) const {
    return Geometry().IndexAtX(x, ThumbScrollPosition());
}

QString TFilmstrip::NameAtX(int x) const {
    const int index = IndexAtX(x);
    // IndexAtX can give an index outside the list, or a negative one, so it is checked before the
    // list is read.
    return index >= 0 && index < model_.FileCount() ? model_.ImageFiles().at(index) : QString();
}

QWidget* TFilmstrip::TopFilmImage() const {
    return topFilm_;
}

QWidget* TFilmstrip::ThumbImage() const {
    return thumbs_;
}

QWidget* TFilmstrip::BotFilmImage() const {
    return botFilm_;
}

const QImage& TFilmstrip::ThumbPicture() const {
    return thumbs_->Picture();
}

const QImage& TFilmstrip::SprocketPicture() const {
    return topFilm_->Picture();
}

QString TFilmstrip::ShortHint() const {
    return hint_.section(QLatin1Char('|'), 0, 0);
}

QString TFilmstrip::LongHint() const {
    return hint_.section(QLatin1Char('|'), 1);
}

// --- drawing ---

void TFilmstrip::RedrawStrip(int position) {
    if (position < 0)
        position = ThumbScrollPosition();
    QImage picture;
    if (width_ > 0) {
        // The picture is one slot high and black, so the area beyond the strips shows black.
        picture = QImage(width_, SlotWidth, QImage::Format_RGB32);
        picture.fill(Qt::black);
        QPainter painter(&picture);
        model_.Cache().PaintStrip(painter, position, width_);
    }
    // A strip of no width gets a null picture.
    thumbs_->SetPicture(picture);
    // The frames must be drawn after the thumbnails have been repainted, because DrawFrames paints
    // over the picture just set.
    DrawFrames(position);
    // -1 takes the pointer position. The sprockets are repainted only if the hovered slot has
    // changed after the scroll.
    DrawSprockets(-1, false);
    // The list may have changed under a resting pointer (a rename, a delete by key).
    if (!hint_.isEmpty() && thumbs_->underMouse())
        SetHint(NameAtX(thumbs_->mapFromGlobal(QCursor::pos()).x()));
}

void TFilmstrip::DrawFrames(int position) {
    if (position < 0)
        position = ThumbScrollPosition();
    // The current picture is copied, framed and stored back. A null picture means there is nothing
    // to frame yet.
    QImage picture = thumbs_->Picture();
    if (picture.isNull())
        return;
    const FilmstripVisibleSlots visible = Geometry().VisibleSlots(position);
    const QStringList& names = model_.ImageFiles();
    {
        QPainter painter(&picture);
        painter.setBrush(Qt::NoBrush);
        int x = visible.left;
        // The loop also stops at the end of the list, since the visible slots can reach beyond the
        // last file.
        for (int i = visible.first; i <= visible.last && i < names.size(); ++i, x += SlotWidth) {
            // Black frames vanish on the black strip, wiping out a frame drawn before.
            painter.setPen(QPen(model_.IsSelected(names.at(i)) ? FrameGray : Qt::black, 2));
            painter.drawRect(TFilmstripGeometry::FrameRect(x));
        }
    }
    thumbs_->SetPicture(picture);
}

void TFilmstrip::DrawSprockets(int x, bool force) {
    // -1 asks for the pointer's position over the thumbnails. A pointer outside that area leaves x
    // at -1 for HoverAt.
    if (x == -1) {
        const QPoint pointer = thumbs_->mapFromGlobal(QCursor::pos());
        if (pointer.x() >= 0 && pointer.x() <= width_ && pointer.y() >= 0 &&
            pointer.y() <= SlotWidth)
            x = pointer.x();
    }
    const FilmstripHover hover = Geometry().HoverAt(x, ThumbScrollPosition());
    // Repainting is skipped while the hovered slot stays the same, unless force demands it.
    if (!force && hover.left == hoverLeft_)
        return;
    hoverLeft_ = hover.left;
    PaintSprockets(hover.hole);
}

void TFilmstrip::PaintSprockets(int hole) {
    const TFilmstripGeometry geometry = Geometry();
    QImage picture;
    if (width_ > 0) {
        // A single picture serves both the top and the bottom sprocket strips.
        picture = QImage(width_, TFilmstripGeometry::SprocketHeight, QImage::Format_RGB32);
        picture.fill(Qt::black);
        QPainter painter(&picture);
        painter.setPen(Qt::black);
        for (int i = 0; i < geometry.HoleCount(); ++i) {
            painter.setBrush(TFilmstripGeometry::IsHoleHighlighted(i, hole) ? FrameGray
                                                                            : QColor(Qt::white));
            // Corner ellipse 6 wide and 8 high.
            painter.drawRoundedRect(TFilmstripGeometry::HoleRect(i), 3, 4);
        }
    }
    topFilm_->SetPicture(picture);
    botFilm_->SetPicture(picture);
}

// --- scrolling and layout ---

void TFilmstrip::UpdateScrollRange() {
    const FilmstripScrollRange range = Geometry().ScrollRange();
    // Moving the bar here redraws nothing; the callers redraw. A lowered maximum that pulls the
    // position back shows the same picture, since an overshooting position is held back anyway.
    const QSignalBlocker block(scrollBar_);
    if (range.enabled) {
        if (scrollBar_->maximum() != range.maximum)
            scrollBar_->setMaximum(range.maximum);
        scrollBar_->setEnabled(true);
    } else {
        // A strip with nothing to scroll is held at position 0 with the bar disabled.
        scrollBar_->setValue(0);
        scrollBar_->setEnabled(false);
    }
}

void TFilmstrip::ScrollIntoView(const QString& name) {
    const std::optional<int> target =
        Geometry().ScrollIntoViewPosition(model_.IndexOf(name), ThumbScrollPosition());
    // No position comes back when the file is already in sight, and the scroll stays where it is.
    if (target)
        ScrollTo(*target);
}

void TFilmstrip::ScrollTo(int position) {
    {
        const QSignalBlocker block(scrollBar_);
        scrollBar_->setValue(position); // the bar keeps it within 0..maximum
    }
    RedrawStrip(-1);
}

void TFilmstrip::QuickScroll(int direction) {
    // The geometry supplies the step of a quick scroll. ScrollTo keeps the result within the bar's
    // range.
    ScrollTo(ThumbScrollPosition() + direction * Geometry().QuickScrollStep());
}

void TFilmstrip::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // While the model is closing, resizes do not lay the strip out or redraw it.
    if (!model_.IsClosing())
        LayoutStrip();
}

void TFilmstrip::LayoutStrip() {
    const int panelWidth = width();
    quickLeft_->setGeometry(0, 0, ButtonWidth, PanelHeight);
    // A panel narrower than two buttons keeps the right button from overlapping the left one.
    quickRight_->setGeometry(std::max(ButtonWidth, panelWidth - ButtonWidth), 0, ButtonWidth,
                             PanelHeight);
    const int w = std::max(0, panelWidth - 2 * ButtonWidth);
    // The buttons are placed even when the strip width is unchanged. Only the strip itself is left
    // alone.
    if (w == width_)
        return;
    // The last selected file stays in sight across a change of width when it was in sight
    // before, or when the strip had no width yet (it was scrolled "into view" of nothing).
    const QString last = model_.LastSelected();
    const int lastIndex = model_.IndexOf(last);
    // This is decided before width_ changes, because Geometry still measures with the old width
    // here.
    const bool keepInView =
        lastIndex >= 0 &&
        (width_ == 0 || !Geometry().ScrollIntoViewPosition(lastIndex, ThumbScrollPosition()));
    width_ = w;
    constexpr int sprocket = TFilmstripGeometry::SprocketHeight;
    topFilm_->setGeometry(ButtonWidth, 0, w, sprocket);
    thumbs_->setGeometry(ButtonWidth, sprocket, w, SlotWidth);
    botFilm_->setGeometry(ButtonWidth, sprocket + SlotWidth, w, sprocket);
    scrollBar_->setGeometry(ButtonWidth, 2 * sprocket + SlotWidth, w, ScrollBarHeight);
    DrawSprockets(-1, true);
    // The range is updated before ScrollIntoView, so the bar's maximum already allows the new
    // target position.
    UpdateScrollRange();
    if (keepInView && width_ > 0)
        ScrollIntoView(last);
    RedrawStrip(-1);
}

// --- the popup menu ---

void TFilmstrip::ShowStatus(const FolderStatus& status) {
    const auto apply = [](QAction* action, const MenuItemState& state) {
        action->setEnabled(state.enabled);
        action->setText(state.caption);
    };
    apply(items_.Rename1, status.rename);
    apply(items_.Delete1, status.remove);
    apply(items_.Email1, status.email);
    apply(items_.Copy1, status.copy);
    apply(items_.Cut1, status.cut);
}

void TFilmstrip::SetPasteItem(bool enabled, int pathCount) {
    items_.Paste1->setEnabled(enabled);
    // The singular caption is used only for exactly one path. Zero or several paths read "Images".
    items_.Paste1->setText(pathCount == 1 ? QStringLiteral("Paste Image [Ctrl+V]")
                                          : QStringLiteral("Paste Images [Ctrl+V]"));
}

void TFilmstrip::ShowThumbMenu(const QPoint& globalPos) {
    menu_->popup(globalPos);
}

// --- the mouse ---

void TFilmstrip::EndDrag() {
    dragging_ = false;
    // The button came up inside the drag, so the thumbnails never see its release.
    pressed_ = false;
    // This flag keeps the release that ThumbMouseUp may still receive from acting as a click.
    dragEndedSincePress_ = true;
}

void TFilmstrip::SelectByPressModifiers(const QString& name, bool toggle) {
    // The modifiers are the ones held at the press, so a key released during the gesture does not
    // change the outcome.
    const bool ctrl = pressModifiers_.testFlag(Qt::ControlModifier);
    const bool shift = pressModifiers_.testFlag(Qt::ShiftModifier);
    // Ctrl+Shift extends the range. Ctrl alone toggles on a click but only adds during a drag.
    // Shift alone selects a range, and no modifier selects just this file.
    if (ctrl && shift)
        model_.ExtendRange(name);
    else if (ctrl && toggle && model_.IsSelected(name))
        model_.RemoveFromSelection(name);
    else if (ctrl)
        model_.AddToSelection(name);
    else if (shift)
        model_.SelectRange(name);
    else
        model_.SelectOnly(name);
}

void TFilmstrip::ThumbMouseDown(QMouseEvent* event) {
    dragEndedSincePress_ = false;
    const QPoint at = event->position().toPoint();
    const QString name = NameAtX(at.x());
    // Only a left press on a file arms a click or a drag. A right press, or a press past the last
    // file, leaves nothing armed.
    pressed_ = event->button() == Qt::LeftButton && !name.isEmpty();
    if (!pressed_)
        return;
    pressPoint_ = at;
    pressModifiers_ = event->modifiers();
    pressName_ = name;
}

void TFilmstrip::ThumbMouseMove(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    DrawSprockets(at.x() < 0 ? OutsideThumbs : at.x(), false);
    const QString name = NameAtX(at.x());
    SetHint(name);
    if (name.isEmpty())
        return;
    // A change of file counts as moving even within the threshold, so a press near a slot edge
    // still starts a drag once the pointer crosses into the next slot.
    const bool moved = std::abs(at.x() - pressPoint_.x()) > DragThreshold ||
                       std::abs(at.y() - pressPoint_.y()) > DragThreshold || name != pressName_;
    if (pressed_ && !dragging_ && moved) {
        // An unselected file under the pointer is selected first, with toggle false so that Ctrl
        // adds it instead of removing it.
        if (!model_.IsSelected(name)) {
            SelectByPressModifiers(name, false);
            DrawFrames(); // the frames show what is dragged
        }
        dragging_ = true;
        // The drag runs its own event loop, in which the view may be closed and deleted.
        const QPointer<TFilmstrip> alive(this);
        const QStringList names = model_.SelectedFiles(); // a copy: the drop may change it
        owner_.StartThumbDrag(names);
        if (alive)
            EndDrag();
    } else if (!pressed_ && dragging_) {
        // A pointer moving after the release clears a drag flag left behind.
        dragging_ = false;
    }
}

void TFilmstrip::ThumbMouseUp(QMouseEvent* event) {
    pressed_ = false;
    // A release that ends a drag does not also select as a click.
    if (dragging_ || dragEndedSincePress_)
        return;
    const bool right = event->button() == Qt::RightButton;
    const bool modified = pressModifiers_ & (Qt::ShiftModifier | Qt::ControlModifier);
    const QPoint at = event->position().toPoint();
    // A left release always selects. A right release selects only without Shift or Ctrl, but still
    // opens the menu.
    if (event->button() == Qt::LeftButton || !modified) {
        const QString name = NameAtX(at.x());
        if (!name.isEmpty()) {
            if (!right)
                SelectByPressModifiers(name, true);
            else if (!model_.IsSelected(name))
                model_.SelectOnly(name); // a right click on a selected file keeps the selection
            model_.SelectionChanged(-1, true);
        }
    }
    if (right)
        ShowThumbMenu(thumbs_->mapToGlobal(at));
}

void TFilmstrip::SetHint(const QString& name) {
    const QString hint = HintOf(name);
    // While the pointer stays on the same file, the tooltip and the owner's hint are left
    // untouched.
    if (hint == hint_)
        return;
    hint_ = hint;
    thumbs_->setToolTip(ShortHint());
    if (QToolTip::isVisible()) // an empty text hides it
        QToolTip::showText(QCursor::pos(), ShortHint(), thumbs_);
    owner_.ShowLongHint(LongHint());
}

// --- events of the pictures and buttons ---

bool TFilmstrip::HandleDragEvent(QEvent* event) {
    // DragEnter, DragMove and Drop events are all QDropEvents in Qt, so the cast holds for each
    // type routed here.
    auto* drop = static_cast<QDropEvent*>(event);
    if (!owner_.CanAcceptDrop(*drop->mimeData())) {
        drop->ignore();
        return true;
    }
    drop->acceptProposedAction();
    // Enter and move only accept the drag. Only the drop itself is handed to the owner.
    if (event->type() == QEvent::Drop)
        owner_.DropOnView(*drop->mimeData());
    return true;
}

bool TFilmstrip::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop)
        return HandleDragEvent(event);

    if (watched == thumbs_) {
        switch (type) {
        case QEvent::MouseButtonPress:
        // A double click is taken as a plain press, so a quick second click arms like the first.
        case QEvent::MouseButtonDblClick:
            ThumbMouseDown(static_cast<QMouseEvent*>(event));
            return true;
        case QEvent::MouseMove:
            ThumbMouseMove(static_cast<QMouseEvent*>(event));
            return true;
        case QEvent::MouseButtonRelease:
            ThumbMouseUp(static_cast<QMouseEvent*>(event));
            return true;
        case QEvent::Enter:
            if (!hint_.isEmpty())
                owner_.ShowLongHint(LongHint());
            // Returning false lets the widget still receive Enter and Leave.
            return false;
        case QEvent::Leave:
            DrawSprockets(OutsideThumbs, false);
            // Forgotten, not kept for the return: the file may be renamed or gone by then.
            hint_.clear();
            thumbs_->setToolTip(QString());
            owner_.ShowLongHint(QString());
            return false;
        default:
            return false;
        }
    }
    // Moving over the sprocket strips or the buttons removes the hole highlight.
    if (type == QEvent::MouseMove)
        DrawSprockets(OutsideThumbs, false);
    if ((watched == topFilm_ || watched == botFilm_) && type == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Only a left release that stays inside the sprocket picture shows the selection. A
        // release dragged off the picture is swallowed.
        if (mouse->button() == Qt::LeftButton &&
            static_cast<QWidget*>(watched)->rect().contains(mouse->position().toPoint()))
            model_.ShowSelection();
        return true;
    }
    return false;
}
