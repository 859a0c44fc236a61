// SPDX-License-Identifier: MIT
// The main window's menus, tool bar and popup menus. Items whose commands belong to the viewer,
// zoom, slide show, modification and the other windows are present and stay disabled until
// those commands exist.
#include "viewer/MainUnit.h"

#include "folderview/FolderModel.h"
#include "folderview/FolderViewUnit.h"
#include "imaging/PictureTransforms.h"
#include "platform/HelpLinks.h"
#include "platform/IconTheme.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QToolButton>

#include <algorithm>

namespace {

// A panel filled with a vertical gradient from silver to white.
class TGradientPanel : public QWidget {
public:
    TGradientPanel(const char* name, QWidget* parent) : QWidget(parent) {
        setObjectName(QString::fromLatin1(name));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The gradient spans from y 0 to the panel's current height and is rebuilt at every paint,
        // so a panel of any height runs from silver at its top edge to white at its bottom edge.
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, QColor(192, 192, 192));
        gradient.setColorAt(1, Qt::white);
        painter.fillRect(rect(), gradient);
    }
};

// The tool bar's outer panel: keeps the inner panel centred (at the left edge when narrower).
class TBigControlPanel : public TGradientPanel {
public:
    using TGradientPanel::TGradientPanel;
    // CreateToolBar sets this to the small panel; while it is null, a resize moves nothing.
    QWidget* inner = nullptr;

protected:
    void resizeEvent(QResizeEvent*) override {
        // Only the x position changes and the inner panel keeps its own y. For example, an
        // 800-wide outer panel with the 582-wide inner one puts it at x (800 - 582) / 2 = 109; at
        // 500 wide the inner is not narrower, so it sits at x 0 and the leftmost buttons stay
        // reachable while the right end is cut off.
        if (inner)
            inner->move(inner->width() < width() ? (width() - inner->width()) / 2 : 0, inner->y());
    }
};

struct ButtonSpec {
    const char* name;
    // The x position in pixels inside the small panel; CreateToolBar places every button at this
    // x, at y 4, 30 wide and 25 high.
    int left;
    std::initializer_list<const char*> icon; // theme names, the first one the theme knows
    // ApplyHint splits this text at the bar, so the tooltip part comes first.
    const char* hint;                        // short text | long text
};

// The width an editable zoom box needs to show "10000%" whole beside its arrow: the text, the
// line edit's own margins (2 pixels a side) and the cursor, plus what the style adds.
int ZoomBoxWidth(const QComboBox& box) {
    QStyleOptionComboBox option;
    option.initFrom(&box);
    // Marking the option editable and framed makes the style measure an editable combo box with a
    // frame, so the returned width includes the arrow and the frame around the text.
    option.editable = true;
    option.frame = true;
    const QFontMetrics metrics = box.fontMetrics();
    // The text width is the advance of "10000%" in the box's own font, plus 4 pixels for the line
    // edit's two margins and 2 for the text cursor.
    const QSize text(metrics.horizontalAdvance(QStringLiteral("10000%")) + 2 * 2 + 2,
                     metrics.height());
    return box.style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, &box).width();
}

