#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QHostAddress>
#include <QTcpServer>
#include <memory>

class QTcpSocket;

// A loopback SMTP peer that plays the replies a real server will not give.
// A script is a list of steps: the first is played when a client connects,
// each later one after the next line the client sends (the message text
// after a "354" counts as one line). Each connection plays the next script;
// the last script is played again for any further connection.
class ScriptedSmtpPeer : public QObject
{
public:
    struct Step
    {
        enum Kind { Reply, Silence, Drop, Repeat } kind = Reply;
        QList<QByteArray> pieces; // Reply: sent one after the other, 30 ms apart
        int intervalMs = 0;       // Repeat: the one piece again and again, this far apart (0: as fast as it goes)
    };
    using Script = QList<Step>;

    static Step reply(const QByteArray &text) { return {Step::Reply, {text}}; }
    static Step pieces(const QList<QByteArray> &parts) { return {Step::Reply, parts}; }
    static Step silence() { return {Step::Silence, {}}; }
    static Step drop() { return {Step::Drop, {}}; }
    // A peer that never stops talking, until the client hangs up.
    static Step repeat(const QByteArray &piece, int intervalMs) { return {Step::Repeat, {piece}, intervalMs}; }
    // Greeting, EHLO, MAIL, RCPT, DATA, message, QUIT: a server that accepts.
    static Script accepting();

    explicit ScriptedSmtpPeer(QList<Script> scripts, const QHostAddress &address = QHostAddress::LocalHost);
    // A peer that speaks TLS from the first byte with the given certificate, on a fixed port.
    ScriptedSmtpPeer(QList<Script> scripts, const QHostAddress &address, quint16 port, const QString &certFile,
                     const QString &keyFile);
    bool isListening() const { return m_server->isListening(); }
    quint16 port() const { return m_server->serverPort(); }

    struct Connection
    {
        QStringList lines;   // the client's lines, without CR LF
        QByteArray message;  // the text after DATA, end-of-data line included
    };
    const QList<Connection> &connections() const { return m_connections; }

private:
    void accept();
    void play(QTcpSocket *socket, int connection, qsizetype step);
    void readClient(QTcpSocket *socket, int connection);

    QList<Script> m_scripts;
    std::unique_ptr<QTcpServer> m_server;
    QList<Connection> m_connections;
};
