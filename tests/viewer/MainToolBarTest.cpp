// SPDX-License-Identifier: MIT
// The main window's pictures: every tool-bar button and the menu items with a picture show an
// icon of the theme, by its freedesktop name; no character stands in for a picture.
#include "MainWindowFixture.h"
#include "platform/IconTheme.h"

#include <QAction>
#include <QToolButton>

namespace {

// Each test runs on the main window that MainWindowFixture supplies through Form(); the tests here
// only read its widgets and actions.
class MainToolBarTest : public MainWindowFixture {};

TEST_F(MainToolBarTest, EveryToolBarButtonShowsAThemePicture) {
    // Each row pairs a tool-bar button's object name with the freedesktop icon name that its icon
    // must report.
    const struct {
        const char* button;
        const char* icon;
    } cases[] = {
        {"SBtnOpen", "document-open"},
        {"SBtnSave", "document-save"},
        {"SBtnPrint", "document-print"},
        {"SBtnEmail", "mail-send"},
        {"SBtnPrevious", "go-previous"},
        {"SBtnNext", "go-next"},
        {"SBtnSlideShow", "media-playback-start"},
        {"SBtnZoomOut", "zoom-out"},
        {"SBtnZoomIn", "zoom-in"},
        {"SBtnRotateCCW", "object-rotate-left"},
        {"SBtnRotateCW", "object-rotate-right"},
        {"SBtnTools", "tools"},
        {"SBtnAutoFit", "zoom-fit-best"},
        {"SBtnHide", "view-fullscreen"},
    };
    TMainForm& form = Form();
    // Only direct QToolButton children of SmallControlPanel are counted. The count check below
    // therefore fails when a button is added or removed without a matching row here.
    const QList<QToolButton*> buttons =
        form.findChild<QWidget*>(QStringLiteral("SmallControlPanel"))
            ->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly);
    EXPECT_EQ(buttons.size(), qsizetype(std::size(cases)));
    for (const auto& c : cases) {
        auto* button = form.findChild<QToolButton*>(QString::fromLatin1(c.button));
        ASSERT_NE(button, nullptr) << c.button;
        // An empty text means the picture alone marks the button.
        EXPECT_TRUE(button->text().isEmpty()) << c.button;
        EXPECT_EQ(button->icon().name(), QString::fromLatin1(c.icon)) << c.button;
        // Drawn for both scale factors, not an empty picture.
        for (qreal scale : {1.0, 2.0}) {
            // pixmap() with a scale asks for device pixels. At 2.0 the pixmap holds 32 x 32 device
            // pixels, yet its device-independent size must still be 16 x 16.
            const QPixmap pixmap = button->icon().pixmap(QSize(16, 16), scale);
            EXPECT_FALSE(pixmap.isNull()) << c.button << " at " << scale;
            EXPECT_EQ(pixmap.deviceIndependentSize(), QSizeF(16, 16)) << c.button;
        }
    }
}

TEST_F(MainToolBarTest, MenuItemsWithAPictureUseTheTheme) {
    TMainForm& form = Form();
    // Each named item must exist and carry a non-null icon. Unlike the buttons, the icon's name is
    // not checked here.
    for (const char* name : {"OpenImage1", "SaveCtrlS1", "PrintCtrlP1", "Exit1", "About1",
                             "N90Clockwise1", "ZoomIn101", "Horizontal1", "oolBox1"}) {
        auto* item = form.findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(item, nullptr) << name;
        EXPECT_FALSE(item->icon().isNull()) << name;
    }
    // Check items show their check mark, not a picture.
    for (const char* name : {"ToggleAutofit1", "ViewFullScreen2", "AnimateGif1"})
        EXPECT_TRUE(form.findChild<QAction*>(QString::fromLatin1(name))->icon().isNull()) << name;
}

TEST_F(MainToolBarTest, TheProgramsIconHasEveryDrawnSize) {
    const QIcon icon = ProgramIcon();
    // availableSizes lists the sizes the icon reports having. Each square size from 16 to 256
    // below must be among them.
    const QList<QSize> sizes = icon.availableSizes();
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
    // The smallest size must also draw to a non-null pixmap.
    EXPECT_FALSE(icon.pixmap(QSize(16, 16)).isNull());
}

} // namespace
