#pragma once

#include <QList>
#include <span>

class CommandTable;
class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;

// The main window's menus, popups and toolbar as tables of entries, and the
// builders that make them and register every entry in the command table
// under its control name. What an entry runs is its command's handler,
// given by a feature folder; an entry with "runs" runs another entry's
// command (a toolbar button runs its menu command).
namespace MainMenus {

enum class Row { Entry, Rule, OpenSubMenu, CloseSubMenu };

struct Entry {
    Row row = Row::Entry;
    const char *name = nullptr;
    const char *caption = nullptr;
    const char *shortcut = nullptr;
    const char *runs = nullptr;
};

struct Menu {
    const char *name;
    const char *caption;
    std::span<const Entry> entries;
};

struct ToolbarButton {
    const char *name;
    const char *picture;
    const char *caption;
    const char *toolTip;
    const char *runs;
};

// The menu bar's menus, in order; then the two popups.
std::span<const Menu> menuBar();
extern const Menu ListPopup;
extern const Menu MemberPopup;
std::span<const ToolbarButton> toolbar();
// The commands that have no entry of their own.
std::span<const char *const> commandsWithoutEntry();

// Builds one menu's entries into menu.
void fill(QMenu *menu, const Menu &table, CommandTable &commands);
// Adds the menu bar's menus to bar; returns them in order.
QList<QMenu *> buildMenuBar(QMenuBar *bar, CommandTable &commands);
// A popup: a menu of the owner, never of its menu bar.
QMenu *buildPopup(QWidget *owner, const Menu &table, CommandTable &commands);
void buildToolbar(QToolBar *toolbar, CommandTable &commands);

} // namespace MainMenus
