#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QHostInfo>
#include <QList>
#include <QSslCertificate>
#include <QSslSocket>
#include <QString>
#include <QStringDecoder>
#include <functional>
#include <memory>
#include <optional>

class QEventLoop;
class QSocketNotifier;
class QTimer;

// One connection to an SMTP server. Until TLS starts the connection is a
// plain socket of the system's own: a session of a dozen short lines then
// costs a few system calls per reply, as a plain C client's would.
// STARTTLS (or port 465) hands the connection to a QSslSocket, which carries
// the rest of the session.
//
// A reply is first awaited by one receive that waits at most QuickWaitMs,
// which is all a server on this machine or a near network needs; when the
// server takes longer, this wait and every later one of the session run a
// local event loop that ends when the socket reports something or the
// deadline passes, so the hosting program keeps handling its events; they
// also run once as every session starts. Sends never wait: what the
// connection does not take at once goes during the next wait.
class SmtpChannel
{
public:
    // What a socket error leaves for the client to show: a Winsock-style
    // number, a description, a status code and the source.
    struct Failure
    {
        qint16 number = 0;
        QString description;
        qint32 code = 0;
        QString source;
    };
    enum class Abandon { None, TimedOut, SocketError, Overflow, Closed /* by the server, after expectClose */ };

    // The longest a wait polls before it runs the event loop.
    static constexpr int QuickWaitMs = 5;

    // Received text is appended to receiveBuffer; reply lines are cut from its front.
    SmtpChannel(QString &receiveBuffer, std::function<void(const Failure &)> onFailure);
    ~SmtpChannel();
    SmtpChannel(const SmtpChannel &) = delete;
    SmtpChannel &operator=(const SmtpChannel &) = delete;

    // False when no connection was made within timeoutSeconds (the failure
    // is reported). A host name is looked up without blocking; its addresses
    // are tried in turn, each for at most 30 seconds of the time.
    bool connectToServer(const QString &host, qint32 port, int timeoutSeconds);
    // Written at once as far as the connection takes it; the rest goes
    // during the next wait.
    void send(const QByteArray &bytes);
    // One line without its CR LF; nothing when none arrives before the
    // deadline, the connection failed, or more than maxLength characters
    // came without a line end (Abandon::Overflow). A line that arrived before
    // a failure is still given. Never more than maxLength characters are
    // taken from the connection ahead of the line end.
    std::optional<QString> readLine(const QDeadlineTimer &deadline, qsizetype maxLength);
    // Upgrades the connection and checks the server's certificate against the
    // system's store plus extraCaCertificates, for the name host.
    bool startTls(const QString &host, const QList<QSslCertificate> &extraCaCertificates, int timeoutSeconds);
    bool isEncrypted() const { return m_tls && m_tls->isEncrypted(); }
    // The connected peer's address is a loopback one (127.0.0.0/8, ::1).
    bool peerIsLoopback() const;
    // After QUIT the server may close first: that is no failure.
    void expectClose();
    void close();

    Abandon abandoned() const { return m_abandon; }

private:
    struct EventWait;
    struct SocketError
    {
        qint16 number;
        QString description;
    };

    static SocketError systemError(int error);
    bool lookUp(const QString &host, const QDeadlineTimer &deadline, QList<QHostAddress> &addresses);
    // One address: a failure is handed back, not reported, so the next can be tried.
    std::optional<SocketError> connectTo(const QHostAddress &address, qint32 port, const QDeadlineTimer &deadline);
    // Waits on the plain socket until it is ready for what is wanted (POLLIN,
    // POLLOUT) or fails (true), or the deadline passes (false); unsent bytes
    // are written meanwhile.
    bool waitForSocket(short wanted, const QDeadlineTimer &deadline);
    bool unsent() const { return m_pendingStart < m_pending.size(); }
    // False when the connection failed (reported).
    bool flushPending();
    enum class Received { Data, Nothing, Ended /* closed or failed */ };
    // Takes at most maxBytes of what came; quickWait: waits for it at most QuickWaitMs.
    Received receivePlain(qsizetype maxBytes, bool quickWait);
    void peerClosed();
    void socketFailed(int error);
    void dropPlainSocket();
    EventWait &events();
    void waitForEvent(const QDeadlineTimer &deadline);
    bool waitUntil(const std::function<bool()> &done, const QDeadlineTimer &deadline, const QString &timeoutText);
    void wake();
    void fail(qint16 number, const QString &description);
    void onTlsError(QAbstractSocket::SocketError error);

    QString &m_buffer;
    std::function<void(const Failure &)> m_onFailure;
    int m_fd = -1; // the plain connection, until the TLS socket takes it
    bool m_connected = false;
    QHostAddress m_peer;
    QByteArray m_pending; // bytes not yet taken by the plain connection, from m_pendingStart
    qsizetype m_pendingStart = 0;
    bool m_quick = true;  // every wait so far ended within QuickWaitMs
    short m_waitEvents = 0;     // what the event-loop wait on the plain socket waits for
    bool m_socketReady = false; // and whether it came
    short m_revents = 0;        // what the last quick poll saw
    std::unique_ptr<QSslSocket> m_tls;
    std::unique_ptr<EventWait> m_events;
    std::optional<QHostInfo> m_lookup;
    int m_lookupId = -1;
    QStringDecoder m_decoder{QStringDecoder::Utf8};
    qsizetype m_scanned = 0; // m_buffer's first characters known to hold no line end
    QEventLoop *m_loop = nullptr;
    Abandon m_abandon = Abandon::None;
    bool m_closeExpected = false;
};
