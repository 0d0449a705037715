#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

// Debian's aiosmtpd on a free loopback port (tests/support/smtp_test_server.py,
// run with /usr/bin/python3). Every connection that ends is handed back with
// the bytes the client sent and the messages the server accepted.
class SmtpTestServer
{
public:
    struct Options
    {
        QString authUser;      // AUTH LOGIN is offered and checked when set
        QString authPassword;
        QString certFile;      // STARTTLS is offered when set
        QString keyFile;
        bool countOnly = false; // report only the number of messages per connection
        bool noAuth = false;    // AUTH is not offered (without TLS): a relay that takes anything
    };
    struct Message
    {
        QString mailFrom;
        QStringList rcptTos;
        QByteArray content; // as received, dot-stuffing removed
    };
    struct Session
    {
        QByteArray transcript; // what the client sent (decrypted after STARTTLS)
        QList<Message> messages;
        // The command lines of the transcript: every line outside the message texts.
        QStringList commands() const;
    };

    SmtpTestServer();
    explicit SmtpTestServer(Options options);
    ~SmtpTestServer();
    SmtpTestServer(const SmtpTestServer &) = delete;
    SmtpTestServer &operator=(const SmtpTestServer &) = delete;

    // Starts the server and waits until it listens; false (and a reason) when it does not.
    bool start(QString *error = nullptr);
    quint16 port() const { return m_port; }

    // Lets the event loop run until `count` connections have ended in all.
    bool waitForSessions(int count, int timeoutMs = 20000);
    const QList<Session> &sessions() const { return m_sessions; }
    int sessionCount() const { return m_sessionCount; }
    int messageCount() const { return m_messageCount; }

private:
    void readOutput();

    Options m_options;
    QProcess m_process;
    QByteArray m_pending;
    quint16 m_port = 0;
    QList<Session> m_sessions;
    int m_sessionCount = 0;
    int m_messageCount = 0;
};
