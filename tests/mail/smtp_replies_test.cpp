// The dialogue against a scripted peer: the replies, refusals, time-outs and
// broken connections a real server will not give on request.
#include "tests/support/ScriptedSmtpPeer.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestWait.h"
#include "hbQDSupport/mail/dvoESMTP.h"
#include "hbQDSupport/records/hbBase64.h"

#include <QTcpServer>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using Peer = ScriptedSmtpPeer;

// Points the client at the scripted peer on loopback with one recipient. Every case and every
// follow-up session start from these fields. The silence cases wait out CommandTimeout before they
// report RcReplyTimedOut.
void configure(dvoESMTP &client, quint16 port)
{
    client.setMailServer(QStringLiteral("127.0.0.1"));
    client.Port = port;
    client.Domain = QStringLiteral("client.test");
    client.Sender = QStringLiteral("a@x.com");
    client.MsgSubject = QStringLiteral("Hi");
    client.MsgBody = QStringLiteral("Body");
    client.CommandTimeout = 2;
    client.AddRecipient(QStringLiteral("b@y.com"));
}

// The accepting script with the step at `index` replaced (and the rest cut when `last`).
Peer::Script with(qsizetype index, const Peer::Step &step, bool last = false)
{
    // Going by the cases below, the accepting script answers in this order: index 0 the greeting,
    // 1 EHLO, 2 MAIL FROM, 3 RCPT TO, 4 DATA and 5 the message text, with QUIT after.
    Peer::Script script = Peer::accepting();
    script[index] = step;
    if (last)
        script.resize(index + 1);
    return script;
}

// The commands a plain, accepted session sends, in order. The message text after DATA is recorded
// apart from these lines, so it is not among them.
const QStringList AcceptedDialogue = {
    QStringLiteral("EHLO client.test"), QStringLiteral("MAIL FROM: <a@x.com>"), QStringLiteral("RCPT TO: <b@y.com>"),
    QStringLiteral("DATA"), QStringLiteral("QUIT")};

// One scripted session: the script for the first connection, whether the client logs in, what Send
// returns, the rc it leaves and the command lines the peer should have seen.
struct Case
{
    const char *name;
    Peer::Script script;
    bool authenticate;
    bool accepted;
    qint16 rc;
    QStringList lines; // what the client said, message text aside
};

