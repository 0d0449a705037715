#include "hbQDSupport/mail/SmtpChannel.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkInterface>
#include <QSocketNotifier>
#include <QSslConfiguration>
#include <QTimer>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/time.h>
#include <sys/socket.h>
#include <unistd.h>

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
// As long as one address of a host is tried before the next (Qt's own sockets wait as long).
constexpr qint64 AddressConnectMs = 30000;
constexpr qsizetype ReceiveChunkBytes = 16 * 1024;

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

qint64 remainingMs(const QDeadlineTimer &a, const QDeadlineTimer &b)
{
    if (a.isForever())
        return b.remainingTime();
    if (b.isForever())
        return a.remainingTime();
    return qMin(a.remainingTime(), b.remainingTime());
}

} // namespace

// The event loop's side of the waits, made when a wait first needs it.
struct SmtpChannel::EventWait
{
    QTimer timer;
    std::unique_ptr<QSocketNotifier> readable, writable; // on the plain socket
};

SmtpChannel::SmtpChannel(QString &receiveBuffer, std::function<void(const Failure &)> onFailure)
    : m_buffer(receiveBuffer), m_onFailure(std::move(onFailure))
{
}

SmtpChannel::~SmtpChannel()
{
    if (m_lookupId >= 0)
        QHostInfo::abortHostLookup(m_lookupId);
    close();
}

SmtpChannel::SocketError SmtpChannel::systemError(int error)
{
    // The words and numbers a Qt socket reports for the same errors.
    switch (error) {
    case ECONNREFUSED:
    case EINVAL:
        return {WsaConnectionRefused, QStringLiteral("Connection refused")};
    case ETIMEDOUT:
        return {WsaHostUnreachable, QStringLiteral("Connection timed out")};
    case EHOSTUNREACH:
        return {WsaHostUnreachable, QStringLiteral("Host unreachable")};
    case ENETUNREACH:
        return {WsaHostUnreachable, QStringLiteral("Network unreachable")};
    case EACCES:
    case EPERM:
        return {WsaAccessDenied, QStringLiteral("Permission denied")};
    case ECONNRESET:
    case EPIPE:
        return {WsaConnectionReset, QStringLiteral("The remote host closed the connection")};
    default:
        return {WsaConnectionAborted, QString::fromLocal8Bit(std::strerror(error))};
    }
}

bool SmtpChannel::connectToServer(const QString &host, qint32 port, int timeoutSeconds)
{
    if (port < 1 || port > 65535) {
        fail(WsaAddressNotAvailable, QStringLiteral("Port out of range: %1").arg(port));
        return false;
    }
    // However quick the server, the program's events run at least once a
    // session: a window shows that it is sending and takes its clicks.
    QCoreApplication::processEvents();
    const QDeadlineTimer deadline(qint64(timeoutSeconds) * 1000);
    QList<QHostAddress> addresses;
    QHostAddress literal;
    if (literal.setAddress(host))
        addresses << literal;
    else if (!lookUp(host, deadline, addresses))
        return false;

    std::optional<SocketError> failure;
    for (const QHostAddress &address : std::as_const(addresses)) {
        if (deadline.hasExpired())
            break;
        failure = connectTo(address, port, QDeadlineTimer(remainingMs(deadline, QDeadlineTimer(AddressConnectMs))));
        if (!failure) {
            m_connected = true;
            m_peer = address;
            return true;
        }
    }
    if (deadline.hasExpired() || !failure) {
        fail(WsaTimedOut, QStringLiteral("Connection timed out"));
        m_abandon = Abandon::TimedOut;
        return false;
    }
    fail(failure->number, failure->description);
    return false;
}

bool SmtpChannel::lookUp(const QString &host, const QDeadlineTimer &deadline, QList<QHostAddress> &addresses)
{
    EventWait &wait = events();
    m_lookup.reset();
    m_lookupId = QHostInfo::lookupHost(host, &wait.timer, [this](const QHostInfo &info) {
        m_lookup = info;
        wake();
    });
    while (!m_lookup) {
        if (deadline.hasExpired()) {
            QHostInfo::abortHostLookup(m_lookupId);
            m_lookupId = -1;
            fail(WsaTimedOut, QStringLiteral("Connection timed out"));
            m_abandon = Abandon::TimedOut;
            return false;
        }
        waitForEvent(deadline);
    }
    m_lookupId = -1;
    addresses = m_lookup->addresses();
    if (m_lookup->error() != QHostInfo::NoError || addresses.isEmpty()) {
        fail(WsaHostNotFound, QStringLiteral("Host not found"));
        return false;
    }
    return true;
}

