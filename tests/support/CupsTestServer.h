#pragma once

#include "tests/support/TestWait.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

// Debian's print server, cupsd, on a free loopback port with its own
// configuration in a temporary folder and raw printers that print nowhere.
// A client reaches it through CUPS_SERVER ("127.0.0.1:<port>").
class CupsTestServer
{
public:
    explicit CupsTestServer(QStringList printers) : m_printers(std::move(printers))
    {
        m_process.setProcessChannelMode(QProcess::ForwardedChannels);
    }
    ~CupsTestServer() { stop(); }
    CupsTestServer(const CupsTestServer &) = delete;
    CupsTestServer &operator=(const CupsTestServer &) = delete;

    // Starts the server and waits until it answers; false (and a reason) when it does not.
    bool start(QString *error)
    {
        const QString program = QStringLiteral("/usr/sbin/cupsd");
        if (!QFile::exists(program)) {
            *error = program + QStringLiteral(" is missing (Debian package cups-daemon)");
            return false;
        }
        m_port = freePort();
        const QDir root(m_root.path());
        for (const char *folder : {"spool/temp", "cache", "state", "log"})
            root.mkpath(QLatin1String(folder));
        write(QStringLiteral("cupsd.conf"), QStringLiteral("Listen 127.0.0.1:%1\nLogLevel warn\nBrowsing No\n"
                                                           "<Location />\nOrder allow,deny\nAllow from 127.0.0.1\n"
                                                           "</Location>\n")
                                                .arg(m_port));
        write(QStringLiteral("cups-files.conf"),
              QStringLiteral("ServerRoot %1\nRequestRoot %1/spool\nTempDir %1/spool/temp\nCacheDir %1/cache\n"
                             "StateDir %1/state\nErrorLog %1/log/error_log\nAccessLog %1/log/access_log\n"
                             "PageLog %1/log/page_log\nFileDevice Yes\n")
                  .arg(root.path()));
        QString queues;
        for (const QString &printer : std::as_const(m_printers))
            queues += QStringLiteral("<Printer %1>\nState Idle\nAccepting Yes\nDeviceURI file:///dev/null\n"
                                     "</Printer>\n")
                          .arg(printer);
        write(QStringLiteral("printers.conf"), queues);
        m_process.start(program, {QStringLiteral("-f"), QStringLiteral("-c"), root.filePath("cupsd.conf"),
                                  QStringLiteral("-s"), root.filePath("cups-files.conf")});
        const bool answering = TestWait::until(
            [this] {
                if (m_process.state() == QProcess::NotRunning)
                    return true;
                QTcpSocket probe;
                probe.connectToHost(QStringLiteral("127.0.0.1"), m_port);
                return probe.waitForConnected(200);
            },
            20000);
        if (!answering || m_process.state() == QProcess::NotRunning) {
            *error = QStringLiteral("cupsd did not start: ") + m_process.errorString();
            return false;
        }
        return true;
    }
    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(10000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    // What a client sets CUPS_SERVER to.
    QByteArray address() const { return "127.0.0.1:" + QByteArray::number(m_port); }

    // A loopback port nothing listens on now.
    static quint16 freePort()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        return probe.serverPort();
    }

private:
    void write(const QString &name, const QString &text) const
    {
        QFile file(QDir(m_root.path()).filePath(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(text.toUtf8());
    }

    QStringList m_printers;
    QTemporaryDir m_root;
    QProcess m_process;
    quint16 m_port = 0;
};
