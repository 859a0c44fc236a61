// SPDX-License-Identifier: MIT
// Which commands are enabled, read the way a user meets them: each item is found by its caption
// in its own window's menu, never by a name that menus of two windows share.
#include "ViewerFixture.h"

#include "folderview/Filmstrip.h"

#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <initializer_list>

namespace {

class CommandStatesTest : public ViewerFixture {
protected:
    // The item reached through the captions `path` from `actions` (a menu bar's or a menu's).
    static QAction* Find(const QList<QAction*>& actions, const QStringList& path) {
        for (QAction* item : actions) {
            if (item->isSeparator() || item->text() != path.first())
                continue;
            if (path.size() == 1)
                return item;
            return item->menu() ? Find(item->menu()->actions(), path.mid(1)) : nullptr;
        }
        return nullptr;
    }
    static QStringList Path(std::initializer_list<const char*> captions) {
        QStringList path;
        for (const char* caption : captions)
            path << QString::fromUtf8(caption);
        return path;
    }
    QAction* MainMenuItem(std::initializer_list<const char*> captions) {
        return Find(Form().menuBar()->actions(), Path(captions));
    }
    QAction* PopupItem(std::initializer_list<const char*> captions) {
        return Find(Form().MainPopupMenu()->actions(), Path(captions));
    }
    QAction* TabItem(const char* caption) {
        return Find(Form().TabPopupMenu()->actions(), Path({caption}));
    }
    // True when the item can be chosen: it and every menu on the way to it are enabled.
    static bool Usable(const QAction* item) {
        if (!item || !item->isEnabled())
            return false;
        for (QObject* up = item->parent(); up; up = up->parent())
            if (auto* menu = qobject_cast<QMenu*>(up))
                if (!menu->isEnabled() || !menu->menuAction()->isEnabled())
                    return false;
        return true;
    }