// The left values rise in table order and leave x 330 to 394 free for the zoom box; CreateToolBar
// shifts every button at x 395 or beyond when the box needs more room.
const ButtonSpec ToolButtons[] = {
    {"SBtnOpen",
     5,
     {"document-open"},
     "Open Image Folder|Open a Folder of Images to Browse. [Ctrl+O]"},
    {"SBtnSave", 40, {"document-save"}, "Save|Save Current Image. [Ctrl+S]"},
    {"SBtnPrint", 75, {"document-print"}, "Print|Print Current Image. [Ctrl+P]"},
    {"SBtnEmail", 110, {"mail-send"}, "Email|Email Selected Image(s). [Ctrl+E]"},
    {"SBtnPrevious", 150, {"go-previous"}, "Previous Image|View Previous Image. [P]"},
    {"SBtnNext", 185, {"go-next"}, "Next Image|View Next Image. [N]"},
    {"SBtnSlideShow",
     220,
     {"media-playback-start"},
     "Start/Stop Slide Show.|Slide Show: Press [S] to Start and Stop, [P] to Pause, [V] to "
     "View Options."},
    {"SBtnZoomOut", 260, {"zoom-out"}, "Zoom Out|Zoom Out from Image. [-]"},
    {"SBtnZoomIn", 295, {"zoom-in"}, "Zoom In|Zoom In on Image. [+]"},
    {"SBtnRotateCCW",
     395,
     {"object-rotate-left"},
     "Rotate 90\u00B0 Counter Clockwise|Rotate Image 90\u00B0 Counter Clockwise [Ctrl+L]"},
    {"SBtnRotateCW",
     430,
     {"object-rotate-right"},
     "Rotate 90\u00B0 Clockwise|Rotate Image 90\u00B0 Clockwise [Ctrl+R]"},
    {"SBtnTools",
     470,
     {"tools", "applications-utilities", "preferences-system"},
     "Open Toolbox Window|Use the Toolbox to Flip, Rotate, or Resize the Current Image. "
     "[Ctrl+T]"},
    {"SBtnAutoFit",
     510,
     {"zoom-fit-best"},
     "Auto-fit|Automatically Fit Image to Viewing Window. [F12]"},
    {"SBtnHide",
     545,
     {"view-fullscreen"},
     "Full Screen Mode|Hide Everything but the Currrent Image. [F11]"},
};

// Menu items that carry a picture, by object name. Check items show their check mark instead.
struct ItemIcon {
    const char* item;
    std::initializer_list<const char*> icon;
};

// CreatePopupMenus looks each name up with Item() once, after both menus are built; a name with no
// matching item there is skipped and the first known theme name gives the icon.
const ItemIcon MenuIcons[] = {
    {"OpenImage1", {"document-open"}},
    {"CloseCurrentFolder1", {"document-close", "window-close"}},
    {"CloseFolder1", {"document-close", "window-close"}},
    {"SaveCtrlS1", {"document-save"}},
    {"SaveAs1", {"document-save-as"}},
    {"Rename1", {"edit-rename"}},
    {"Delete1", {"edit-delete"}},
    {"SetasDesktopWallpaper1", {"preferences-desktop-wallpaper"}},
    {"SetAsDesktopWallpaper2", {"preferences-desktop-wallpaper"}},
    {"CopyToClipboard1", {"edit-copy"}},
    {"CopyToClipboard2", {"edit-copy"}},
    {"FileProperties1", {"document-properties"}},
    {"PrinterSetup1", {"document-page-setup", "printer"}},
    {"PrintCtrlP1", {"document-print"}},
    {"Exit1", {"application-exit"}},
    {"ReloadImageF51", {"view-refresh"}},
    {"oolBox1", {"tools", "applications-utilities", "preferences-system"}},
    {"Options1", {"configure", "preferences-system"}},
    {"VisitWebsite1", {"internet-services", "applications-internet"}},
    {"CheckforUpdates1", {"system-software-update", "view-refresh"}},
    {"KeyboardShortcutGuide1", {"help-keyboard-shortcuts", "help-contents"}},
    {"About1", {"help-about"}},
    {"PreviousImage1", {"go-previous"}},
    {"NextImage1", {"go-next"}},
    {"SlideShow1", {"media-playback-start"}},
    {"PauseHoldH1", {"media-playback-pause"}},
    {"ZoomIn101", {"zoom-in"}},
    {"ZoomOut101", {"zoom-out"}},
    {"ZoomToFit1", {"zoom-fit-best"}},
    {"ZoomTo1001", {"zoom-original"}},
    {"N90Clockwise1", {"object-rotate-right"}},
    {"N90CounterClockwise1", {"object-rotate-left"}},
    {"Horizontal1", {"object-flip-horizontal"}},
    {"Vertical1", {"object-flip-vertical"}},
    {"AdvancedFolderView1", {"view-list-details"}},
    {"AdvancedFolderView2", {"view-list-details"}},
};

bool IsNamed(const ButtonSpec& spec, const char* name) {
    // Compares the two names by content, so any string with the same text matches, not only the
    // table's own pointer.
    return qstrcmp(spec.name, name) == 0;
}

// The invisible field that holds the keyboard focus: whatever is typed into it is dropped (Tab
// included, so the focus stays), leaving every key to the window's key handler.
class TKeyGrabEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease ||
            event->type() == QEvent::InputMethod) {
            // Returning true ends the event here, so QLineEdit never inserts the text and the
            // field stays empty; every other event type, focus events included, takes the normal
            // path, so the field can still hold the focus.
            event->accept();
            return true;
        }
        return QLineEdit::event(event);
    }
};

