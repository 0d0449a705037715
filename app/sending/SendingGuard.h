#pragma once

#include "hbQDSupport/engine/QueueLock.h"

#include <QObject>
#include <memory>

// One send at a time, in this program and among every copy of the programs
// on the same data folder or the same database. The send window holds the guard while it sends;
// every command that would write the queue file (processing, bulk and quick
// sends, from any window) asks it first and refuses while a send runs, since
// the running send reads that very file. Across programs the queue lock
// (QueueLock) decides: a flow that writes the queue holds it from the first
// line written until its send has ended, so another copy of the program can
// neither process nor send meanwhile. The commands' entries follow
// sendingChanged to show that they are unavailable while this program sends.
class SendingGuard : public QObject
{
    Q_OBJECT

public:
    static SendingGuard &instance();
    // True while this program's send window sends.
    bool sending() const { return m_sending; }

    // Marks a send as running for the life of the object, once the queue
    // lock is taken; nothing is marked when the lock could not be taken
    // (lock() says why).
    class Hold
    {
    public:
        Hold();
        ~Hold();
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;
        const QueueLock &lock() const { return m_lock; }

    private:
        QueueLock m_lock;
    };

    // The reason shown by refusals and in the tool tips of the commands.
    static QString busyText();

signals:
    void sendingChanged(bool sending);

private:
    SendingGuard() = default;
    void set(bool sending);

    bool m_sending = false;
};

// Each shows its error box and returns true when the command must not go on.
// A send is running, in this program or in another on the same data folder
// or database:
bool refuseWhileSending();
// The lock was not taken: another program holds it, or it cannot be made.
bool refuseUnlessHeld(const QueueLock &lock);
// Test mode is on but has no test address: the messages would go to the
// contacts themselves, which test mode exists to prevent.
bool refuseWithoutTestAddress();

// The queue lock for a flow that writes the queue and then sends it, held
// until the flow ends; nothing (after the refusal box) while a send runs
// here, another program holds the lock, or it cannot be made.
std::unique_ptr<QueueLock> takeQueueLock();
