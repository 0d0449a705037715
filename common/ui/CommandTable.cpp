/*
 * Keeps a window's commands in a hash keyed by name, with their order of addition in a list.
 * addEntry ties an action to a command and wires its trigger to run the target command. handle
 * stores the handler and refreshes every entry whose target is that command, which enables those
 * entries; setApplicable can disable an entry again. refresh derives each action's enabled state
 * and tooltip from availability, applicability and the saved tooltip.
 */
#include "common/ui/CommandTable.h"

#include "common/ui/DialogHelpers.h"

#include <QAction>
#include <QCoreApplication>

void CommandTable::addEntry(const QString &name, QAction *action, const QString &runs, bool busyPointer)
{
    Q_ASSERT(!m_entries.contains(name));
    Entry &entry = m_entries[name];
    entry.action = action;
    entry.runs = runs;
    // Without a tooltip of its own an action answers with its caption.
    entry.toolTip = action->toolTip() == QString(action->text()).remove(u'&') ? QString() : action->toolTip();
    m_order << name;
    // The target's handler is looked up on each trigger, so an entry added before its command has
    // a handler starts working as soon as handle is called.
    connect(action, &QAction::triggered, this, [this, name, busyPointer] {
        if (!busyPointer) {
            run(target(name));
            return;
        }
        ShowWaitPointer();
        // Lets the wait pointer appear before a long handler blocks the event loop.
        QCoreApplication::processEvents();
        run(target(name));
        ShowNormalPointer();
    });
    // Disables the new action at once when its target has no handler yet.
    refresh(name);
}

void CommandTable::addCommand(const QString &name)
{
    Q_ASSERT(!m_entries.contains(name));
    m_entries.insert(name, Entry());
    m_order << name;
}

QString CommandTable::target(const QString &name) const
{
    const auto it = m_entries.constFind(name);
    return it == m_entries.cend() || it->runs.isEmpty() ? name : it->runs;
}

bool CommandTable::handle(const QString &name, Handler handler)
{
    const auto it = m_entries.find(name);
    if (it == m_entries.end() || !it->runs.isEmpty()) {
        // An entry that runs another command takes that command's handler.
        qWarning("No command %s to handle", qPrintable(name));
        return false;
    }
    it->handler = std::move(handler);
    // Refreshing every entry that targets this name enables toolbar buttons that run the command
    // along with its own menu entry.
    for (const QString &other : std::as_const(m_order))
        if (target(other) == name)
            refresh(other);
    emit availabilityChanged(name);
    return true;
}

bool CommandTable::run(const QString &name) const
{
    const auto it = m_entries.constFind(name);
    if (it == m_entries.cend() || !it->handler)
        return false;
    // A copy: the handler may replace itself or close the window.
    const Handler handler = it->handler;
    handler();
    return true;
}

bool CommandTable::isAvailable(const QString &name) const
{
    // Availability follows the target, so an entry that runs another command is available exactly
    // when that command has a handler.
    const auto it = m_entries.constFind(target(name));
    return it != m_entries.cend() && bool(it->handler);
}

QString CommandTable::unavailableReason(const QString &name) const
{
    return isAvailable(name) ? QString() : NotAvailableYet;
}

void CommandTable::setApplicable(const QString &name, bool applicable, const QString &whyNot)
{
    const auto it = m_entries.find(name);
    if (it == m_entries.end())
        return;
    it->applicable = applicable;
    it->whyNot = applicable ? QString() : whyNot;
    refresh(name);
}

QAction *CommandTable::action(const QString &name) const
{
    const auto it = m_entries.constFind(name);
    return it == m_entries.cend() ? nullptr : it->action.data();
}

void CommandTable::refresh(const QString &name)
{
    // Only names already in the table reach here, so operator[] finds an existing entry.
    const Entry &entry = m_entries[name];
    if (!entry.action)
        return;
    const bool available = isAvailable(name);
    entry.action->setEnabled(available && entry.applicable);
    // whyNot is empty while the entry applies.
    entry.action->setToolTip(!available ? unavailableReason(name)
                             : entry.whyNot.isEmpty() ? entry.toolTip
                                                      : entry.whyNot);
}