// Splits a hint into the tooltip (before "|") and the status-bar text (after it).
void ApplyHint(QWidget* control, const QString& hint) {
    // When a hint has no bar, indexOf gives -1, left(-1) returns the whole text and mid(0) does
    // too, so the tooltip and the status tip both show the full hint.
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    control->setToolTip(hint.left(bar));
    control->setStatusTip(hint.mid(bar + 1));
}

} // namespace

// The object name is the key that Item(), the icon table and ConnectViewerCommands use to find the
// item, so it must match those names exactly.
QAction* TMainForm::AddItem(QMenu* menu, const char* name, const QString& caption, bool enabled) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(QString::fromLatin1(name));
    item->setEnabled(enabled);
    return item;
}

// Must run before CreatePopupMenus, which hangs the popup on both panels, and before
// ConnectViewerCommands, which finds the buttons by object name.
void TMainForm::CreateToolBar(QWidget* parent) {
    auto* big = new TBigControlPanel("BigControlPanel", parent);
    bigControlPanel_ = big;
    // 33 high so that the 31-high inner panel, placed at y 1, has a pixel of the outer gradient
    // above and below it.
    big->setFixedHeight(33);
    auto* small = new TGradientPanel("SmallControlPanel", big);
    small->setGeometry(0, 1, 582, 31);
    big->inner = small;
    smallControlPanel_ = small;
    for (const ButtonSpec& spec : ToolButtons) {
        auto* button = new QToolButton(small);
        button->setObjectName(QString::fromLatin1(spec.name));
        button->setGeometry(spec.left, 4, 30, 25);
        button->setAutoRaise(true);
        button->setIcon(ThemeIcon(spec.icon));
        ApplyHint(button, QString::fromUtf8(spec.hint));
        // Only Open, Auto-fit and Full Screen start enabled; every other button is created
        // disabled.
        button->setEnabled(IsNamed(spec, "SBtnOpen") || IsNamed(spec, "SBtnAutoFit") ||
                           IsNamed(spec, "SBtnHide"));
        // A click on a button then never takes the keyboard focus away from the key grab field.
        button->setFocusPolicy(Qt::NoFocus);
        // Toggle buttons show their state: auto-fit on, a slide show running.
        if (IsNamed(spec, "SBtnAutoFit") || IsNamed(spec, "SBtnSlideShow"))
            button->setCheckable(true);
        // Auto-fit starts on, matching the two Auto-fit menu items, which are also created
        // checked.
        if (IsNamed(spec, "SBtnAutoFit"))
            button->setChecked(true);
        const QString name = button->objectName();
        // Holding Previous or Next down keeps stepping through the images.
        if (name == QLatin1String("SBtnPrevious") || name == QLatin1String("SBtnNext"))
            button->setAutoRepeat(true);
        // Only these two buttons are kept as members; ConnectViewerCommands finds the others by
        // object name.
        if (name == QLatin1String("SBtnOpen"))
            sBtnOpen_ = button;
        else if (name == QLatin1String("SBtnEmail"))
            sBtnEmail_ = button;
    }
    cmbZoomPercent_ = new QComboBox(small);
    cmbZoomPercent_->setObjectName(QStringLiteral("CmbZoomPercent"));
    cmbZoomPercent_->setEditable(true);
    for (const char* percent : {"10%", "20%", "25%", "50%", "75%", "80%", "90%", "100%", "110%",
                                "120%", "125%", "150%", "200%", "300%"})
        cmbZoomPercent_->addItem(QString::fromLatin1(percent));
    // At least 55 wide, and wide enough for "10000%" beside its arrow; the buttons right of
    // the box move over by what it needs beyond its place.
    const int zoomWidth = std::max(55, ZoomBoxWidth(*cmbZoomPercent_));
    cmbZoomPercent_->setGeometry(330, 4, zoomWidth, 23);
    // The box's place ends at x 330 + width + 10, and the first shifted button sits at 395. With a
    // 55-wide box 330 + 55 + 10 = 395 and nothing moves; with a 70-wide box the extra is 15, so
    // the buttons at 395, 430, 470, 510 and 545 move right by 15 and the panel grows from 582 to
    // 597.
    const int zoomExtra = std::max(0, 330 + zoomWidth + 10 - 395);
    if (zoomExtra > 0) {
        // The combo box is not a QToolButton, so only buttons are moved; a button left of 395
        // stays put.
        for (QToolButton* button : small->findChildren<QToolButton*>())
            if (button->x() >= 395)
                button->move(button->x() + zoomExtra, button->y());
        small->resize(small->width() + zoomExtra, small->height());
    }
    cmbZoomPercent_->setEditText(QStringLiteral("0%"));
    cmbZoomPercent_->setEnabled(false);
    // NoInsert keeps a typed percentage out of the drop-down list.
    cmbZoomPercent_->setInsertPolicy(QComboBox::NoInsert);
    // ClickFocus lets only a click put the focus in the box, so Tab never moves it there from the
    // key grab field.
    cmbZoomPercent_->setFocusPolicy(Qt::ClickFocus);
    ApplyHint(cmbZoomPercent_, QStringLiteral("Zoom Percentage|Adjust the Zoom Percentage."));
    edtKeyGrab_ = new TKeyGrabEdit(small);
    edtKeyGrab_->setObjectName(QStringLiteral("EdtKeyGrab"));
    // A zero-sized field is never seen but can still take the focus; the focus proxy below hands
    // any focus given to the window to this field.
    edtKeyGrab_->setGeometry(0, 0, 0, 0);
    edtKeyGrab_->setFrame(false);
    setFocusProxy(edtKeyGrab_);
    // Only Open is wired here; the other buttons are wired by ConnectViewerCommands.
    connect(sBtnOpen_, &QToolButton::clicked, this, &TMainForm::ShowOpenFolderDialog);
}

