#pragma once

#include "common/ui/CommandTable.h"
#include "common/ui/DialogSeam.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QMenu>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <string>

// Walks what a user can reach of a program in one state: every menu entry,
// popup entry, toolbar button and command button either acts (asks
// something, opens a window or an address, changes the clipboard or what the
// program shows) or is disabled and says why in its tooltip. Each entry is
// tried from the state afresh; every question is answered No, every file or
// value asked for is cancelled and every modal window is closed unanswered.
class CommandWalk
{
public:
    // look tells what the program shows.
    explicit CommandWalk(std::function<QString()> look) : m_look(std::move(look))
    {
        m_previous = DialogSeam::setHandler([this](const DialogSeam::Request &r) {
            ++m_asked;
            return DialogSeam::Reply{r.kind == DialogSeam::Kind::OpenUrl, {}};
        });
    }
    ~CommandWalk() { DialogSeam::setHandler(m_previous); }
    CommandWalk(const CommandWalk &) = delete;
    CommandWalk &operator=(const CommandWalk &) = delete;

    // The entries of a menu and its sub-menus, as the menu shows them: its
    // sub-menus' own entries too, hidden ones not.
    static QList<QAction *> entriesOf(QMenu *menu)
    {
        emit menu->aboutToShow(); // a menu may fill or enable its entries as it opens
        QList<QAction *> entries;
        for (QAction *a : menu->actions()) {
            if (a->isSeparator() || !a->isVisible())
                continue;
            entries << a;
            if (a->menu())
                entries << entriesOf(a->menu());
        }
        return entries;
    }

    // Walks the entries (menu actions and toolbar buttons' actions) in the
    // state enter puts the program in (its popups opened and closed, so they
    // apply their rules).
    void walk(const char *state, const std::function<void()> &enter, const std::function<QList<QAction *>()> &entries)
    {
        enter();
        const QList<QAction *> reachable = entries();
        for (int i = 0; i < reachable.size(); ++i) {
            enter();
            // The state is entered again: take the entry afresh by its place.
            const QList<QAction *> now = entries();
            ASSERT_EQ(now.size(), reachable.size()) << state;
            QAction *entry = now.at(i);
            const std::string name = std::string(state) + ": " + entry->objectName().toStdString() + " \""
                                     + entry->text().toStdString() + '"';
            EXPECT_FALSE(entry->objectName().isEmpty()) << name;
            if (!entry->isEnabled()) {
                expectReason(entry->toolTip(), name);
                continue;
            }
            if (entry->menu())
                continue; // a sub-menu's entry opens its entries, walked in their turn
            const bool wasChecked = entry->isChecked();
            tryOne(name, entry->objectName(), [entry] { entry->trigger(); },
                   [entry, wasChecked] { return entry->isCheckable() && (entry->isChecked() || wasChecked); });
        }
    }

    // Walks a window's command buttons.
    void walkButtons(const char *state, const std::function<void()> &enter,
                     const std::function<QList<QAbstractButton *>()> &buttons)
    {
        enter();
        const int count = int(buttons().size());
        for (int i = 0; i < count; ++i) {
            enter();
            QAbstractButton *button = buttons().at(i);
            const std::string name = std::string(state) + ": " + button->objectName().toStdString();
            if (!button->isVisible())
                continue;
            if (!button->isEnabled()) {
                expectReason(button->toolTip(), name);
                continue;
            }
            tryOne(name, button->objectName(), [button] { button->click(); }, [] { return false; });
        }
    }

    // The names of the entries that acted in any state walked so far.
    const QStringList &acted() const { return m_acted; }

private:
    static void expectReason(const QString &toolTip, const std::string &name)
    {
        EXPECT_FALSE(toolTip.trimmed().isEmpty()) << name << " is disabled without a reason";
        EXPECT_NE(toolTip, CommandTable::NotAvailableYet) << name;
    }
    static QWidgetList shownWindows()
    {
        QWidgetList shown;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible())
                shown << w;
        return shown;
    }
    // A checkable entry that shows its mark after the trigger (a choice
    // already made, chosen again) shows what it stands for.
    void tryOne(const std::string &name, const QString &entry, const std::function<void()> &run,
                const std::function<bool()> &showsItsMark)
    {
        const QString before = m_look();
        const QString clipboard = QGuiApplication::clipboard()->text();
        const QWidgetList windows = shownWindows();
        m_asked = 0;
        run();
        QCoreApplication::processEvents();
        // A window shown counts, and is hidden again for the next entry.
        bool shownWindow = false;
        for (QWidget *w : shownWindows())
            if (!windows.contains(w)) {
                shownWindow = true;
                w->hide();
            }
        const bool acted = m_asked > 0 || shownWindow || QGuiApplication::clipboard()->text() != clipboard
                           || m_look() != before || showsItsMark();
        EXPECT_TRUE(acted) << name << " is enabled and did nothing; the program shows:\n" << before.toStdString();
        if (acted && !m_acted.contains(entry))
            m_acted << entry;
    }

    std::function<QString()> m_look;
    DialogSeam::Handler m_previous;
    int m_asked = 0;
    QStringList m_acted;
};
