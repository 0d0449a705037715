#include "hbQDSupport/mail/SmtpChannel.h"

#include <QEventLoop>
#include <QSslConfiguration>
#include <limits>

namespace {

// Windows Sockets numbers, which the windows show beside the description.
constexpr qint16 WsaAccessDenied = 10013;
constexpr qint16 WsaAddressNotAvailable = 10049;
constexpr qint16 WsaConnectionAborted = 10053;
constexpr qint16 WsaConnectionReset = 10054;
constexpr qint16 WsaTimedOut = 10060;
constexpr qint16 WsaConnectionRefused = 10061;
constexpr qint16 WsaHostUnreachable = 10065;
constexpr qint16 WsaHostNotFound = 11001;
// Status codes of the old socket control: the facility of the number's errors.
constexpr qint32 ControlErrorFacility = qint32(0x800A0000u);
constexpr qint64 ReadBufferBytes = 64 * 1024;

qint16 winsockNumber(QAbstractSocket::SocketError error)
{
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError: return WsaConnectionRefused;
    case QAbstractSocket::RemoteHostClosedError: return WsaConnectionReset;
    case QAbstractSocket::HostNotFoundError: return WsaHostNotFound;
    case QAbstractSocket::SocketAccessError: return WsaAccessDenied;
    case QAbstractSocket::SocketTimeoutError: return WsaTimedOut;
    case QAbstractSocket::NetworkError: return WsaHostUnreachable;
    case QAbstractSocket::SocketAddressNotAvailableError: return WsaAddressNotAvailable;
    default: return WsaConnectionAborted;
    }
}

} // namespace

SmtpChannel::SmtpChannel(QString &receiveBuffer, std::function<void(const Failure &)> onFailure)
    : m_buffer(receiveBuffer), m_onFailure(std::move(onFailure))
{
    m_timer.setSingleShot(true);
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { wake(); });
    // Received bytes stay in the socket until a reply line is read, and the
    // socket holds no more than this: a peer that floods us fills its own
    // buffers, not our memory.
    m_socket.setReadBufferSize(ReadBufferBytes);
    QObject::connect(&m_socket, &QSslSocket::readyRead, &m_socket, [this] { wake(); });
    QObject::connect(&m_socket, &QSslSocket::connected, &m_socket, [this] { wake(); });
    QObject::connect(&m_socket, &QSslSocket::encrypted, &m_socket, [this] { wake(); });
    QObject::connect(&m_socket, &QSslSocket::disconnected, &m_socket, [this] {
        if (m_abandon == Abandon::None && !m_closeExpected)
            fail(WsaConnectionReset, QStringLiteral("The server closed the connection"));
        else if (m_abandon == Abandon::None)
            m_abandon = Abandon::Closed; // no reply is coming: do not wait for one
        wake();
    });
    QObject::connect(&m_socket, &QSslSocket::errorOccurred, &m_socket,
                     [this](QAbstractSocket::SocketError error) { onSocketError(error); });
    QObject::connect(&m_socket, &QSslSocket::sslErrors, &m_socket, [this](const QList<QSslError> &errors) {
        QStringList texts;
        for (const QSslError &e : errors)
            texts << e.errorString();
        fail(WsaConnectionAborted, QStringLiteral("The server's certificate was not accepted: ") + texts.join(QStringLiteral("; ")));
        wake();
    });
}

SmtpChannel::~SmtpChannel()
{
    close();
}

bool SmtpChannel::connectToServer(const QString &host, qint32 port, int timeoutSeconds)
{
    if (port < 1 || port > 65535) {
        fail(WsaAddressNotAvailable, QStringLiteral("Port out of range: %1").arg(port));
        return false;
    }
    m_socket.connectToHost(host, quint16(port));
    const bool connected = waitUntil([this] { return m_socket.state() == QAbstractSocket::ConnectedState; },
                                     QDeadlineTimer(qint64(timeoutSeconds) * 1000),
                                     QStringLiteral("Connection timed out"));
    if (!connected)
        return false;
    // Commands are small and each waits for its reply: do not hold them back.
    m_socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    return true;
}

bool SmtpChannel::peerIsLoopback() const
{
    return m_socket.state() == QAbstractSocket::ConnectedState && m_socket.peerAddress().isLoopback();
}

