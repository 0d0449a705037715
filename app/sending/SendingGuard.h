#pragma once

#include <QObject>

// One send at a time in the whole program. The send window holds the guard
// while it sends; every command that would write the queue file (processing,
// bulk and quick sends, from any window) asks it first and refuses while a
// send runs, since the running send reads that very file. The commands'
// entries follow sendingChanged to show that they are unavailable.
class SendingGuard : public QObject
{
    Q_OBJECT

public:
    static SendingGuard &instance();
    bool sending() const { return m_sending; }

    // Marks a send as running for the life of the object.
    class Hold
    {
    public:
        Hold();
        ~Hold();
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;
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
// A send is running:
bool refuseWhileSending();
// Test mode is on but has no test address: the messages would go to the
// contacts themselves, which test mode exists to prevent.
bool refuseWithoutTestAddress();
