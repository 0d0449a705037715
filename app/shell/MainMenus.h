#pragma once

#include "common/ui/MenuTables.h"

#include <QList>
#include <QStringList>
#include <span>

class CommandTable;
class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;

// The main window's menus, popups and toolbar as tables of entries, built
// through MenuTables into the window's command table. What an entry runs is
// its command's handler, given by a feature folder.
namespace MainMenus {

using MenuTables::Entry;
using MenuTables::Menu;
using MenuTables::Row;
using MenuTables::ToolbarButton;

// The menu bar's menus, in order; then the two popups.
std::span<const Menu> menuBar();
extern const Menu ListPopup;
extern const Menu MemberPopup;
std::span<const ToolbarButton> toolbar();
// The commands that have no entry of their own.
std::span<const char *const> commandsWithoutEntry();

// Adds the menu bar's menus to bar; returns them in order.
QList<QMenu *> buildMenuBar(QMenuBar *bar, CommandTable &commands);
// A popup: a menu of the owner, never of its menu bar.
QMenu *buildPopup(QWidget *owner, const Menu &table, CommandTable &commands);
void buildToolbar(QToolBar *toolbar, CommandTable &commands);

} // namespace MainMenus