void TMainForm::CreateMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    mainMenu1_ = bar;

    QMenu* file = bar->addMenu(QStringLiteral("File"));
    file->setObjectName(QStringLiteral("File1"));
    openImage1_ =
        AddItem(file, "OpenImage1", QStringLiteral("&Open Image Folder... [Ctrl+O]"), true);
    // The menu item and the Open tool button both lead to the same dialog.
    connect(openImage1_, &QAction::triggered, this, &TMainForm::ShowOpenFolderDialog);
    // The Open Recent submenu is created empty here.
    openRecent1_ = file->addMenu(QStringLiteral("Open Recent"));
    openRecent1_->setObjectName(QStringLiteral("OpenRecent1"));
    closeCurrentFolder1_ =
        AddItem(file, "CloseCurrentFolder1", QStringLiteral("Close Folder"), false);
    connect(closeCurrentFolder1_, &QAction::triggered, this, &TMainForm::CloseCurrentFolder);
    advancedFolderView1_ =
        AddItem(file, "AdvancedFolderView1", QStringLiteral("Advanced Folder View"), false);
    connect(advancedFolderView1_, &QAction::triggered, this, &TMainForm::FloatCurrentFolder);
    file->addSeparator();
    AddItem(file, "SaveCtrlS1", QStringLiteral("Save [Ctrl+S]"));
    AddItem(file, "SaveAs1", QStringLiteral("Save As..."));
    file->addSeparator();
    AddItem(file, "Rename1", QStringLiteral("Rename... [Ctrl+ENTER]"));
    delete1_ = AddItem(file, "Delete1", QStringLiteral("Delete Image(s) [Del]"));
    // No folder may be open, so the lambda checks currentFolder_ before deleting through it.
    connect(delete1_, &QAction::triggered, this, [this] {
        if (currentFolder_)
            currentFolder_->DeleteSelected();
    });
    file->addSeparator();
    AddItem(file, "SetasDesktopWallpaper1", QStringLiteral("Set as Desktop Wallpaper"));
    AddItem(file, "CopyToClipboard1", QStringLiteral("Copy To Clipboard"));
    AddItem(file, "FileProperties1", QStringLiteral("File Properties..."));
    file->addSeparator();
    AddItem(file, "PrinterSetup1", QStringLiteral("Printer Setup..."));
    AddItem(file, "PrintCtrlP1", QStringLiteral("Print... [Ctrl+P]"));
    file->addSeparator();
    QAction* exit1 = AddItem(file, "Exit1", QStringLiteral("Exit [Esc]"), true);
    // close() sends the window its close event rather than ending the program directly.
    connect(exit1, &QAction::triggered, this, &QWidget::close);

    QMenu* view = bar->addMenu(QStringLiteral("View"));
    view->setObjectName(QStringLiteral("View1"));
    AddItem(view, "ReloadImageF51", QStringLiteral("Reload Image [F5]"));
    view->addSeparator();
    QMenu* controls = view->addMenu(QStringLiteral("Controls"));
    controls->setObjectName(QStringLiteral("Controls1"));
    // The four Controls items all start checked; this set has no item for the advanced folder
    // views, unlike the full-screen set.
    for (const auto& [name, caption] :
         {std::pair{"RegMenuVisible", "Main Menu"},
          std::pair{"RegThumbsVisible", "Thumbnail Filmstrip"},
          std::pair{"RegNavVisible", "Tool Bar"}, std::pair{"RegStatusVisible", "Status Bar"}}) {
        QAction* item = AddItem(controls, name, QString::fromLatin1(caption), true);
        item->setCheckable(true);
        item->setChecked(true);
    }
    AddItem(view, "ViewFullScreen2", QStringLiteral("&Full Screen [F11]"), true)
        ->setCheckable(true);
    QAction* autoFit = AddItem(view, "ToggleAutofit1", QStringLiteral("Auto-fit [F12]"), true);
    autoFit->setCheckable(true);
    autoFit->setChecked(true);

    QMenu* tools = bar->addMenu(QStringLiteral("Tools"));
    tools->setObjectName(QStringLiteral("Tools1"));
    AddItem(tools, "oolBox1", QStringLiteral("Image Toolbox... [Ctrl+T]"));
    AddItem(tools, "Options1", QStringLiteral("Options... [F8]"), true);

    windows1_ = bar->addMenu(QStringLiteral("Windows"));
    windows1_->setObjectName(QStringLiteral("Windows1"));
    // A disabled placeholder, so the Windows menu is never empty.
    windows1_->addAction(QStringLiteral("[Empty]"))->setEnabled(false);

    QMenu* help = bar->addMenu(QStringLiteral("Help"));
    help->setObjectName(QStringLiteral("Help1"));
    AddItem(help, "VisitWebsite1", QStringLiteral("Visit Website..."), true);
    AddItem(help, "CheckforUpdates1", QStringLiteral("Check for Updates..."), true);
    AddItem(help, "KeyboardShortcutGuide1", QStringLiteral("Keyboard Shortcut Guide..."), true);
    help->addSeparator();
    QAction* about1 = AddItem(help, "About1", QStringLiteral("About... [F1]"), true);
    connect(about1, &QAction::triggered, this, &TMainForm::ShowAbout);
}

