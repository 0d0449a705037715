// Whole sessions against a real SMTP server: Debian's aiosmtpd on loopback.
#include "tests/support/MailText.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/SmtpTestServer.h"
#include "tests/support/ThrowawayCertificate.h"
#include "hbQDSupport/mail/dvoESMTP.h"
#include "hbQDSupport/records/hbBase64.h"

#include <gtest/gtest.h>

namespace {

class SmtpServer : public ::testing::Test
{
protected:
    // Starts a fresh server with the given options and points the client at it. A failed start
    // fails the test with the server's error text.
    void startServer(SmtpTestServer::Options options = SmtpTestServer::Options())
    {
        server = std::make_unique<SmtpTestServer>(std::move(options));
        QString error;
        ASSERT_TRUE(server->start(&error)) << error.toStdString();
        // setMailServer with an address also sets Domain to that address's literal (see the
        // address-literal test). Domain must therefore be set after it, for EHLO to name
        // client.test.
        client.setMailServer(QStringLiteral("127.0.0.1"));
        client.Port = server->port();
        client.Domain = QStringLiteral("client.test");
        client.Sender = QStringLiteral("a@x.com");
        client.SenderFriendly = QStringLiteral("Ann");
        client.MsgSubject = QStringLiteral("Hi");
        client.MsgBody = QStringLiteral("Body");
        client.CommandTimeout = 10;
    }

    void authenticateAs(const QString &user, const QString &password)
    {
        client.UseAuthentication = true;
        client.AccountName = user;
        client.AccountPassword = password;
    }

    // An account the server accepts. Tests log in with it or with a wrong password.
    static SmtpTestServer::Options withAccount()
    {
        SmtpTestServer::Options options;
        options.authUser = QStringLiteral("ann");
        options.authPassword = QStringLiteral("s3cret!");
        return options;
    }

    // The text the server stores: what follows DATA, without the end-of-data line.
    static QByteArray stored(const QString &built) { return built.chopped(3).toUtf8(); }

