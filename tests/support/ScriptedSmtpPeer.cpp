#include "tests/support/ScriptedSmtpPeer.h"

#include <QFile>
#include <QPointer>
#include <QSslKey>
#include <QSslServer>
#include <QTcpSocket>
#include <QTimer>

ScriptedSmtpPeer::Script ScriptedSmtpPeer::accepting()
{
    return {reply("220 peer ready\r\n"), reply("250 peer\r\n"), reply("250 sender ok\r\n"),
            reply("250 recipient ok\r\n"), reply("354 go ahead\r\n"), reply("250 queued\r\n"),
            reply("221 bye\r\n")};
}

ScriptedSmtpPeer::ScriptedSmtpPeer(QList<Script> scripts, const QHostAddress &address)
    : m_scripts(std::move(scripts)), m_server(std::make_unique<QTcpServer>())
{
    connect(m_server.get(), &QTcpServer::newConnection, this, &ScriptedSmtpPeer::accept);
    m_server->listen(address, 0);
}

ScriptedSmtpPeer::ScriptedSmtpPeer(QList<Script> scripts, const QHostAddress &address, quint16 port,
                                   const QString &certFile, const QString &keyFile)
    : m_scripts(std::move(scripts))
{
    auto server = std::make_unique<QSslServer>();
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    QFile cert(certFile), key(keyFile);
    if (cert.open(QIODevice::ReadOnly) && key.open(QIODevice::ReadOnly)) {
        config.setLocalCertificate(QSslCertificate(&cert, QSsl::Pem));
        config.setPrivateKey(QSslKey(&key, QSsl::Ec, QSsl::Pem)); // ThrowawayCertificate makes EC keys
    }
    config.setPeerVerifyMode(QSslSocket::VerifyNone);
    server->setSslConfiguration(config);
    // Connections are handed on once their handshake is done.
    connect(server.get(), &QTcpServer::pendingConnectionAvailable, this, &ScriptedSmtpPeer::accept);
    m_server = std::move(server);
    m_server->listen(address, port);
}

void ScriptedSmtpPeer::accept()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        const int connection = int(m_connections.size());
        m_connections.append(Connection());
        socket->setParent(this);
        socket->setProperty("step", 0);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, connection] { readClient(socket, connection); });
        play(socket, connection, 0);
    }
}

void ScriptedSmtpPeer::readClient(QTcpSocket *socket, int connection)
{
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    Connection &record = m_connections[connection];
    for (;;) {
        const bool inData = socket->property("inData").toBool();
        const qsizetype end = inData ? buffer.indexOf("\r\n.\r\n") : buffer.indexOf("\r\n");
        if (end < 0)
            break;
        const qsizetype length = end + (inData ? 5 : 2);
        if (inData)
            record.message = buffer.left(length);
        else
            record.lines << QString::fromUtf8(buffer.left(end));
        buffer.remove(0, length);
        const qsizetype step = socket->property("step").toLongLong() + 1;
        socket->setProperty("step", step);
        socket->setProperty("inData", false);
        play(socket, connection, step);
    }
    socket->setProperty("buffer", buffer);
}

void ScriptedSmtpPeer::play(QTcpSocket *socket, int connection, qsizetype step)
{
    const Script &script = m_scripts.at(qMin<qsizetype>(connection, m_scripts.size() - 1));
    if (step >= script.size())
        return;
    const Step &current = script.at(step);
    if (current.kind == Step::Drop) {
        socket->abort();
        return;
    }
    if (current.kind == Step::Silence)
        return;
    if (current.kind == Step::Repeat) {
        auto *timer = new QTimer(socket);
        const QByteArray piece = current.pieces.value(0);
        connect(timer, &QTimer::timeout, socket, [socket, piece] {
            // Keep the socket's own queue short: the flood is in the kernel's buffers, not ours.
            if (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < (1 << 20))
                socket->write(piece);
        });
        timer->start(current.intervalMs);
        return;
    }
    const Connection &record = m_connections.at(connection);
    const bool dataFollows = !record.lines.isEmpty() && record.lines.last().compare(QLatin1String("DATA"), Qt::CaseInsensitive) == 0
                             && !current.pieces.isEmpty() && current.pieces.last().contains("354 ");
    socket->setProperty("inData", dataFollows);
    QPointer<QTcpSocket> guarded(socket);
    for (qsizetype i = 0; i < current.pieces.size(); ++i) {
        const QByteArray piece = current.pieces.at(i);
        QTimer::singleShot(int(30 * i), this, [guarded, piece] {
            if (guarded && guarded->state() == QAbstractSocket::ConnectedState) {
                guarded->write(piece);
                guarded->flush();
            }
        });
    }
}
