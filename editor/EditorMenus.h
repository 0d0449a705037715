#pragma once

#include "common/ui/MenuTables.h"

#include <QStringList>
#include <span>

// The editor frame's menus, its hidden popup and its toolbar as tables of
// entries; the frame builds them into its command table.
namespace EditorMenus {

using MenuTables::Menu;
using MenuTables::ToolbarButton;

// The menu bar's menus, in order.
std::span<const Menu> menuBar();
// The popup of the document body; never shown in the menu bar.
extern const Menu Popup;
// The eleven buttons; each runs a menu command.
std::span<const ToolbarButton> toolbar();

// The menu entries that need an open document.
QStringList documentMenuItems();
// The Message menu's entries that carry a mark, and "Word Wrap".
QStringList markedItems();

} // namespace EditorMenus