    // Created by startServer, so a test that never calls it has no server.
    std::unique_ptr<SmtpTestServer> server;
    dvoESMTP client;
};

TEST_F(SmtpServer, AuthenticatedSessionDeliversTheMessage)
{
    startServer(withAccount());
    authenticateAs(QStringLiteral("ann"), QStringLiteral("s3cret!"));
    client.AddRecipient(QStringLiteral("b@y.com"));
    EXPECT_TRUE(client.Send());
    EXPECT_EQ(client.rc, 221);
    ASSERT_TRUE(server->waitForSessions(1));

    const SmtpTestServer::Session &session = server->sessions().at(0);
    EXPECT_EQ(session.commands(),
              (QStringList{QStringLiteral("EHLO client.test"), QStringLiteral("AUTH LOGIN"), hbBase64::EncodeStr64(QStringLiteral("ann")),
                           hbBase64::EncodeStr64(QStringLiteral("s3cret!")), QStringLiteral("MAIL FROM: <a@x.com>"),
                           QStringLiteral("RCPT TO: <b@y.com>"), QStringLiteral("DATA"), QStringLiteral("QUIT")}));
    ASSERT_EQ(session.messages.size(), 1);
    EXPECT_EQ(session.messages.at(0).mailFrom, QStringLiteral("a@x.com"));
    EXPECT_EQ(session.messages.at(0).rcptTos, QStringList{QStringLiteral("b@y.com")});
    // Builds the message text again from the same fields, to compare RawMessage with what the
    // server stored. stored drops the ".\r\n" at the very end, and both sides go through
    // withoutDateAndId.
    client.CreateRawMessages();
    EXPECT_EQ(withoutDateAndId(QString::fromUtf8(session.messages.at(0).content)),
              withoutDateAndId(QString::fromUtf8(stored(client.RawMessage()))));
}

TEST_F(SmtpServer, RefusedPasswordSendsNothing)
{
    startServer(withAccount());
    authenticateAs(QStringLiteral("ann"), QStringLiteral("wrong"));
    client.AddRecipient(QStringLiteral("b@y.com"));
    EXPECT_FALSE(client.Send());
    // 535 is the server's own refusal of the password, left in rc.
    EXPECT_EQ(client.rc, 535);
    ASSERT_TRUE(server->waitForSessions(1));
    EXPECT_TRUE(server->sessions().at(0).messages.isEmpty());
    // The session ended before DATA, so no message text reached the server.
    EXPECT_FALSE(server->sessions().at(0).commands().contains(QStringLiteral("DATA")));
}

TEST_F(SmtpServer, AnAccountThatLogsInSendsNothingToAServerWithoutAuth)
{
    SmtpTestServer::Options relay;
    relay.noAuth = true; // offers no AUTH and would take the message as it comes
    startServer(relay);
    authenticateAs(QStringLiteral("ann"), QStringLiteral("s3cret!"));
    client.AddRecipient(QStringLiteral("b@y.com"));
    EXPECT_FALSE(client.Send());
    EXPECT_EQ(client.rc, dvoESMTP::RcAuthUnavailable);
    // FailureReason gives this text for RcAuthUnavailable.
    EXPECT_EQ(client.FailureReason(),
              QStringLiteral("The server offers no login, and the account's messages are not sent without one"));
    ASSERT_TRUE(server->waitForSessions(1));
    // The client says EHLO, finds no AUTH in the reply and quits at once, before MAIL FROM.
    EXPECT_EQ(server->sessions().at(0).commands(),
              (QStringList{QStringLiteral("EHLO client.test"), QStringLiteral("QUIT")}));
    EXPECT_EQ(server->messageCount(), 0);

    client.UseAuthentication = false;
    // Same server with login turned off: the message goes out.
    EXPECT_TRUE(client.Send()) << "an account that does not log in still sends";
}

TEST_F(SmtpServer, AServerNamedByItsAddressIsGreetedWithTheAddressLiteral)
{
    startServer();
    // startServer put client.test back into Domain after its own setMailServer. Calling
    // setMailServer again here is what sets the address literal.
    client.setMailServer(QStringLiteral("127.0.0.1"));
    client.AddRecipient(QStringLiteral("b@y.com"));
    EXPECT_TRUE(client.Send());
    ASSERT_TRUE(server->waitForSessions(1));
    EXPECT_EQ(server->sessions().at(0).commands().value(0), QStringLiteral("EHLO [127.0.0.1]"));
    EXPECT_EQ(server->messageCount(), 1);

    const struct {
        const char *server;
        const char *domain;
    } cases[] = {
        {"10.1.2.3", "[10.1.2.3]"},
        {"::1", "[IPv6:::1]"},
        {"smtp.mail.example.com", "mail.example.com"},
        {"fe80::1%lo", "[IPv6:fe80::1]"}, // the zone is the host's own business
        {"localhost", "[IPv6:fe80::1]"},  // no "." and no address: the domain stays
    };
    // Each case goes by what the previous one left. "localhost" has no dot and is no address, so
    // Domain keeps the value the zoned IPv6 case set. A host name with a dot loses its first
    // label: "smtp.mail.example.com" gives "mail.example.com".
    for (const auto &c : cases) {
        client.setMailServer(QString::fromLatin1(c.server));
        EXPECT_EQ(client.Domain, QString::fromLatin1(c.domain)) << c.server;
    }
}

TEST_F(SmtpServer, OneSessionPerRecipientEachNamingOnlyItsOwn)
{
    startServer();
    const QStringList recipients = {QStringLiteral("b@y.com"), QStringLiteral("c@y.com"), QStringLiteral("d@y.com")};
    for (const QString &r : recipients)
        client.AddRecipient(r);
    // Three recipients make three sessions, one per recipient, in the order they were added.
    EXPECT_TRUE(client.Send());
    ASSERT_TRUE(server->waitForSessions(3));
    for (qsizetype i = 0; i < 3; ++i) {
        const SmtpTestServer::Session &session = server->sessions().at(i);
        ASSERT_EQ(session.messages.size(), 1);
        EXPECT_EQ(session.messages.at(0).rcptTos, QStringList{recipients.at(i)});
        const QByteArray content = session.messages.at(0).content;
        EXPECT_TRUE(content.contains("\r\nTo: " + recipients.at(i).toUtf8() + "\r\n")) << i;
        // Each copy has exactly one "To: " line, its own recipient's, so no recipient sees the
        // others.
        EXPECT_EQ(content.count("To: "), 1) << i;
    }

    client.ClearRecipients();
    EXPECT_FALSE(client.Send()) << "no recipient: nothing accepted";
    EXPECT_FALSE(server->waitForSessions(4, 300)) << "no recipient opens no connection";
}

TEST_F(SmtpServer, LinesStartingWithAFullStopArriveUnchanged)
{
    startServer();
    // The body has a line of just ".", lines starting with ".." and ".", and a bare "\n" before
    // the last line.
    client.MsgBody = QStringLiteral("first\r\n.\r\n..two\r\n.hidden\nlast line");
    client.AddRecipient(QStringLiteral("b@y.com"));
    EXPECT_TRUE(client.Send());
    ASSERT_TRUE(server->waitForSessions(1));
    const SmtpTestServer::Session &session = server->sessions().at(0);
    ASSERT_EQ(session.messages.size(), 1);
    // The stored text equals the body, except that the bare "\n" became "\r\n" and a final "\r\n"
    // was added. The server undid the stuffing.
    EXPECT_TRUE(session.messages.at(0).content.endsWith("\r\n\r\nfirst\r\n.\r\n..two\r\n.hidden\r\nlast line\r\n"));
    // On the wire each leading dot was doubled: ".hidden" went as "..hidden", "..two" as "...two",
    // and the lone "." as "..". The server would otherwise read that lone "." as the end of data.
    EXPECT_TRUE(session.transcript.contains("\r\nfirst\r\n..\r\n...two\r\n..hidden\r\n")) << "dot-stuffed on the wire";
}

TEST_F(SmtpServer, AnAddressHoldingALineBreakGetsNoSession)
{
    startServer();
    client.AddRecipient(QStringLiteral("b@y.com\r\nRCPT TO: <evil@z.com>"));
    EXPECT_FALSE(client.Send());
    // The line break in the address stops the message before any connection, and rc is
    // RcMessageRefused.
    EXPECT_EQ(client.rc, dvoESMTP::RcMessageRefused);

    client.AddRecipient(QStringLiteral("c@y.com"));
    // With a bad and a good recipient, Send reports failure, while rc comes from the good one's
    // session: 221 after its QUIT. The bad one still opens nothing, so only one session exists.
    EXPECT_FALSE(client.Send()) << "one of the two was refused";
    EXPECT_EQ(client.rc, 221) << "the other one was sent";
    ASSERT_TRUE(server->waitForSessions(1));
    EXPECT_FALSE(server->waitForSessions(2, 300));
    EXPECT_FALSE(server->sessions().at(0).transcript.contains("evil"));
    EXPECT_EQ(server->sessions().at(0).messages.at(0).rcptTos, QStringList{QStringLiteral("c@y.com")});

    client.ClearRecipients();
    client.AddRecipient(QStringLiteral("c@y.com"));
    // A line break in the subject, here around a lone "." line, is refused the same way, again
    // before any connection.
    client.MsgSubject = QStringLiteral("Hi\r\n.\r\nMAIL FROM: <evil@z.com>");
    EXPECT_FALSE(client.Send());
    EXPECT_EQ(client.rc, dvoESMTP::RcMessageRefused);
    EXPECT_FALSE(server->waitForSessions(2, 300));
}

// Every test here runs against a server that offers STARTTLS with a throwaway certificate and has
// an account. The client is set to log in.
class SmtpServerTls : public SmtpServer
{
protected:
    void SetUp() override
    {
        // The certificate member is built with the fixture, before SetUp runs, and is checked
        // before the server is given its files.
        ASSERT_TRUE(certificate.isValid());
        SmtpTestServer::Options options = withAccount();
        options.certFile = certificate.certFile();
        options.keyFile = certificate.keyFile();
        startServer(options);
        authenticateAs(QStringLiteral("ann"), QStringLiteral("s3cret!"));
        client.AddRecipient(QStringLiteral("b@y.com"));
    }

