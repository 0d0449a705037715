#include "common/ui/MenuTables.h"

#include "common/ui/AppPictures.h"
#include "common/ui/CommandTable.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

namespace MenuTables {

namespace {

QString latin(const char *text)
{
    return text ? QString::fromLatin1(text) : QString();
}

} // namespace

QStringList names(std::span<const char *const> list)
{
    QStringList out;
    for (const char *name : list)
        out << QLatin1String(name);
    return out;
}

void fill(QMenu *menu, const Menu &table, CommandTable &commands)
{
    menu->setObjectName(latin(table.name));
    menu->setToolTipsVisible(true);
    QMenu *target = menu;
    for (const Entry &e : table.entries) {
        switch (e.row) {
        case Row::Rule:
            target->addSeparator();
            break;
        case Row::OpenSubMenu:
            target = menu->addMenu(latin(e.caption));
            target->setToolTipsVisible(true);
            target->menuAction()->setObjectName(latin(e.name));
            break;
        case Row::CloseSubMenu:
            target = menu;
            break;
        case Row::Entry: {
            QAction *action = target->addAction(latin(e.caption));
            action->setObjectName(latin(e.name));
            if (e.shortcut)
                action->setShortcut(QKeySequence(latin(e.shortcut)));
            commands.addEntry(latin(e.name), action, latin(e.runs));
            break;
        }
        }
    }
}

QList<QMenu *> buildMenuBar(QMenuBar *bar, std::span<const Menu> menus, CommandTable &commands)
{
    QList<QMenu *> built;
    for (const Menu &table : menus) {
        QMenu *menu = bar->addMenu(latin(table.caption));
        fill(menu, table, commands);
        built << menu;
    }
    return built;
}

QMenu *buildPopup(QWidget *owner, const Menu &table, CommandTable &commands)
{
    auto *menu = new QMenu(latin(table.caption), owner);
    fill(menu, table, commands);
    return menu;
}

void buildToolbar(QToolBar *toolbar, std::span<const ToolbarButton> buttons, CommandTable &commands,
                  bool busyPointer)
{
    for (const ToolbarButton &b : buttons) {
        QAction *action = toolbar->addAction(AppPictures::toolbarPicture(latin(b.picture)), latin(b.caption));
        action->setObjectName(latin(b.name));
        action->setToolTip(latin(b.toolTip));
        commands.addEntry(latin(b.name), action, latin(b.runs), busyPointer);
    }
}

} // namespace MenuTables