std::optional<SmtpChannel::SocketError> SmtpChannel::connectTo(const QHostAddress &address, qint32 port,
                                                               const QDeadlineTimer &deadline)
{
    sockaddr_storage storage{};
    socklen_t length = 0;
    if (address.protocol() == QAbstractSocket::IPv6Protocol) {
        auto *ip6 = reinterpret_cast<sockaddr_in6 *>(&storage);
        ip6->sin6_family = AF_INET6;
        ip6->sin6_port = htons(quint16(port));
        const Q_IPV6ADDR bytes = address.toIPv6Address();
        std::memcpy(&ip6->sin6_addr, &bytes, sizeof bytes);
        if (!address.scopeId().isEmpty()) {
            bool numeric = false;
            const uint index = address.scopeId().toUInt(&numeric);
            ip6->sin6_scope_id = numeric ? index : uint(QNetworkInterface::interfaceIndexFromName(address.scopeId()));
        }
        length = sizeof(sockaddr_in6);
    } else {
        auto *ip4 = reinterpret_cast<sockaddr_in *>(&storage);
        ip4->sin_family = AF_INET;
        ip4->sin_port = htons(quint16(port));
        ip4->sin_addr.s_addr = htonl(address.toIPv4Address());
        length = sizeof(sockaddr_in);
    }
    m_fd = ::socket(storage.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_fd < 0)
        return systemError(errno);
    int error = ::connect(m_fd, reinterpret_cast<const sockaddr *>(&storage), length) == 0 ? 0 : errno;
    if (error == EINPROGRESS || error == EINTR) {
        if (!waitForSocket(POLLOUT, deadline)) {
            dropPlainSocket();
            return SocketError{WsaTimedOut, QStringLiteral("Connection timed out")};
        }
        // Writable and nothing else is a connection made; anything else, ask.
        socklen_t size = sizeof error;
        if (m_revents == POLLOUT)
            error = 0;
        else if (::getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0)
            error = errno;
    }
    if (error != 0) {
        dropPlainSocket();
        return systemError(error);
    }
    // Commands are small and each waits for its reply: do not hold them back.
    const int yes = 1;
    ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    // A quick reply is read by one receive that waits at most QuickWaitMs
    // (readLine); every other receive and every send never waits.
    ::fcntl(m_fd, F_SETFL, 0);
    const timeval quick{0, QuickWaitMs * 1000};
    ::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &quick, sizeof quick);
    return std::nullopt;
}

bool SmtpChannel::peerIsLoopback() const
{
    return m_connected && m_abandon == Abandon::None && m_peer.isLoopback();
}

void SmtpChannel::send(const QByteArray &bytes)
{
    if (m_abandon != Abandon::None)
        return;
    if (m_tls) {
        m_tls->write(bytes);
        return;
    }
    if (m_fd < 0)
        return;
    if (unsent())
        m_pending = m_pending.mid(m_pendingStart) + bytes;
    else
        m_pending = bytes; // shared, not copied: the caller lets go of it
    m_pendingStart = 0;
    flushPending();
}

bool SmtpChannel::flushPending()
{
    while (unsent()) {
        const ssize_t sent = ::send(m_fd, m_pending.constData() + m_pendingStart,
                                    size_t(m_pending.size() - m_pendingStart), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            m_pendingStart += sent;
            continue;
        }
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return true; // the rest goes when the connection takes it
        socketFailed(sent < 0 ? errno : EPIPE);
        return false;
    }
    m_pending.clear();
    m_pendingStart = 0;
    return true;
}

SmtpChannel::Received SmtpChannel::receivePlain(qsizetype maxBytes, bool quickWait)
{
    if (m_fd < 0)
        return Received::Ended;
    char chunk[ReceiveChunkBytes];
    for (;;) {
        const ssize_t received = ::recv(m_fd, chunk, size_t(qMin(maxBytes, ReceiveChunkBytes)), quickWait ? 0 : MSG_DONTWAIT);
        if (received > 0) {
            m_buffer += m_decoder.decode(QByteArrayView(chunk, received));
            return Received::Data;
        }
        if (received == 0) {
            peerClosed();
            return Received::Ended;
        }
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return Received::Nothing;
        socketFailed(errno);
        return Received::Ended;
    }
}

