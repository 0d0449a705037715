// The SMTP reply reader: a peer on loopback sends the input as everything it
// says (all at once, then hangs up) and the client runs its session on it.
// The first byte chooses whether the client logs in.
#include "fuzz/FuzzSupport.h"
#include "hbQDSupport/mail/dvoESMTP.h"

#include <QTcpServer>
#include <QTcpSocket>

namespace {

QTcpServer &peer()
{
    static QTcpServer server;
    if (!server.isListening())
        server.listen(QHostAddress::LocalHost, 0);
    return server;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::application();
    peer();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray replies = fuzz::bytes(data + 1, size - 1);
    QTcpServer &server = peer();
    const QMetaObject::Connection speak = QObject::connect(&server, &QTcpServer::newConnection, &server, [&server, replies] {
        while (QTcpSocket *socket = server.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] { socket->readAll(); });
            socket->write(replies);
            socket->disconnectFromHost();
        }
    });
    dvoESMTP client;
    client.setMailServer(QStringLiteral("127.0.0.1"));
    client.Port = server.serverPort();
    client.ConnectTimeout = 2;
    client.CommandTimeout = 2;
    client.CommandDataTimeout = 2;
    client.Sender = QStringLiteral("a@x.com");
    client.MsgSubject = QStringLiteral("Hi");
    client.MsgBody = QStringLiteral("Body");
    client.UseAuthentication = data[0] & 1;
    client.AccountName = QStringLiteral("ann");
    client.AccountPassword = QStringLiteral("pw");
    client.AddRecipient(QStringLiteral("b@y.com"));
    client.Send();
    QObject::disconnect(speak);
    QCoreApplication::processEvents();
    return 0;
}