    struct Row {
        const char* where;
        QAction* item;
    };
    // Every image and folder command of the main window's menus, by caption.
    QList<Row> ImageAndFolderCommands() {
        return {
            {"File|Close Folder", MainMenuItem({"File", "Close Folder"})},
            {"File|Advanced Folder View", MainMenuItem({"File", "Advanced Folder View"})},
            {"File|Save As...", MainMenuItem({"File", "Save As..."})},
            {"File|Rename", MainMenuItem({"File", "Rename... [Ctrl+ENTER]"})},
            {"File|Delete", MainMenuItem({"File", "Delete Image(s) [Del]"})},
            {"File|Wallpaper", MainMenuItem({"File", "Set as Desktop Wallpaper"})},
            {"File|Copy To Clipboard", MainMenuItem({"File", "Copy To Clipboard"})},
            {"File|File Properties", MainMenuItem({"File", "File Properties..."})},
            {"File|Print", MainMenuItem({"File", "Print... [Ctrl+P]"})},
            {"View|Reload", MainMenuItem({"View", "Reload Image [F5]"})},
            {"Popup|Rotate|90 CW", PopupItem({"&Rotate", "90\u00B0 Clockwise"})},
            {"Popup|Rotate|90 CCW", PopupItem({"&Rotate", "90\u00B0 Counter Clockwise"})},
            {"Popup|Rotate|180", PopupItem({"&Rotate", "180\u00B0 Rotation"})},
            {"Popup|Flip|Horizontal", PopupItem({"Flip", "Horizontal"})},
            {"Popup|Flip|Vertical", PopupItem({"Flip", "Vertical"})},
            {"Popup|Wallpaper", PopupItem({"Set as Desktop Wallpaper"})},
            {"Popup|Copy To Clipboard", PopupItem({"Copy To Clipboard"})},
            {"Popup|Previous", PopupItem({"&Previous Image [<-]"})},
            {"Popup|Next", PopupItem({"&Next Image [->]"})},
            {"Popup|Zoom|In", PopupItem({"Zoom", "Zoom In 10%"})},
            {"Tab|Advanced Folder View", TabItem("Advanced Folder View")},
            {"Tab|Close Folder", TabItem("Close Folder")},
        };
    }
};

TEST_F(CommandStatesTest, WithAnImageShownEveryImageAndFolderCommandIsEnabled) {
    TFolderViewForm* view =
        OpenImages({QStringLiteral("a.png"), QStringLiteral("b.png"), QStringLiteral("c.png")});
    for (const Row& row : ImageAndFolderCommands()) {
        ASSERT_NE(row.item, nullptr) << row.where;
        EXPECT_TRUE(Usable(row.item)) << row.where;
    }
    // Several selected, and after another file was chosen: still enabled.
    view->Model().SelectRange(QStringLiteral("c.png"));
    ASSERT_EQ(view->Model().SelectionCount(), 3);
    view->Model().SelectOnly(QStringLiteral("b.png"));
    view->Model().SelectionChanged(-1, true);
    ASSERT_TRUE(WaitFor([&] { return Shown() == QStringLiteral("b.png"); }));
    for (const Row& row : ImageAndFolderCommands())
        EXPECT_TRUE(Usable(row.item)) << row.where;
    // A running slide show leaves only stepping and zooming.
    Form().SlideShowTimer()->start(60000);
    Form().UpdateCommands();
    for (const Row& row : ImageAndFolderCommands()) {
        const QString where = QString::fromLatin1(row.where);
        const bool stays = where.startsWith(QLatin1String("Popup|Previous")) ||
                           where.startsWith(QLatin1String("Popup|Next")) ||
                           where.startsWith(QLatin1String("Popup|Zoom"));
        EXPECT_EQ(Usable(row.item), stays) << row.where;
    }
    Form().SlideShowTimer()->stop();
}

TEST_F(CommandStatesTest, WithoutAFolderTheFolderAndImageCommandsAreDisabled) {
    Form();
    for (const Row& row : ImageAndFolderCommands()) {
        ASSERT_NE(row.item, nullptr) << row.where;
        EXPECT_FALSE(Usable(row.item)) << row.where;
    }
}

TEST_F(CommandStatesTest, TheFilmstripMenuFollowsItsOwnSelectionRules) {
    TFolderViewForm* view =
        OpenImages({QStringLiteral("a.png"), QStringLiteral("b.png"), QStringLiteral("c.png")});
    const QMenu* menu = view->Filmstrip().ThumbMenu();
    const auto item = [menu](const QString& caption) { return Find(menu->actions(), {caption}); };
    // One selected: every selection command, singular captions.
    for (const char* caption :
         {"Rename... [Ctrl+ENTER]", "Delete Image [Del]", "Email Image [Ctrl+E]",
          "Copy Image [Ctrl+C]", "Cut Image [Ctrl+X]", "Select All [Ctrl+A]", "Refresh [Shift+F5]",
          "Advanced Folder View", "Close Folder"})
        EXPECT_TRUE(Usable(item(QString::fromLatin1(caption)))) << caption;
    EXPECT_FALSE(Usable(item(QStringLiteral("Paste Images [Ctrl+V]"))));
    // Two selected: no rename, whatever the main window's own Rename command says.
    view->Model().AddToSelection(QStringLiteral("b.png"));
    Form().UpdateCommands();
    EXPECT_FALSE(Usable(item(QStringLiteral("Rename... [Ctrl+ENTER]"))));
    EXPECT_TRUE(Usable(MainMenuItem({"File", "Rename... [Ctrl+ENTER]"})));
    for (const char* caption : {"Delete Images [Del]", "Email Images [Ctrl+E]",
                                "Copy Images [Ctrl+C]", "Cut Images [Ctrl+X]"})
        EXPECT_TRUE(Usable(item(QString::fromLatin1(caption)))) << caption;
    // A running slide show does not touch the filmstrip's own items (the whole tab area is
    // disabled meanwhile).
    Form().SlideShowTimer()->start(60000);
    Form().UpdateCommands();
    EXPECT_TRUE(item(QStringLiteral("Delete Images [Del]"))->isEnabled());
    EXPECT_FALSE(Usable(MainMenuItem({"File", "Delete Image(s) [Del]"})));
    Form().SlideShowTimer()->stop();
}

} // namespace