void SmtpChannel::peerClosed()
{
    if (m_abandon != Abandon::None)
        return;
    if (m_closeExpected)
        m_abandon = Abandon::Closed; // no reply is coming: do not wait for one
    else
        fail(WsaConnectionReset, QStringLiteral("The remote host closed the connection"));
}

void SmtpChannel::socketFailed(int error)
{
    if ((error == ECONNRESET || error == EPIPE) && m_closeExpected) {
        peerClosed();
        return;
    }
    const SocketError reason = systemError(error);
    fail(reason.number, reason.description);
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
        const qint64 room = qMax<qint64>(1, maxLength + 2 - m_buffer.size());
        if (m_tls) {
            const QByteArray bytes = m_tls->isReadable() ? m_tls->read(room) : QByteArray();
            if (!bytes.isEmpty()) {
                m_buffer += m_decoder.decode(bytes);
                continue;
            }
        }
        if (m_abandon != Abandon::None)
            return std::nullopt;
        if (m_tls) {
            if (deadline.hasExpired()) {
                m_abandon = Abandon::TimedOut;
                return std::nullopt;
            }
            waitForEvent(deadline);
            continue;
        }
        // A quick server's reply is read by one receive that waits at most
        // QuickWaitMs; when that passes without a word, the event loop waits.
        const bool quickFits = deadline.isForever() || deadline.remainingTime() >= QuickWaitMs;
        if (m_quick && quickFits && !unsent()) {
            if (receivePlain(room, true) != Received::Nothing)
                continue;
            m_quick = false;
        }
        if (!waitForSocket(POLLIN, deadline)) {
            if (m_abandon == Abandon::None)
                m_abandon = Abandon::TimedOut;
            return std::nullopt;
        }
        receivePlain(room, false);
    }
}

bool SmtpChannel::waitForSocket(short wanted, const QDeadlineTimer &deadline)
{
    m_revents = 0;
    if (m_fd < 0)
        return true; // nothing to wait for: the caller finds the connection gone
    // First a poll: a quick server has answered before an event loop would
    // have started. After one slow answer only a look without waiting.
    const QDeadlineTimer quick(m_quick ? QuickWaitMs : 0);
    for (;;) {
        pollfd socket{m_fd, short(wanted | (unsent() ? POLLOUT : 0)), 0};
        const int ready = ::poll(&socket, 1, int(qMax<qint64>(0, remainingMs(quick, deadline))));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        m_revents = socket.revents;
        if ((socket.revents & POLLOUT) && unsent() && !flushPending())
            return true;
        if (socket.revents & (wanted | POLLERR | POLLHUP | POLLNVAL))
            return true;
    }
    if (deadline.hasExpired())
        return false;
    m_quick = false;

    EventWait &wait = events();
    if (!wait.readable) {
        wait.readable = std::make_unique<QSocketNotifier>(qintptr(m_fd), QSocketNotifier::Read);
        wait.writable = std::make_unique<QSocketNotifier>(qintptr(m_fd), QSocketNotifier::Write);
        QObject::connect(wait.readable.get(), &QSocketNotifier::activated, wait.readable.get(), [this] {
            m_socketReady = true;
            wake();
        });
        QObject::connect(wait.writable.get(), &QSocketNotifier::activated, wait.writable.get(), [this] {
            const bool failed = unsent() && !flushPending();
            if (failed || (m_waitEvents & POLLOUT)) {
                m_socketReady = true;
                wake();
            } else if (!unsent()) {
                m_events->writable->setEnabled(false);
            }
        });
    }
    m_waitEvents = wanted;
    m_socketReady = false;
    m_revents = 0;
    wait.readable->setEnabled(wanted & POLLIN);
    wait.writable->setEnabled((wanted & POLLOUT) || unsent());
    waitForEvent(deadline);
    // Off between waits: a ready socket would wake every other event loop.
    if (wait.readable) {
        wait.readable->setEnabled(false);
        wait.writable->setEnabled(false);
    }
    return m_socketReady;
}

