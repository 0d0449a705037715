// Peers that flood, trickle or invite the password in clear: the client's
// bounds on a reply and on where the password may travel.
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedSmtpPeer.h"
#include "tests/support/ThrowawayCertificate.h"
#include "hbQDSupport/core/Settings.h"
#include "hbQDSupport/mail/dvoESMTP.h"

#include <QElapsedTimer>
#include <QFile>
#include <QNetworkInterface>
#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using Peer = ScriptedSmtpPeer;

// Shared client setup: one recipient, a fixed envelope and text, and a CommandTimeout of 2, short
// enough that the trickling peer's session ends inside the 3000 ms the flood test allows.
void configure(dvoESMTP &client, const QString &host, quint16 port)
{
    client.setMailServer(host);
    client.Port = port;
    client.Domain = QStringLiteral("client.test");
    client.Sender = QStringLiteral("a@x.com");
    client.MsgSubject = QStringLiteral("Hi");
    client.MsgBody = QStringLiteral("Body");
    client.CommandTimeout = 2;
    client.AddRecipient(QStringLiteral("b@y.com"));
}

// The process's resident memory, from the kernel's own count.
qint64 residentKilobytes()
{
    // Reads the Linux /proc status file of this process; -1 where it cannot be read.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (QByteArray line; !(line = status.readLine()).isEmpty();)
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Greeting, then an EHLO reply that offers AUTH LOGIN but no STARTTLS.
Peer::Script offeringLoginInClear()
{
    // One reply per step, in session order: greeting, EHLO reply, the two 334 prompts of AUTH
    // LOGIN and its 235, then the replies to MAIL FROM, RCPT TO, DATA, the end of data and QUIT.
    return {Peer::reply("220 peer\r\n"), Peer::reply("250-peer\r\n250 AUTH LOGIN\r\n"), Peer::reply("334 VXNlcm5hbWU6\r\n"),
            Peer::reply("334 UGFzc3dvcmQ6\r\n"), Peer::reply("235 ok\r\n"), Peer::reply("250 sender\r\n"),
            Peer::reply("250 rcpt\r\n"), Peer::reply("354 go\r\n"), Peer::reply("250 queued\r\n"), Peer::reply("221 bye\r\n")};
}

TEST(HostilePeer, FloodsAndTricklesEndTheSessionWithinItsTimeOutAndMemoryStaysBounded)
{
    struct Case
    {
        const char *name;
        Peer::Step greeting;
        qint16 rc;
    };
    // The first two cases flood at full speed, with no delay between repeats, and must end as
    // protocol errors; 4 + 994 + 2 makes each 220- line exactly 1,000 bytes. The third never
    // finishes its reply, so only the reply time-out stops it.
    const QList<Case> cases = {
        {"64 KB blocks without a line end", Peer::repeat(QByteArray(64 * 1024, 'x'), 0), dvoESMTP::RcProtocolError},
        {"1,000-byte 220- lines at full speed", Peer::repeat("220-" + QByteArray(994, 'x') + "\r\n", 0),
         dvoESMTP::RcProtocolError},
        {"a continuation line every 0.3 s", Peer::repeat("220-still here\r\n", 300), dvoESMTP::RcReplyTimedOut},
    };
    for (const Case &c : cases) {
        // A single-step script: the hostile greeting is all this peer ever sends.
        Peer peer({{c.greeting}});
        dvoESMTP client;
        configure(client, QStringLiteral("127.0.0.1"), peer.port());
        const qint64 before = residentKilobytes();
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(client.Send()) << c.name;
        EXPECT_LT(clock.elapsed(), 3000) << c.name;
        EXPECT_EQ(client.rc, c.rc) << c.name;
        // Growth in resident memory while the session ran must stay under 50 MB, so the client may
        // not keep the whole flood.
        EXPECT_LT(residentKilobytes() - before, 50 * 1024) << c.name;
        ASSERT_EQ(peer.connections().size(), 1) << c.name;
        // Not even QUIT goes to a peer whose greeting was refused.
        EXPECT_TRUE(peer.connections().at(0).lines.isEmpty()) << c.name << ": nothing said to such a peer";
    }
}

TEST(HostilePeer, ALongLineOrAReplyOfTooManyLinesIsAProtocolError)
{
    struct Case
    {
        const char *name;
        QByteArray ehloReply;
        qint16 rc;
    };
    QByteArray manyLines;
    // MaxReplyLines continuation lines; the final "250 end" makes the reply one line longer than
    // the bound.
    for (int i = 0; i < dvoESMTP::MaxReplyLines; ++i)
        manyLines += "250-X" + QByteArray::number(i) + "\r\n";
    const QList<Case> cases = {
        {"a line just within the bound", "250 " + QByteArray(dvoESMTP::MaxReplyLineLength - 4, 'x') + "\r\n", 221},
        {"a line one character too long", "250 " + QByteArray(dvoESMTP::MaxReplyLineLength - 3, 'x') + "\r\n",
         dvoESMTP::RcProtocolError},
        {"more lines than the bound", manyLines + "250 end\r\n", dvoESMTP::RcProtocolError},
    };
    for (const Case &c : cases) {
        Peer::Script script = Peer::accepting();
        // The second step, the reply to EHLO, is swapped for the case's reply; the rest of the
        // accepting script stays.
        script[1] = Peer::reply(c.ehloReply);
        Peer peer({script});
        dvoESMTP client;
        configure(client, QStringLiteral("127.0.0.1"), peer.port());
        // Send succeeds exactly in the case expected to finish with 221.
        EXPECT_EQ(client.Send(), c.rc == 221) << c.name;
        EXPECT_EQ(client.rc, c.rc) << c.name;
    }
}

TEST(HostilePeer, APeerThatHangsUpInsteadOfAnsweringQuitHoldsNothing)
{
    Peer::Script script = Peer::accepting();
    // The step the test's name ties to QUIT becomes a hang-up; Send still succeeds, and the 1000
    // ms bound shows the client does not wait out its time-out for the missing reply.
    script[6] = Peer::drop();
    Peer peer({script});
    dvoESMTP client;
    configure(client, QStringLiteral("127.0.0.1"), peer.port());
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(client.Send());
    EXPECT_LT(clock.elapsed(), 1000) << "no wait for a reply that cannot come";
}

// The machine's own address on a real interface: the client sees a peer that is not loopback.
QHostAddress ownNonLoopbackAddress()
{
    // The first IPv4 address that is neither loopback nor link-local; a null address when there is
    // none, which the test turns into a skip.
    for (const QHostAddress &address : QNetworkInterface::allAddresses())
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback() && !address.isLinkLocal())
            return address;
    return {};
}