TEST(SmtpReplies, EachReplyEndsOrContinuesTheSessionAndTheNextSessionRunsNormally)
{
    // A server that offers AUTH LOGIN in a multi-line EHLO reply. Indices 2, 3 and 4 answer AUTH
    // LOGIN, the user name and the password; the variants below replace them.
    const Peer::Script authenticating = {
        Peer::reply("220 peer\r\n"), Peer::reply("250-peer\r\n250-AUTH LOGIN\r\n250 SIZE 100000\r\n"),
        Peer::reply("334 VXNlcm5hbWU6\r\n"), Peer::reply("334 UGFzc3dvcmQ6\r\n"), Peer::reply("235 ok\r\n"),
        Peer::reply("250 sender\r\n"), Peer::reply("250 rcpt\r\n"), Peer::reply("354 go\r\n"), Peer::reply("250 queued\r\n"),
        Peer::reply("221 bye\r\n")};
    // With a login, the client goes from EHLO straight to AUTH LOGIN and sends the account name
    // and password Base64-encoded, each on its own line. The dialogue then goes on from MAIL FROM,
    // which is why the cases join this with AcceptedDialogue.mid(1).
    const QStringList authLines = {QStringLiteral("EHLO client.test"), QStringLiteral("AUTH LOGIN"),
                                   hbBase64::EncodeStr64(QStringLiteral("ann")), hbBase64::EncodeStr64(QStringLiteral("pw"))};
    Peer::Script passwordRefused = authenticating;
    passwordRefused[4] = Peer::reply("535 bad credentials\r\n");
    Peer::Script tempPasswordReply = authenticating;
    tempPasswordReply[4] = Peer::reply("454 try later\r\n");
    Peer::Script authRefused = authenticating;
    authRefused[2] = Peer::reply("504 not that mechanism\r\n");
    Peer::Script userRefused = authenticating;
    userRefused[3] = Peer::reply("535 no such user\r\n");
    const QStringList quit = {QStringLiteral("QUIT")};
    Peer::Script ehloRefused = Peer::accepting();
    ehloRefused[1] = Peer::reply("502 not here\r\n");
    // The 502 takes the EHLO slot, and the inserted 250 answers the HELO that follows, shifting
    // the rest of the accepting script along by one.
    ehloRefused.insert(2, Peer::reply("250 hello\r\n"));
    Peer::Script repliesTogether = Peer::accepting();
    // The MAIL FROM and RCPT TO replies arrive in one packet and the RCPT step sends nothing. The
    // client must keep the second reply buffered instead of waiting for another.
    repliesTogether[2] = Peer::reply("250 sender\r\n250 rcpt\r\n");
    repliesTogether[3] = Peer::reply("");

    const QList<Case> cases = {
        {"greeting split over packets", with(0, Peer::pieces({"22", "0 pe", "er\r", "\n"})), false, true, 221, AcceptedDialogue},
        {"two replies in one packet", repliesTogether, false, true, 221, AcceptedDialogue},
        {"multi-line EHLO reply, then AUTH LOGIN", authenticating, true, true, 221,
         authLines + AcceptedDialogue.mid(1)},
        {"502 to EHLO, no login: HELO", ehloRefused, false, true, 221,
         QStringList{QStringLiteral("EHLO client.test"), QStringLiteral("HELO client.test")} + AcceptedDialogue.mid(1)},
        // An account that logs in never sends without AUTH.
        {"502 to EHLO, login asked: nothing sent", ehloRefused, true, false, dvoESMTP::RcAuthUnavailable,
         QStringList{QStringLiteral("EHLO client.test")} + quit},
        {"no AUTH offered, login asked: nothing sent", Peer::accepting(), true, false, dvoESMTP::RcAuthUnavailable,
         QStringList{QStringLiteral("EHLO client.test")} + quit},
        {"554 greeting", with(0, Peer::reply("554 go away\r\n")), false, false, 554, {}},
        {"530 greeting, a code of no list", with(0, Peer::reply("530 no\r\n")), false, false, 530, {}},
        // A refusal ends the session with QUIT and leaves its own code, not QUIT's.
        {"535 to the password", passwordRefused, true, false, 535, authLines + quit},
        {"454 to the password", tempPasswordReply, true, false, 454, authLines + quit},
        {"504 to AUTH LOGIN: no user name", authRefused, true, false, 504, authLines.mid(0, 2) + quit},
        {"535 to the user name: no password", userRefused, true, false, 535, authLines.mid(0, 3) + quit},
        {"530 to MAIL FROM", with(2, Peer::reply("530 authenticate first\r\n")), false, false, 530,
         AcceptedDialogue.mid(0, 2) + quit},
        {"550 to RCPT TO", with(3, Peer::reply("550 no such mailbox\r\n")), false, false, 550,
         AcceptedDialogue.mid(0, 3) + quit},
        {"451 to DATA", with(4, Peer::reply("451 later\r\n")), false, false, 451, AcceptedDialogue.mid(0, 4)},
        {"554 to the message", with(5, Peer::reply("554 spam\r\n")), false, false, 554, AcceptedDialogue.mid(0, 4)},
        {"a final line of just 250", with(5, Peer::reply("250\r\n")), false, true, 221, AcceptedDialogue},
        {"silence after EHLO", with(1, Peer::silence()), false, false, dvoESMTP::RcReplyTimedOut, AcceptedDialogue.mid(0, 1)},
        {"silence instead of a greeting", with(0, Peer::silence()), false, false, dvoESMTP::RcReplyTimedOut, {}},
        {"connection dropped at RCPT", with(3, Peer::drop()), false, false, dvoESMTP::RcConnectionLost,
         AcceptedDialogue.mid(0, 3)},
        {"STARTTLS offered, then refused",
         {Peer::reply("220 peer\r\n"), Peer::reply("250-peer\r\n250 STARTTLS\r\n"), Peer::reply("454 no TLS\r\n")}, true,
         false, 454, {QStringLiteral("EHLO client.test"), QStringLiteral("STARTTLS")}},
    };
    for (const Case &c : cases) {
        // Two scripts, one per connection: the case's own for the first Send and a plain accepting
        // one for the follow-up Send. The follow-up checks therefore expect exactly two
        // connections.
        Peer peer({c.script, Peer::accepting()});
        dvoESMTP client;
        configure(client, peer.port());
        client.UseAuthentication = c.authenticate;
        client.AccountName = QStringLiteral("ann");
        client.AccountPassword = QStringLiteral("pw");
        // The handler (a queue records its sent item there) runs once for an
        // accepted message only, with the QUIT already sent and its reply not
        // yet read (rc still the data's 250): the peer runs on this thread, so
        // it can read the QUIT only while the handler waits.
        int handled = 0;
        bool quitSentFirst = false;
        qint16 rcInHandler = 0;
        client.setAcceptedHandler([&] {
            ++handled;
            rcInHandler = client.rc;
            // Waits up to 2000 ms for the peer to record QUIT as the last line of its latest
            // connection; false if it never does.
            quitSentFirst = TestWait::until([&] {
                return !peer.connections().isEmpty() && peer.connections().last().lines.endsWith(QStringLiteral("QUIT"));
            }, 2000);
        });
        // Send returns true only for the cases marked accepted. The handler checks below expect it
        // to have run exactly once then, and never otherwise.
        EXPECT_EQ(client.Send(), c.accepted) << c.name;
        EXPECT_EQ(handled, c.accepted ? 1 : 0) << c.name;
        EXPECT_EQ(quitSentFirst, c.accepted) << c.name;
        // 0 is the initial value and stays when the handler never ran.
        EXPECT_EQ(rcInHandler, c.accepted ? 250 : 0) << c.name;
        // Cleared so that the follow-up session, which is accepted, does not run a handler that
        // writes into this case's counters.
        client.setAcceptedHandler({});
        EXPECT_EQ(client.rc, c.rc) << c.name;
        ASSERT_EQ(peer.connections().size(), 1) << c.name;
        EXPECT_EQ(peer.connections().at(0).lines, c.lines) << c.name;
        // The peer keeps message text only when the client got past DATA: every accepted case,
        // plus the 554 after DATA, where the text went and was refused afterwards. The 554
        // greeting has no DATA line, so it expects no text.
        EXPECT_EQ(!peer.connections().at(0).message.isEmpty(), c.accepted || (c.rc == 554 && c.lines.contains(QStringLiteral("DATA"))))
            << c.name << ": the message text goes only after 354";
        // After every outcome, accepted or not, the built message buffer is left empty.
        EXPECT_TRUE(client.MessageBuffer.isEmpty()) << c.name;

        // The follow-up script offers no AUTH, and a client that logs in sends nothing to such a
        // server (RcAuthUnavailable). Login is turned off here so the follow-up shows the first
        // session's outcome left the client able to send.
        client.UseAuthentication = false;
        EXPECT_TRUE(client.Send()) << c.name << ": the next session";
        EXPECT_EQ(client.rc, 221) << c.name;
        ASSERT_EQ(peer.connections().size(), 2) << c.name;
        EXPECT_EQ(peer.connections().at(1).lines, AcceptedDialogue) << c.name;
    }
}

