#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// Another program working on the test's database file: a Python process
// (tests/support/database_peer.py, Python's own SQLite) that holds a write
// or read transaction, or commits 10-row transactions in a loop, until it is
// stopped. Starting waits until it is under way.
class DatabasePeer
{
public:
    enum class Mode { WriteLock, ReadLock, CommitLoop };

    DatabasePeer(Mode mode, const QString &database)
    {
        static const char *const modes[] = {"write-lock", "read-lock", "commit-loop"};
        m_process.start(QStringLiteral("/usr/bin/python3"),
                        {QStringLiteral(HBQD_SOURCE_DIR "/tests/support/database_peer.py"),
                         QLatin1String(modes[int(mode)]), database});
        m_ready = m_process.waitForStarted() && m_process.waitForReadyRead(30000)
            && m_process.readLine().trimmed() == "READY";
    }
    ~DatabasePeer() { stop(); }
    DatabasePeer(const DatabasePeer &) = delete;
    DatabasePeer &operator=(const DatabasePeer &) = delete;

    bool ready() const { return m_ready; }
    // Ends its transaction and the process; the transactions it committed
    // (-1 when it did not end as it should).
    int stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return m_committed;
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(30000)) {
            m_process.kill();
            m_process.waitForFinished();
            return m_committed;
        }
        const QByteArray out = m_process.readAllStandardOutput().trimmed();
        if (out.startsWith("COMMITTED "))
            m_committed = out.mid(10).toInt();
        return m_committed;
    }

private:
    QProcess m_process;
    bool m_ready = false;
    int m_committed = -1;
};
