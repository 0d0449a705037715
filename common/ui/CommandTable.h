#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

class QAction;

// A main window's commands by their control names ("mnuTools_SendBulk",
// "Toolbar1_Campaign", "Toolbar_Export"): the menu entries, popup entries and
// toolbar buttons built from a program's menu tables (MenuTables), and
// commands that have no entry of their own. The window only builds the
// entries; the code that owns a command gives it its handler, and from then
// on the command's entries are enabled. Until then every entry of the
// command is disabled with a tooltip saying why, so nothing the user can
// click is silently inert (NotAvailableYet).
class CommandTable : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<void()>;

    inline static const QString NotAvailableYet = QStringLiteral("Not available yet");

    explicit CommandTable(QObject *parent = nullptr) : QObject(parent) {}

    // Registers an entry. With runs, the entry runs (and is available with)
    // that command, as a toolbar button runs a menu command; busyPointer
    // shows the wait pointer while it runs.
    void addEntry(const QString &name, QAction *action, const QString &runs = QString(), bool busyPointer = false);
    // A command no entry shows under its own name.
    void addCommand(const QString &name);

    // Gives the command its handler and enables every entry that runs it.
    // The last handler given wins. False (and nothing kept) for a name the
    // table does not know, so a misspelt name shows in a test, and for an
    // entry that runs another command (give that command the handler).
    bool handle(const QString &name, Handler handler);
    // Runs the command's handler; false when it has none (or no such command).
    bool run(const QString &name) const;
    bool isAvailable(const QString &name) const;
    // Why an entry is disabled now: NotAvailableYet, or empty when it has a
    // handler.
    QString unavailableReason(const QString &name) const;

    // Whether an entry applies to what is selected now; an entry whose
    // command has no handler stays disabled either way. whyNot is the
    // tooltip of the entry while it does not apply.
    void setApplicable(const QString &name, bool applicable, const QString &whyNot = QString());

    // The entry's action; nullptr for a command without an entry.
    QAction *action(const QString &name) const;
    // Every entry and command, in the order they were added.
    QStringList names() const { return m_order; }
    // The command an entry runs: its own, or the one it was added to run.
    QString target(const QString &name) const;

signals:
    // A command got its handler.
    void availabilityChanged(const QString &name);

private:
    struct Entry {
        QPointer<QAction> action;
        QString runs;
        QString toolTip;
        bool applicable = true;
        QString whyNot;
        Handler handler;
    };
    void refresh(const QString &name);

    QHash<QString, Entry> m_entries;
    QStringList m_order;
};