TEST(SmtpReplies, ConnectionsThatCannotBeMadeReport999)
{
    quint16 closedPort;
    {
        // Port 0 lets the system pick a free port. The server closes when it leaves this block, so
        // nothing here listens on that port any more.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        closedPort = probe.serverPort();
    }
    Peer peer({Peer::accepting()});
    dvoESMTP client;
    configure(client, closedPort);
    EXPECT_FALSE(client.Send());
    EXPECT_EQ(client.rc, dvoESMTP::RcConnectFailed);
    // The client keeps the socket layer's error number and a text for it, checked here as it comes
    // from that layer.
    EXPECT_EQ(client.WinsockErrorNumber(), 10061);
    EXPECT_FALSE(client.WinsockErrorDescription().isEmpty());

    client.Port = peer.port() + 65536; // a port that would wrap onto the peer's
    EXPECT_FALSE(client.Send());
    EXPECT_EQ(client.rc, dvoESMTP::RcConnectFailed);
    EXPECT_EQ(client.WinsockErrorNumber(), 10049);
    // The port outside the 16-bit range is refused by the client and reaches no one, not even the
    // peer it would wrap onto.
    EXPECT_TRUE(peer.connections().isEmpty());

    client.Port = peer.port();
    EXPECT_TRUE(client.Send());
    EXPECT_EQ(client.WinsockErrorNumber(), 10049) << "the last socket error is never cleared";
}

