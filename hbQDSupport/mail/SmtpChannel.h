#pragma once

#include <QDeadlineTimer>
#include <QList>
#include <QSslCertificate>
#include <QSslSocket>
#include <QString>
#include <QStringDecoder>
#include <QTimer>
#include <functional>
#include <optional>

class QEventLoop;

// One connection to an SMTP server. Every wait runs a local event loop that
// ends when the socket reports something or the deadline passes, so the
// hosting program keeps handling its events meanwhile.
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

    // Received text is appended to receiveBuffer; reply lines are cut from its front.
    SmtpChannel(QString &receiveBuffer, std::function<void(const Failure &)> onFailure);
    ~SmtpChannel();
    SmtpChannel(const SmtpChannel &) = delete;
    SmtpChannel &operator=(const SmtpChannel &) = delete;

    // False when no connection was made within timeoutSeconds (the failure is reported).
    bool connectToServer(const QString &host, qint32 port, int timeoutSeconds);
    void send(const QByteArray &bytes);
    // One line without its CR LF; nothing when none arrives before the
    // deadline, the connection failed, or more than maxLength characters
    // came without a line end (Abandon::Overflow). A line that arrived before
    // a failure is still given. Never more than maxLength characters are
    // taken from the socket ahead of the line end.
    std::optional<QString> readLine(const QDeadlineTimer &deadline, qsizetype maxLength);
    // Upgrades the connection and checks the server's certificate against the
    // system's store plus extraCaCertificates, for the name host.
    bool startTls(const QString &host, const QList<QSslCertificate> &extraCaCertificates, int timeoutSeconds);
    bool isEncrypted() const { return m_socket.isEncrypted(); }
    // The connected peer's address is a loopback one (127.0.0.0/8, ::1).
    bool peerIsLoopback() const;
    // After QUIT the server may close first: that is no failure.
    void expectClose();
    void close();

    Abandon abandoned() const { return m_abandon; }

private:
    void waitForEvent(const QDeadlineTimer &deadline);
    bool waitUntil(const std::function<bool()> &done, const QDeadlineTimer &deadline, const QString &timeoutText);
    void wake();
    void fail(qint16 number, const QString &description);
    void onSocketError(QAbstractSocket::SocketError error);

    QString &m_buffer;
    std::function<void(const Failure &)> m_onFailure;
    QSslSocket m_socket;
    QTimer m_timer;
    QStringDecoder m_decoder{QStringDecoder::Utf8};
    qsizetype m_scanned = 0; // m_buffer's first characters known to hold no line end
    QEventLoop *m_loop = nullptr;
    Abandon m_abandon = Abandon::None;
    bool m_closeExpected = false;
};
