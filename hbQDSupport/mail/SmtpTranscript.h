#pragma once

#include <QString>

// The SMTP dialogue written to the debug log (category "hbqd.support.smtp"),
// a line per command and per reply line, the message itself only as its
// size. What an AUTH exchange carries is masked: the initial response of an
// AUTH command, and every line the client sends while the server answers
// 334, until a reply with another code ends the exchange. The masking runs
// whether or not the log is switched on, so it follows the dialogue.
class SmtpTranscript
{
public:
    // A new session: no AUTH exchange under way.
    void begin(const QString &host, int port);
    void command(const QString &line);
    void messageData(qsizetype bytes);
    void reply(const QString &line);

    // The command line as the log shows it; an AUTH command starts an exchange.
    QString shown(const QString &command);

    static inline const QString Mask = QStringLiteral("****");

private:
    bool m_inAuth = false;
};