TEST(SmtpReplies, ASendStartedWhileOneRunsIsRefused)
{
    // The greeting comes only as the fourth piece, after three empty ones, so the outer Send is
    // still waiting when the timer fires.
    Peer peer({with(0, Peer::pieces({"", "", "", "220 late greeting\r\n"}))});
    dvoESMTP client;
    configure(client, peer.port());
    int innerResults = 0;
    // The timer can fire only while the outer Send runs the event loop, since this test returns to
    // the loop nowhere else before Send returns.
    QTimer::singleShot(10, [&] {
        innerResults += client.Send() ? 1 : 0;
        innerResults += client.SendRawMessageText(QStringLiteral("To: b@y.com\r\nSubject: x\r\n\r\nbody\r\n.\r\n")) ? 1 : 0;
        // Adding 100 tells the outcomes apart: 0 means the lambda never ran, 100 means both inner
        // calls returned false, and 101 or 102 means one or both were let through.
        innerResults += 100;
    });
    EXPECT_TRUE(client.Send());
    EXPECT_EQ(innerResults, 100) << "both inner sends ran, and both were refused";
    // The refused inner sends open no connection of their own.
    EXPECT_EQ(peer.connections().size(), 1);
}

TEST(SmtpReplies, RawMessageTextGoesToTheAddressOfItsToLine)
{
    Peer peer({Peer::accepting()});
    dvoESMTP client;
    configure(client, peer.port());
    EXPECT_FALSE(client.SendRawMessageText(QStringLiteral("Subject: x\r\nTo: last@y.com\r\n\r\nbody\r\n.\r\n")))
        << "a To line that is the last header line";
    // Headers with no empty line after them are refused too.
    EXPECT_FALSE(client.SendRawMessageText(QStringLiteral("To: b@y.com\r\nno empty line")));
    // Neither refused text opened a connection.
    EXPECT_TRUE(peer.connections().isEmpty());

    // A 40000-character header comes before the To line, and the search for the To line must get
    // past it.
    const QString header = QStringLiteral("X-Long: ") + QString(40000, u'x') + QStringLiteral("\r\n");
    EXPECT_TRUE(client.SendRawMessageText(header + QStringLiteral("To:  c@y.com \r\nSubject: x\r\n\r\nbody\r\n.\r\n")));
    ASSERT_EQ(peer.connections().size(), 1);
    // The address is taken from the To line with its surrounding blanks trimmed. Index 2 follows
    // EHLO and MAIL FROM.
    EXPECT_EQ(peer.connections().at(0).lines.at(2), QStringLiteral("RCPT TO: <c@y.com>"));
    // The text goes as given, already ending in its own end-of-data line.
    EXPECT_TRUE(peer.connections().at(0).message.endsWith("\r\nbody\r\n.\r\n"));
}

} // namespace