bool SmtpChannel::startTls(const QString &host, const QList<QSslCertificate> &extraCaCertificates, int timeoutSeconds)
{
    if (!QSslSocket::supportsSsl()) {
        fail(WsaConnectionAborted, QStringLiteral("TLS is not available on this system"));
        return false;
    }
    if (m_tls || m_fd < 0) {
        fail(WsaConnectionAborted, QStringLiteral("The connection cannot be encrypted"));
        return false;
    }
    // Text that came in clear after the server's go-ahead would otherwise be
    // read as if it had come through the protected connection.
    char waiting = 0;
    if (!m_buffer.isEmpty() || unsent() || ::recv(m_fd, &waiting, 1, MSG_PEEK | MSG_DONTWAIT) > 0) {
        fail(WsaConnectionAborted, QStringLiteral("The server sent data before the TLS handshake"));
        return false;
    }
    // The TLS socket takes the connection over: no notifier of ours may watch it any more.
    if (m_events) {
        m_events->readable.reset();
        m_events->writable.reset();
    }
    m_tls = std::make_unique<QSslSocket>();
    QSslSocket *socket = m_tls.get();
    // Received bytes stay in the socket until a reply line is read, and the
    // socket holds no more than this: a peer that floods us fills its own
    // buffers, not our memory.
    socket->setReadBufferSize(ReadBufferBytes);
    QObject::connect(socket, &QSslSocket::readyRead, socket, [this] { wake(); });
    QObject::connect(socket, &QSslSocket::encrypted, socket, [this] { wake(); });
    QObject::connect(socket, &QSslSocket::disconnected, socket, [this] {
        if (m_abandon == Abandon::None && !m_closeExpected)
            fail(WsaConnectionReset, QStringLiteral("The server closed the connection"));
        else if (m_abandon == Abandon::None)
            m_abandon = Abandon::Closed; // no reply is coming: do not wait for one
        wake();
    });
    QObject::connect(socket, &QSslSocket::errorOccurred, socket,
                     [this](QAbstractSocket::SocketError error) { onTlsError(error); });
    QObject::connect(socket, &QSslSocket::sslErrors, socket, [this](const QList<QSslError> &errors) {
        QStringList texts;
        for (const QSslError &e : errors)
            texts << e.errorString();
        fail(WsaConnectionAborted, QStringLiteral("The server's certificate was not accepted: ") + texts.join(QStringLiteral("; ")));
        wake();
    });
    if (!socket->setSocketDescriptor(m_fd, QAbstractSocket::ConnectedState, QIODevice::ReadWrite)) {
        fail(WsaConnectionAborted, socket->errorString());
        return false;
    }
    m_fd = -1; // the TLS socket's from now on, and closed by it
    QSslConfiguration config = socket->sslConfiguration();
    config.setCaCertificates(QSslConfiguration::systemCaCertificates() + extraCaCertificates);
    config.setPeerVerifyMode(QSslSocket::VerifyPeer);
    socket->setSslConfiguration(config);
    socket->setPeerVerifyName(host);
    socket->startClientEncryption();
    return waitUntil([this] { return m_tls->isEncrypted(); }, QDeadlineTimer(qint64(timeoutSeconds) * 1000),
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

void SmtpChannel::dropPlainSocket()
{
    // A notifier must not outlive the descriptor it watches.
    if (m_events) {
        m_events->readable.reset();
        m_events->writable.reset();
    }
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    m_pending.clear();
    m_pendingStart = 0;
}

void SmtpChannel::close()
{
    m_closeExpected = true;
    m_connected = false;
    if (m_tls)
        m_tls->abort();
    dropPlainSocket();
}

SmtpChannel::EventWait &SmtpChannel::events()
{
    if (!m_events) {
        m_events = std::make_unique<EventWait>();
        m_events->timer.setSingleShot(true);
        QObject::connect(&m_events->timer, &QTimer::timeout, &m_events->timer, [this] { wake(); });
    }
    return *m_events;
}

void SmtpChannel::waitForEvent(const QDeadlineTimer &deadline)
{
    EventWait &wait = events();
    QEventLoop loop;
    m_loop = &loop;
    if (!deadline.isForever())
        wait.timer.start(int(qMin<qint64>(deadline.remainingTime(), std::numeric_limits<int>::max())));
    loop.exec();
    wait.timer.stop();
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

void SmtpChannel::onTlsError(QAbstractSocket::SocketError error)
{
    // A refused certificate was reported already, with its reasons.
    const bool reported = error == QAbstractSocket::SslHandshakeFailedError && m_abandon != Abandon::None;
    const bool expected = error == QAbstractSocket::RemoteHostClosedError && m_closeExpected;
    if (!reported && !expected)
        fail(winsockNumber(error), m_tls->errorString());
    wake();
}
