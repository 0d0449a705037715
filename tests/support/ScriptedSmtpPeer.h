#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QTcpServer>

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
        enum Kind { Reply, Silence, Drop } kind = Reply;
        QList<QByteArray> pieces; // Reply: sent one after the other, 30 ms apart
    };
    using Script = QList<Step>;

    static Step reply(const QByteArray &text) { return {Step::Reply, {text}}; }
    static Step pieces(const QList<QByteArray> &parts) { return {Step::Reply, parts}; }
    static Step silence() { return {Step::Silence, {}}; }
    static Step drop() { return {Step::Drop, {}}; }
    // Greeting, EHLO, MAIL, RCPT, DATA, message, QUIT: a server that accepts.
    static Script accepting();

    explicit ScriptedSmtpPeer(QList<Script> scripts);
    quint16 port() const { return m_server.serverPort(); }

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

    QTcpServer m_server;
    QList<Script> m_scripts;
    QList<Connection> m_connections;
};