    ThrowawayCertificate certificate;
};

TEST_F(SmtpServerTls, OfferedStartTlsProtectsThePassword)
{
    // Trusting the throwaway authority lets the handshake succeed; the error description is
    // printed if it does not.
    client.ExtraCaCertificates = {certificate.authority()};
    EXPECT_TRUE(client.Send()) << client.WinsockErrorDescription().toStdString();
    ASSERT_TRUE(server->waitForSessions(1));
    const SmtpTestServer::Session &session = server->sessions().at(0);
    // After STARTTLS the client says EHLO again and only then logs in, so AUTH LOGIN and the
    // password travel only inside TLS.
    EXPECT_EQ(session.commands().mid(0, 4), (QStringList{QStringLiteral("EHLO client.test"), QStringLiteral("STARTTLS"),
                                                          QStringLiteral("EHLO client.test"), QStringLiteral("AUTH LOGIN")}));
    ASSERT_EQ(session.messages.size(), 1);
}

TEST_F(SmtpServerTls, AnUntrustedCertificateEndsTheSessionBeforeAuth)
{
    // Without the authority in ExtraCaCertificates, the certificate is not trusted. The client
    // stops after STARTTLS with RcTlsFailed and keeps an error description.
    EXPECT_FALSE(client.Send());
    EXPECT_EQ(client.rc, dvoESMTP::RcTlsFailed);
    EXPECT_FALSE(client.WinsockErrorDescription().isEmpty());
    ASSERT_TRUE(server->waitForSessions(1));
    const SmtpTestServer::Session &session = server->sessions().at(0);
    EXPECT_EQ(session.commands(), (QStringList{QStringLiteral("EHLO client.test"), QStringLiteral("STARTTLS")}));
    // The Base64 password never appears in the server's record of the session.
    EXPECT_FALSE(session.transcript.contains(hbBase64::EncodeStr64(QStringLiteral("s3cret!")).toUtf8()));
    EXPECT_TRUE(session.messages.isEmpty());
}

TEST_F(SmtpServer, ACertificateForAnotherNameIsRefused)
{
    ThrowawayCertificate elsewhere(QStringLiteral("DNS:mail.elsewhere.test"));
    ASSERT_TRUE(elsewhere.isValid());
    SmtpTestServer::Options options = withAccount();
    options.certFile = elsewhere.certFile();
    options.keyFile = elsewhere.keyFile();
    startServer(options);
    authenticateAs(QStringLiteral("ann"), QStringLiteral("s3cret!"));
    // The authority is trusted, but the certificate names mail.elsewhere.test and not the server
    // the client connected to, so the handshake still fails.
    client.ExtraCaCertificates = {elsewhere.authority()};
    client.AddRecipient(QStringLiteral("b@y.com"));
    EXPECT_FALSE(client.Send());
    EXPECT_EQ(client.rc, dvoESMTP::RcTlsFailed);
    ASSERT_TRUE(server->waitForSessions(1));
    EXPECT_EQ(server->sessions().at(0).commands(), (QStringList{QStringLiteral("EHLO client.test"), QStringLiteral("STARTTLS")}));
}

} // namespace
