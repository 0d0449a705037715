// The SMTP dialogue in the debug log: off unless switched on, and never
// showing what an AUTH exchange carries.
#include "tests/support/SmtpTestServer.h"
#include "hbQDSupport/mail/SmtpTranscript.h"
#include "hbQDSupport/mail/dvoESMTP.h"
#include "hbQDSupport/records/hbBase64.h"

#include <QLoggingCategory>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Collects the messages of the SMTP category while it lives.
class LogCapture
{
public:
    // The filter rules are set before the handler goes in, and the collected lines are cleared, so
    // only this capture's output is kept.
    explicit LogCapture(const char *rules)
    {
        QLoggingCategory::setFilterRules(QString::fromLatin1(rules));
        s_lines.clear();
        m_previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture()
    {
        // The earlier handler is put back and the rules are reset to empty, so later tests see no
        // leftover logging.
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules(QString());
    }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    static QStringList lines() { return s_lines; }

private:
    // Messages from any other category are dropped here and not passed on to the earlier handler.
    static void handle(QtMsgType, const QMessageLogContext &context, const QString &message)
    {
        if (context.category && QLatin1String(context.category) == QLatin1String("hbqd.support.smtp"))
            s_lines << message;
    }

    // The lines are static because a plain function-pointer handler cannot reach an instance. Only
    // one capture can be active at a time.
    static inline QStringList s_lines;
    QtMessageHandler m_previous = nullptr;
};

// One authenticated send to aiosmtpd on loopback; the session's lines as logged.
QStringList loggedLogin(const char *rules, const QString &user, const QString &password)
{
    SmtpTestServer::Options options;
    options.authUser = user;
    options.authPassword = password;
    // The server is set up with the same account the client logs in with below.
    SmtpTestServer server(options);
    QString error;
    if (!server.start(&error)) {
        ADD_FAILURE() << error.toStdString();
        // When the server cannot start, the failure is recorded and an empty list is returned.
        return {};
    }
    dvoESMTP client;
    client.setMailServer(QStringLiteral("127.0.0.1"));
    client.Port = server.port();
    client.Sender = QStringLiteral("a@x.com");
    client.MsgSubject = QStringLiteral("Hi");
    client.MsgBody = QStringLiteral("Body");
    client.CommandTimeout = 10;
    client.UseAuthentication = true;
    client.AccountName = user;
    client.AccountPassword = password;
    client.AddRecipient(QStringLiteral("b@y.com"));

    // The capture starts only after setup and ends when the function returns, after its lines have
    // been copied. Only the lines from Send are collected.
    LogCapture capture(rules);
    EXPECT_TRUE(client.Send()) << client.rc;
    return LogCapture::lines();
}

TEST(SmtpLog, ALoginIsLoggedWithItsNameAndPasswordMasked)
{
    const QString user = QStringLiteral("ann.login");
    const QString password = QStringLiteral("s3cret!pw");
    const QStringList lines = loggedLogin("hbqd.support.smtp.debug=true", user, password);
    const QString log = lines.join(u'\n');

    // The dialogue is there...
    EXPECT_TRUE(lines.contains(QStringLiteral("C: AUTH LOGIN"))) << log.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("C: MAIL FROM: <a@x.com>"))) << log.toStdString();
    // Exactly one server line starts with 235, the reply to the accepted login.
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^S: 235 "))).size(), 1) << log.toStdString();
    // Two masked client lines are expected: the name and the password sent during AUTH LOGIN.
    EXPECT_EQ(lines.count(QStringLiteral("C: ") + SmtpTranscript::Mask), 2) << log.toStdString();
    // ...but not the account, in any form.
    for (const QString &secret : {user, password, hbBase64::EncodeStr64(user), hbBase64::EncodeStr64(password)})
        EXPECT_FALSE(log.contains(secret)) << secret.toStdString() << "\n" << log.toStdString();
}

TEST(SmtpLog, NothingIsLoggedUnlessSwitchedOn)
{
    // With empty rules the category's debug output is off, so the whole session yields no lines.
    EXPECT_EQ(loggedLogin("", QStringLiteral("ann"), QStringLiteral("pw")), QStringList());
}

TEST(SmtpLog, WhatAnAuthExchangeCarriesIsMasked)
{
    struct Case {
        const char *name;
        // sent[i] is passed through shown, then replies[i] is split on newlines and each line is
        // given to reply before the next command.
        QStringList sent; // command lines, each followed by the reply beside it
        QStringList replies;
        QStringList shown;
    };
    // A 535 after the name ends the exchange, so the QUIT that follows is shown as sent. A "454-"
    // continuation line does not end it; the closing "454 " line does, which leaves RSET readable.
    const Case cases[] = {
        {"login",
         {"AUTH LOGIN", "dXNlcg==", "cGFzcw==", "MAIL FROM: <a@x.com>"},
         {"334 VXNlcm5hbWU6", "334 UGFzc3dvcmQ6", "235 2.7.0 Authentication successful", "250 OK"},
         {"AUTH LOGIN", "****", "****", "MAIL FROM: <a@x.com>"}},
        {"plain with its payload on the command",
         {"AUTH PLAIN AGFubgBwdw==", "MAIL FROM: <a@x.com>"},
         {"235 2.7.0 Authentication successful", "250 OK"},
         {"AUTH PLAIN ****", "MAIL FROM: <a@x.com>"}},
        {"plain with its payload after an empty challenge, lower case, extra blanks",
         {"auth  plain", "AGFubgBwdw==", "NOOP"},
         {"334 ", "235 ok", "250 OK"},
         {"auth plain", "****", "NOOP"}},
        {"a refused name ends the exchange",
         {"AUTH LOGIN", "dXNlcg==", "QUIT"},
         {"334 VXNlcm5hbWU6", "535 no", "221 bye"},
         {"AUTH LOGIN", "****", "QUIT"}},
        {"a multi-line reply ends it at its last line",
         {"AUTH LOGIN", "dXNlcg==", "RSET"},
         {"334 VXNlcm5hbWU6", "454-try\n454 later", "250 OK"},
         {"AUTH LOGIN", "****", "RSET"}},
    };
    for (const Case &c : cases) {
        // A fresh transcript for each case keeps an unfinished exchange from one case from masking
        // lines in the next.
        SmtpTranscript transcript;
        transcript.begin(QStringLiteral("mail.test"), 25);
        QStringList shown;
        for (int i = 0; i < c.sent.size(); ++i) {
            shown << transcript.shown(c.sent.at(i));
            for (const QString &line : c.replies.at(i).split(u'\n'))
                transcript.reply(line);
        }
        // The expected list also shows how the command is normalised, for example "auth  plain"
        // shown as "auth plain".
        EXPECT_EQ(shown, c.shown) << c.name;
    }
}

} // namespace