void TMainForm::CreatePopupMenus() {
    mainPopupMenu_ = new QMenu(this);
    mainPopupMenu_->setObjectName(QStringLiteral("MainPopupMenu"));
    QMenu* m = mainPopupMenu_;
    // The View Main Menu item is created hidden.
    AddItem(m, "ViewMainMenu1", QStringLiteral("View Main Menu"), true)->setVisible(false);
    m->addSeparator()->setObjectName(QStringLiteral("ViewMainMenuSep"));
    // addSeparator returns the separator's action, which is also the menu's last action, so this
    // hides that same named separator along with the item above it.
    m->actions().last()->setVisible(false);
    AddItem(m, "PreviousImage1", QStringLiteral("&Previous Image [<-]"));
    AddItem(m, "NextImage1", QStringLiteral("&Next Image [->]"));
    QMenu* slideShow = m->addMenu(QStringLiteral("Slide Show"));
    slideShow->setObjectName(QStringLiteral("SlideShowMenu1"));
    AddItem(slideShow, "SlideShow1", QStringLiteral("&Start Slide Show [S]"));
    AddItem(slideShow, "PauseHoldH1", QStringLiteral("Pause Silde Show [P]"));
    AddItem(slideShow, "SlideShowOptions2", QStringLiteral("&View Options"), true);
    QMenu* fullControls = m->addMenu(QStringLiteral("Full Screen Controls"));
    fullControls->setObjectName(QStringLiteral("VisibleFullScreenControls1"));
    // In the full-screen set only the filmstrip starts checked.
    for (const auto& [name, caption, checked] :
         {std::tuple{"FullMenuVisible", "Main Menu", false},
          std::tuple{"FullThumbsVisible", "Thumbnail Filmstrip", true},
          std::tuple{"FullAdvancedWindowsVisible", "Advanced Folder Views", false},
          std::tuple{"FullNavVisible", "Tool Bar", false},
          std::tuple{"FullStatusVisible", "Status Bar", false}}) {
        QAction* item = AddItem(fullControls, name, QString::fromLatin1(caption), true);
        item->setCheckable(true);
        item->setChecked(checked);
    }
    m->addSeparator();
    QMenu* zoom = m->addMenu(QStringLiteral("Zoom"));
    zoom->setObjectName(QStringLiteral("Zoom1"));
    AddItem(zoom, "ZoomIn101", QStringLiteral("Zoom In 10%"), true);
    AddItem(zoom, "ZoomOut101", QStringLiteral("Zoom Out 10%"), true);
    AddItem(zoom, "ZoomToFit1", QStringLiteral("Zoom To Fit"), true);
    AddItem(zoom, "ZoomTo1001", QStringLiteral("Zoom To 100%"), true);
    AddItem(zoom, "ZoomToWidth1", QStringLiteral("Zoom To Width"), true);
    AddItem(zoom, "ZoomToHeight1", QStringLiteral("Zoom To Height"), true);
    QMenu* rotate = m->addMenu(QStringLiteral("&Rotate"));
    rotate->setObjectName(QStringLiteral("Rotate1"));
    // The whole Rotate submenu is disabled, so its items, though created enabled, cannot be
    // reached while it stays so; Flip below is handled the same way.
    rotate->setEnabled(false);
    AddItem(rotate, "N90Clockwise1", QStringLiteral("90\u00B0 Clockwise"), true);
    AddItem(rotate, "N90CounterClockwise1", QStringLiteral("90\u00B0 Counter Clockwise"), true);
    AddItem(rotate, "N180Rotation1", QStringLiteral("180\u00B0 Rotation"), true);
    QMenu* flip = m->addMenu(QStringLiteral("Flip"));
    flip->setObjectName(QStringLiteral("Flip1"));
    flip->setEnabled(false);
    AddItem(flip, "Horizontal1", QStringLiteral("Horizontal"), true);
    AddItem(flip, "Vertical1", QStringLiteral("Vertical"), true);
    m->addSeparator();
    AddItem(m, "SetAsDesktopWallpaper2", QStringLiteral("Set as Desktop Wallpaper"));
    AddItem(m, "CopyToClipboard2", QStringLiteral("Copy To Clipboard"));
    QMenu* background = m->addMenu(QStringLiteral("Background Color"));
    background->setObjectName(QStringLiteral("BackgroundColor1"));
    AddItem(background, "Black1", QStringLiteral("Black"), true);
    AddItem(background, "White1", QStringLiteral("White"), true);
    AddItem(background, "Gray1", QStringLiteral("Gray"), true);
    AddItem(background, "Custom1", QStringLiteral("Custom..."), true);
    m->addSeparator();
    AddItem(m, "ViewFullScreen1", QStringLiteral("&Full Screen [F11]"), true)->setCheckable(true);
    QAction* autoFit = AddItem(m, "ToggleAutofit2", QStringLiteral("Auto-fit [F12]"), true);
    autoFit->setCheckable(true);
    autoFit->setChecked(true);
    QAction* animate = AddItem(m, "AnimateGif1", QStringLiteral("Enable Gif Animatation"), true);
    animate->setCheckable(true);
    animate->setChecked(true);

    // The cast gives the braced list a single element type, QWidget*, for the scroll area and both
    // panels.
    for (QWidget* panel :
         {static_cast<QWidget*>(scrollBox1_), bigControlPanel_, smallControlPanel_}) {
        panel->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(panel, &QWidget::customContextMenuRequested, this,
                [this, panel](const QPoint& p) { mainPopupMenu_->popup(panel->mapToGlobal(p)); });
    }

    tabPopupMenu_ = new QMenu(this);
    tabPopupMenu_->setObjectName(QStringLiteral("TabPopupMenu"));
    tabAdvancedFolderView_ =
        AddItem(tabPopupMenu_, "AdvancedFolderView2", QStringLiteral("Advanced Folder View"));
    connect(tabAdvancedFolderView_, &QAction::triggered, this, &TMainForm::FloatCurrentFolder);
    closeFolder1_ = AddItem(tabPopupMenu_, "CloseFolder1", QStringLiteral("Close Folder"));
    connect(closeFolder1_, &QAction::triggered, this, &TMainForm::CloseCurrentFolder);

    // This runs once, so an item created after this loop gets no icon from the table.
    for (const ItemIcon& entry : MenuIcons)
        if (QAction* item = Item(entry.item))
            item->setIcon(ThemeIcon(entry.icon));
}

