#pragma once

#include <QString>

// The one queue file ("~mqueue.txt" in the data folder) is written by
// processing and by the bulk and quick sends and read by the send window.
// Two copies of the program working on it at once send the same mail twice
// or truncate the queue under a running send, so every program that writes
// or sends the queue holds this lock first: a lock file beside the queue
// ("~mqueue.lock"), seen by every process on the same data folder. A lock
// whose holder has died (crash, kill) is taken over; an old lock of a live
// holder never is, however long its send runs.
//
// Inside one program the lock is shared: the holds nest (processing holds
// it while the send it hands on takes it again), and the file is released
// when the last hold ends. Refusing a second flow of the same program is
// the caller's matter.
class QueueLock
{
public:
    // Takes the lock, or joins this program's hold; held() is false when
    // another program has it.
    QueueLock();
    ~QueueLock();
    QueueLock(const QueueLock &) = delete;
    QueueLock &operator=(const QueueLock &) = delete;

    bool held() const { return m_held; }

    // True when another running program holds the lock now.
    static bool heldElsewhere();
    static QString lockFilePath();

private:
    bool m_held = false;
};