class ClearTextLogin : public testing::Test
{
protected:
    // Clears the server list after each test, failed or not, so a name added by one test cannot
    // let another send the password.
    void TearDown() override
    {
        Settings::ClearTextLoginServers.setValue(QString());
    }
};

TEST_F(ClearTextLogin, NoPasswordInClearToAPeerOffTheMachineUnlessTheSettingNamesIt)
{
    const QHostAddress address = ownNonLoopbackAddress();
    if (address.isNull())
        GTEST_SKIP() << "this machine has no non-loopback IPv4 address to reach a peer through";
    Peer peer({offeringLoginInClear()}, address);
    ASSERT_TRUE(peer.isListening());
    dvoESMTP client;
    configure(client, address.toString(), peer.port());
    client.UseAuthentication = true;
    client.AccountName = QStringLiteral("ann");
    client.AccountPassword = QStringLiteral("pw");

    // The peer is off loopback and offers AUTH LOGIN without STARTTLS: Send fails with RcTlsFailed
    // after only EHLO and QUIT, so the account's name and password never travel.
    EXPECT_FALSE(client.Send());
    EXPECT_EQ(client.rc, dvoESMTP::RcTlsFailed);
    ASSERT_EQ(peer.connections().size(), 1);
    EXPECT_EQ(peer.connections().at(0).lines, (QStringList{QStringLiteral("EHLO client.test"), QStringLiteral("QUIT")}));

    // Names the peer's address after another host in a semicolon list with a space, so the entry
    // is found past the separator and blank; the same client then logs in in clear.
    ASSERT_TRUE(Settings::ClearTextLoginServers.setValue(QStringLiteral("old.mail.lan; ") + address.toString()));
    EXPECT_TRUE(client.Send()) << client.rc;
    ASSERT_EQ(peer.connections().size(), 2);
    EXPECT_EQ(peer.connections().at(1).lines.mid(0, 2),
              (QStringList{QStringLiteral("EHLO client.test"), QStringLiteral("AUTH LOGIN")}));
}

TEST_F(ClearTextLogin, Port465SpeaksTlsFromTheFirstByteWithTheCertificateChecked)
{
    // Listening on a port below 1024 needs root on Linux.
    if (geteuid() != 0)
        GTEST_SKIP() << "port 465 needs root to listen on";
    // A loopback address of its own, so no other test's listener is in the way.
    const QHostAddress address(QStringLiteral("127.46.5.%1").arg(QRandomGenerator::global()->bounded(2, 250)));
    ThrowawayCertificate certificate(QStringLiteral("IP:") + address.toString());
    ASSERT_TRUE(certificate.isValid());
    // The peer speaks TLS from the first byte on ImplicitTlsPort, with a certificate for the
    // chosen IP address.
    Peer peer({offeringLoginInClear()}, address, dvoESMTP::ImplicitTlsPort, certificate.certFile(), certificate.keyFile());
    ASSERT_TRUE(peer.isListening());
    dvoESMTP client;
    configure(client, address.toString(), dvoESMTP::ImplicitTlsPort);
    client.UseAuthentication = true;
    client.AccountName = QStringLiteral("ann");
    client.AccountPassword = QStringLiteral("pw");

    // The certificate's issuer is not yet known to the client, so Send fails as RcTlsFailed.
    EXPECT_FALSE(client.Send()) << "a certificate nobody trusts";
    EXPECT_EQ(client.rc, dvoESMTP::RcTlsFailed);

    // Trusting the throwaway authority lets the handshake pass; inside TLS, AUTH LOGIN follows
    // EHLO even with ClearTextLoginServers empty.
    client.ExtraCaCertificates = {certificate.authority()};
    EXPECT_TRUE(client.Send()) << client.rc << " " << client.WinsockErrorDescription().toStdString();
    ASSERT_FALSE(peer.connections().isEmpty());
    EXPECT_EQ(peer.connections().last().lines.mid(0, 2),
              (QStringList{QStringLiteral("EHLO client.test"), QStringLiteral("AUTH LOGIN")}));
}

} // namespace