void SmtpChannel::send(const QByteArray &bytes)
{
    if (m_abandon == Abandon::None)
        m_socket.write(bytes);
}

std::optional<QString> SmtpChannel::readLine(const QDeadlineTimer &deadline, qsizetype maxLength)
{
    for (;;) {
        // Only what came since the last look is searched; a CR at the end of
        // the searched part may still meet its LF.
        const qsizetype end = m_buffer.indexOf(QLatin1String("\r\n"), qMax<qsizetype>(0, m_scanned - 1));
        if (end >= 0) {
            QString line = m_buffer.left(end);
            m_buffer.remove(0, end + 2);
            m_scanned = 0;
            return line;
        }
        m_scanned = m_buffer.size();
        if (m_buffer.size() > maxLength) {
            m_abandon = Abandon::Overflow;
            return std::nullopt;
        }
        // Never more than the line may still hold: a UTF-8 byte gives at most one character.
        const QByteArray bytes = m_socket.isReadable() ? m_socket.read(qMax<qint64>(1, maxLength + 2 - m_buffer.size()))
                                                       : QByteArray();
        if (!bytes.isEmpty()) {
            m_buffer += m_decoder.decode(bytes);
            continue;
        }
        if (m_abandon != Abandon::None)
            return std::nullopt;
        if (deadline.hasExpired()) {
            m_abandon = Abandon::TimedOut;
            return std::nullopt;
        }
        waitForEvent(deadline);
    }
}

bool SmtpChannel::startTls(const QString &host, const QList<QSslCertificate> &extraCaCertificates, int timeoutSeconds)
{
    if (!QSslSocket::supportsSsl()) {
        fail(WsaConnectionAborted, QStringLiteral("TLS is not available on this system"));
        return false;
    }
    // Text that came in clear after the server's go-ahead would otherwise be
    // read as if it had come through the protected connection.
    if (!m_buffer.isEmpty() || m_socket.bytesAvailable() > 0) {
        fail(WsaConnectionAborted, QStringLiteral("The server sent data before the TLS handshake"));
        return false;
    }
    QSslConfiguration config = m_socket.sslConfiguration();
    config.setCaCertificates(QSslConfiguration::systemCaCertificates() + extraCaCertificates);
    config.setPeerVerifyMode(QSslSocket::VerifyPeer);
    m_socket.setSslConfiguration(config);
    m_socket.setPeerVerifyName(host);
    m_socket.startClientEncryption();
    return waitUntil([this] { return m_socket.isEncrypted(); }, QDeadlineTimer(qint64(timeoutSeconds) * 1000),
                     QStringLiteral("The TLS handshake timed out"));
}

bool SmtpChannel::waitUntil(const std::function<bool()> &done, const QDeadlineTimer &deadline, const QString &timeoutText)
{
    while (!done() && m_abandon == Abandon::None) {
        if (deadline.hasExpired()) {
            fail(WsaTimedOut, timeoutText);
            m_abandon = Abandon::TimedOut;
            return false;
        }
        waitForEvent(deadline);
    }
    return m_abandon == Abandon::None && done();
}

void SmtpChannel::expectClose()
{
    m_closeExpected = true;
}

void SmtpChannel::close()
{
    m_closeExpected = true;
    m_socket.abort();
}

void SmtpChannel::waitForEvent(const QDeadlineTimer &deadline)
{
    QEventLoop loop;
    m_loop = &loop;
    m_timer.start(int(qMin<qint64>(deadline.remainingTime(), std::numeric_limits<int>::max())));
    loop.exec();
    m_timer.stop();
    m_loop = nullptr;
}

void SmtpChannel::wake()
{
    if (m_loop)
        m_loop->quit();
}

void SmtpChannel::fail(qint16 number, const QString &description)
{
    m_abandon = Abandon::SocketError;
    m_onFailure(Failure{number, description, ControlErrorFacility | number, QStringLiteral("QTcpSocket")});
}

void SmtpChannel::onSocketError(QAbstractSocket::SocketError error)
{
    // A refused certificate was reported already, with its reasons.
    const bool reported = error == QAbstractSocket::SslHandshakeFailedError && m_abandon != Abandon::None;
    const bool expected = error == QAbstractSocket::RemoteHostClosedError && m_closeExpected;
    if (!reported && !expected)
        fail(winsockNumber(error), m_socket.errorString());
    wake();
}
