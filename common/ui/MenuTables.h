#pragma once

#include <QList>
#include <QStringList>
#include <span>

class CommandTable;
class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;

// A program's menus, popups and toolbar written as tables of entries, and the
// builders that make them and register every entry in the window's command
// table under its control name. What an entry runs is its command's handler,
// given by the code that owns the command; an entry with "runs" runs another
// entry's command (a toolbar button runs its menu command).
namespace MenuTables {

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

constexpr Entry rule()
{
    return {Row::Rule};
}
constexpr Entry entry(const char *name, const char *caption, const char *shortcut = nullptr,
                      const char *runs = nullptr)
{
    return {Row::Entry, name, caption, shortcut, runs};
}
constexpr Entry subMenu(const char *name, const char *caption)
{
    return {Row::OpenSubMenu, name, caption};
}
constexpr Entry endSubMenu()
{
    return {Row::CloseSubMenu};
}

// The control names of a list of commands.
QStringList names(std::span<const char *const> list);

// Builds one menu's entries into menu.
void fill(QMenu *menu, const Menu &table, CommandTable &commands);
// Adds the menus to bar; returns them in order.
QList<QMenu *> buildMenuBar(QMenuBar *bar, std::span<const Menu> menus, CommandTable &commands);
// A popup: a menu of the owner, never of its menu bar.
QMenu *buildPopup(QWidget *owner, const Menu &table, CommandTable &commands);
// The buttons, their pictures from AppPictures::toolbarPicture. busyPointer:
// each button shows the wait pointer while its command runs.
void buildToolbar(QToolBar *toolbar, std::span<const ToolbarButton> buttons, CommandTable &commands,
                  bool busyPointer);

} // namespace MenuTables