void TMainForm::ConnectViewerCommands() {
    // The slot is generic, so member calls and lambdas both fit; a name with no matching button is
    // skipped silently.
    const auto onButton = [this](const char* name, auto slot) {
        if (auto* button = findChild<QToolButton*>(QString::fromLatin1(name)))
            connect(button, &QToolButton::clicked, this, slot);
    };
    const auto onItem = [this](const char* name, auto slot) {
        if (QAction* item = Item(name))
            connect(item, &QAction::triggered, this, slot);
    };
    // A checkable button flips its own check on each click; setting it to SlideShowActive()
    // afterwards makes the button follow the real state, whatever the call before did.
    const auto slideShowToggle = [this] {
        if (SlideShowActive())
            StopSlideShow();
        else
            StartSlideShow();
        // A refused start leaves the button up.
        if (auto* button = findChild<QToolButton*>(QStringLiteral("SBtnSlideShow")))
            button->setChecked(SlideShowActive());
    };
    const auto fullScreenToggle = [this] {
        ToggleFullScreen();
        // Both Full Screen items take their check from fullScreen_, so a toggle from either one or
        // from the tool button updates the pair.
        for (const char* name : {"ViewFullScreen1", "ViewFullScreen2"})
            Item(name)->setChecked(fullScreen_);
    };
    const auto autoFitToggle = [this] {
        ToggleAutoFit();
        // Only the tool button is set from autoFit_ here.
        if (auto* button = findChild<QToolButton*>(QStringLiteral("SBtnAutoFit")))
            button->setChecked(autoFit_);
    };

    onButton("SBtnSave", [this] { SaveImage(); });
    onButton("SBtnPrint", [this] { PrintImage(); });
    onButton("SBtnEmail", [this] { EmailSelection(); });
    onButton("SBtnPrevious", [this] { PreviousImage(); });
    onButton("SBtnNext", [this] { NextImage(); });
    onButton("SBtnSlideShow", slideShowToggle);
    // Zoom Out and Zoom In pass the same step with opposite signs.
    onButton("SBtnZoomOut", [this] { ManualZoom(-ZoomMath::ZoomStep); });
    onButton("SBtnZoomIn", [this] { ManualZoom(ZoomMath::ZoomStep); });
    onButton("SBtnRotateCCW",
             [this] { TransformImage(int(TransformMode::Rotate90CounterClockwise)); });
    onButton("SBtnRotateCW", [this] { TransformImage(int(TransformMode::Rotate90Clockwise)); });
    onButton("SBtnTools", [this] { ShowToolbox(); });
    onButton("SBtnAutoFit", autoFitToggle);
    onButton("SBtnHide", fullScreenToggle);

    onItem("SaveCtrlS1", [this] { SaveImage(); });
    onItem("ReloadImageF51", [this] { ReloadImage(); });
    onItem("ViewFullScreen1", fullScreenToggle);
    onItem("ViewFullScreen2", fullScreenToggle);
    onItem("ToggleAutofit1", autoFitToggle);
    onItem("ToggleAutofit2", autoFitToggle);
    onItem("oolBox1", [this] { ShowToolbox(); });
    onItem("Options1", [this] { ShowOptions(); });
    onItem("ViewMainMenu1", [this] { ShowMainMenu(true); });
    onItem("PreviousImage1", [this] { PreviousImage(); });
    onItem("NextImage1", [this] { NextImage(); });
    onItem("SlideShow1", slideShowToggle);
    onItem("PauseHoldH1", [this] { PauseSlideShow(); });
    onItem("SlideShowOptions2", [this] { ShowOptions(SlideShowOptionsPage); });
    onItem("ZoomIn101", [this] { ManualZoom(ZoomMath::ZoomStep); });
    onItem("ZoomOut101", [this] { ManualZoom(-ZoomMath::ZoomStep); });
    // Each fixed zoom below is applied only when LeaveAutoFit() returns false.
    onItem("ZoomTo1001", [this] {
        if (!LeaveAutoFit())
            ApplyZoom(100);
    });
    onItem("ZoomToFit1", [this] {
        if (!LeaveAutoFit())
            ZoomToFit();
    });
    onItem("ZoomToWidth1", [this] {
        if (!LeaveAutoFit())
            ZoomToWidth();
    });
    onItem("ZoomToHeight1", [this] {
        if (!LeaveAutoFit())
            ZoomToHeight();
    });
    onItem("N90Clockwise1", [this] { TransformImage(int(TransformMode::Rotate90Clockwise)); });
    onItem("N180Rotation1", [this] { TransformImage(int(TransformMode::Rotate180)); });
    onItem("N90CounterClockwise1",
           [this] { TransformImage(int(TransformMode::Rotate90CounterClockwise)); });
    onItem("Horizontal1", [this] { TransformImage(int(TransformMode::FlipHorizontal)); });
    onItem("Vertical1", [this] { TransformImage(int(TransformMode::FlipVertical)); });
    onItem("Black1", [this] { SetBackgroundColor(QColor(Qt::black)); });
    onItem("White1", [this] { SetBackgroundColor(QColor(Qt::white)); });
    // 0x80 in each channel, a middle gray.
    onItem("Gray1", [this] { SetBackgroundColor(QColor(0x80, 0x80, 0x80)); });
    onItem("Custom1", [this] { ChooseCustomColor(); });
    onItem("SetasDesktopWallpaper1", [this] { SetAsDesktopWallpaper(); });
    onItem("SetAsDesktopWallpaper2", [this] { SetAsDesktopWallpaper(); });
    onItem("CopyToClipboard1", [this] { CopyToClipboard(); });
    onItem("CopyToClipboard2", [this] { CopyToClipboard(); });
    onItem("FileProperties1", [this] { FileProperties(); });
    onItem("PrinterSetup1", [this] { PrinterSetup(); });
    onItem("PrintCtrlP1", [this] { PrintImage(); });
    onItem("VisitWebsite1", [] { VisitWebsite(); });
    onItem("CheckforUpdates1", [this] { CheckForUpdatesClick(); });
    onItem("KeyboardShortcutGuide1", [] { OpenKeyboardGuide(); });
    // This is connected to toggled rather than triggered, so a check set from code also reaches
    // SetAnimateGif; that method sets the same check again, but setChecked emits toggled only when
    // the state changes, so no loop follows.
    connect(Item("AnimateGif1"), &QAction::toggled, this, [this](bool on) { SetAnimateGif(on); });

    // Five controls times two sets makes ten lookups; a pair with no item, such as the advanced
    // views outside full screen, returns null and is skipped.
    for (ViewControl control : {ViewControl::MainMenu, ViewControl::Filmstrip, ViewControl::ToolBar,
                                ViewControl::StatusBar, ViewControl::AdvancedViews}) {
        for (bool fullScreenSet : {false, true}) {
            if (QAction* item = VisibilityItem(control, fullScreenSet))
                connect(item, &QAction::triggered, this, [this, control, fullScreenSet] {
                    VisibilityItemClick(control, fullScreenSet);
                });
        }
    }

    // A choice from the list, or a typed text confirmed with Enter (which may also report a
    // matching list entry): one zoom for the pair.
    connect(cmbZoomPercent_, &QComboBox::textActivated, this, &TMainForm::QueueZoomText);
    // Enter in the line edit sends its text even when it matches no list entry.
    connect(cmbZoomPercent_->lineEdit(), &QLineEdit::returnPressed, this,
            [this] { QueueZoomText(cmbZoomPercent_->lineEdit()->text()); });
    // The window's own event filter receives the events of both tool bar panels.
    for (QWidget* panel : {bigControlPanel_, smallControlPanel_})
        panel->installEventFilter(this);

    onItem("SaveAs1", [this] { SaveImageAs(); });
    onItem("Rename1", [this] { RenameImage(); });
}
