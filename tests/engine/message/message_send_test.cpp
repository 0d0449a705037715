// qdMessage.Send against a real SMTP server (Debian's aiosmtpd on loopback)
// and a real database file holding the sending accounts.
#include "tests/support/TestFiles.h"
#include "common/core/HbqdError.h"
#include "tests/support/QtPrinters.h"
#include "hbQDSupport/records/RecordSchema.h"
#include "tests/support/SmtpTestServer.h"
#include "tests/support/TempDatabase.h"
#include "hbQDSupport/mail/dvoESMTP.h"
#include "hbQDSupport/records/idgen.h"
#include "hbQDSupport/engine/qdMessage.h"
#include "hbQDSupport/records/qdclients.h"
#include "hbQDSupport/records/qdsmtpaccounts.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <functional>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A loopback port nobody listens on: a connection there is refused at once.
quint16 closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

// Each test gets a fresh database, temporary folder, contact and one SMTP client shared by every
// message it builds. The client starts aimed at a closed port. A test that must deliver starts the
// server and sets client->Port or picks an account on the server's port; otherwise Send gets
// RcConnectFailed.
class MessageSend : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The tables must exist before addAccount saves a row or Send looks up a MailAccount
        // address.
        RecordSchema::ensure(*db.connection());
        // First fills the <!--FIRST--> merges ("Hello Ann", "Dear Ann"), and Email becomes the
        // recipient when a message leaves Recipient blank.
        contact->First = QStringLiteral("Ann");
        contact->Email = QStringLiteral("ann@y.com");
        client->setMailServer(QStringLiteral("127.0.0.1"));
        // A closed port makes a message that never switches port fail at connect, so no test
        // reaches the server by accident.
        client->Port = closedPort();
        // The window's own sender, which the override test expects to survive when
        // OverrideSendingAccount is false.
        client->Sender = QStringLiteral("window@x.com");
        // Baseline time-out: the number tests expect 10 back whenever the file has no TIMEOUT
        // line.
        client->CommandTimeout = 10;
    }

    // A failed start records a fatal failure with the server's error text; the ASSERT only returns
    // from this helper, not from the calling test.
    void startServer(SmtpTestServer::Options options = {})
    {
        server = std::make_unique<SmtpTestServer>(std::move(options));
        QString error;
        ASSERT_TRUE(server->start(&error)) << error.toStdString();
    }

    // These credentials match addAccount's default password, so a default account logs in and one
    // saved with "wrong" is turned away with 535.
    static SmtpTestServer::Options withLogin()
    {
        SmtpTestServer::Options options;
        options.authUser = QStringLiteral("ann");
        options.authPassword = QStringLiteral("s3cret!");
        return options;
    }

    // Saves one sending account on loopback with authentication on and login name "ann". A saved
    // port of 0 is read at send time as 25, as the override test checks.
    void addAccount(const QString &email, qint32 port, const QString &password = QStringLiteral("s3cret!"))
    {
        qdsmtpaccounts account;
        account.setConnection(db.connection());
        account.IDGenerator = std::make_shared<idgen>();
        account.Email = email;
        account.EmailFriendly = QStringLiteral("Account Name");
        account.MailServer = QStringLiteral("127.0.0.1");
        account.Port = port;
        account.UseAuthentication = 1;
        account.AccountName = QStringLiteral("ann");
        account.AccountPassword = password;
        // A save failure stops only this helper and shows the record's ErrorMessage.
        ASSERT_TRUE(account.SaveData()) << account.ErrorMessage.toStdString();
    }

    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        // Files go in the test's temporary folder and the returned path is what message() and the
        // Attach/Inline lines use.
        return writeTestFile(QDir(dir.path()), name, bytes);
    }

    // A message made as the callers make it: one per send, sharing the client.
    std::unique_ptr<qdMessage> message(const QByteArray &fileText, const QString &fileName = QStringLiteral("m.txt"))
    {
        // Connection serves the MailAccount lookup; without it Send throws ObjectClosed. Client
        // supplies merge fields and the default recipient. esmtp is the shared client, so whatever
        // Send sets on it (Sender, Port, time-outs) is still there for the next message and for
        // the test's checks.
        auto m = std::make_unique<qdMessage>();
        m->Connection = db.connection();
        m->Client = contact;
        m->esmtp = client;
        m->setMessageFileName(writeFile(fileName, fileText));
        return m;
    }

    // Sessions count from zero: onlyMessage(1) waits for two sessions and reads the second. It
    // expects exactly one message in that session; when none exists, value() yields an empty
    // session and so empty content.
    QByteArray onlyMessage(int session = 0)
    {
        EXPECT_TRUE(server->waitForSessions(session + 1));
        const auto &messages = server->sessions().value(session).messages;
        EXPECT_EQ(messages.size(), 1);
        return messages.value(0).content;
    }

    TempDatabase db;
    QTemporaryDir dir;
    // Shared with each message as its Client, so changing First between cases changes what the
    // next message merges.
    std::shared_ptr<qdclients> contact = std::make_shared<qdclients>();
    std::shared_ptr<dvoESMTP> client = std::make_shared<dvoESMTP>();
    // Null until startServer; only tests that start it touch server.
    std::unique_ptr<SmtpTestServer> server;
};

} // namespace

TEST_F(MessageSend, FileHeadersAndTheNamedAccountReachTheServer)
{
    startServer(withLogin());
    // An address holding an apostrophe has to match the MailAccount line exactly as written for
    // the account to be found.
    addAccount(QStringLiteral("o'neil@x.com"), server->port());
    const QString pdf = writeFile(QStringLiteral("terms.pdf"), QByteArray("%PDF-1.4 terms"));
    const QString png = writeFile(QStringLiteral("logo.png"), QByteArray("\x89PNG logo", 9));
    // Of the three Inline lines, only the one with a path and a single id (blanks around both
    // trimmed) is expected to yield the Content-ID <logo1>. The line without an id and the one
    // with three fields must not add a second one.
    const QByteArray file = "[HEADER]\r\n"
                            "MailAccount: o'neil@x.com\r\n"
                            "Subject: Hello <!--FIRST-->\r\n"
                            "Friendly: Shop\r\n"
                            "Replace: FIRST\r\n"
                            "X-Campaign: Spring\r\n"
                            "TSL-CATALOG-CATEGORY: Offers\r\n"
                            "Attach: " + pdf.toUtf8() + "\r\n"
                            "Inline: " + png.toUtf8() + " , logo1 \r\n"
                            "Inline: " + png.toUtf8() + "\r\n"
                            "Inline: " + png.toUtf8() + ",a,b\r\n"
                            "[/HEADER]\r\n"
                            "Dear <!--FIRST-->\r\n";
    auto m = message(file);
    // Error() is checked before Send, so a file that could not be read or parsed stops the test
    // here.
    ASSERT_FALSE(m->Error());

    EXPECT_EQ(m->Send(), 0);
    EXPECT_EQ(m->Recipient, "ann@y.com") << "a blank Recipient takes the contact's address and keeps it";
    // Send has copied the account's port and address into the shared client, replacing the closed
    // port from SetUp.
    EXPECT_EQ(client->Port, server->port());
    EXPECT_EQ(client->Sender, "o'neil@x.com");
    EXPECT_EQ(client->SenderFriendly, "Shop") << "the file's Friendly line overrides the account's";

    ASSERT_TRUE(server->waitForSessions(1));
    const SmtpTestServer::Session &session = server->sessions().at(0);
    // An AUTH LOGIN command shows the account's UseAuthentication and login were used.
    EXPECT_TRUE(session.commands().contains(QStringLiteral("AUTH LOGIN")));
    ASSERT_EQ(session.messages.size(), 1);
    EXPECT_EQ(session.messages.at(0).mailFrom, "o'neil@x.com");
    EXPECT_EQ(session.messages.at(0).rcptTos, QStringList{QStringLiteral("ann@y.com")});
    const QByteArray content = session.messages.at(0).content;
    EXPECT_TRUE(content.contains("From: \"Shop\" <o'neil@x.com>\r\n")) << content.toStdString();
    EXPECT_TRUE(content.contains("Subject: Hello Ann\r\n")) << "the Subject line is merged as the body is";
    // The MailAccount line goes out as a header, while any TSL-CATALOG line is dropped.
    EXPECT_TRUE(content.contains("MailAccount: o'neil@x.com\r\n"));
    EXPECT_TRUE(content.contains("X-Campaign: Spring\r\n"));
    EXPECT_FALSE(content.contains("TSL-CATALOG"));
    EXPECT_TRUE(content.contains("Dear Ann\r\n"));
    EXPECT_TRUE(content.contains("terms.pdf"));
    // Counting, not just finding, the header catches duplicate inline parts.
    EXPECT_EQ(content.count("Content-ID: <logo1>\r\n"), 1) << "only the one well-formed Inline line";
}

TEST_F(MessageSend, TheSubjectLineIsMergedAsTheBodyIsAndStillEncodedAndChecked)
{
    struct Case {
        const char *name;
        const char *first;
        QByteArray headers;
        QByteArray subjectLine; // empty: the message is refused and nothing is sent
    };
    // Worked case: with First "Zoë" the merged subject "Offers for Zoë" is not ASCII, so it goes
    // out as =?utf-8?B? plus the Base64 of those UTF-8 bytes. Without a Replace line the markers
    // and doubled blanks stay as typed.
    const QList<Case> cases = {
        {"a marker in any case", "Ann", "Subject: Offers for <!--first-->\r\nReplace: FIRST\r\n",
         "Subject: Offers for Ann\r\n"},
        {"a field no Replace line names stays", "Ann", "Subject: <!--LAST--> & <!--FIRST-->\r\nReplace: FIRST\r\n",
         "Subject: <!--LAST--> & Ann\r\n"},
        {"no Replace line: as written", "Ann", "Subject: Offers  for <!--FIRST--> <b>\r\n",
         "Subject: Offers  for <!--FIRST--> <b>\r\n"},
        {"the later Subject line wins, merged", "Ann",
         "Subject: first\r\nSubject: Hi <!--FIRST-->\r\nReplace: FIRST\r\n", "Subject: Hi Ann\r\n"},
        {"a merged value outside ASCII is encoded", "Zo\xc3\xab", "Subject: Offers for <!--FIRST-->\r\nReplace: FIRST\r\n",
         "Subject: =?utf-8?B?" + QByteArray("Offers for Zo\xc3\xab").toBase64() + "?=\r\n"},
        {"a merged line break is refused", "Ann", "Subject: To <!--FULLNAMEADDRCRLF-->\r\nReplace: FULLNAMEADDRCRLF\r\n",
         ""},
    };
    startServer();
    client->Port = server->port();
    // Gives the FULLNAMEADDRCRLF field content. By the case's name, merging it puts a line break
    // into the Subject, which Send refuses with RcMessageRefused.
    contact->Address = QStringLiteral("1 Main St");
    // Counts only accepted messages. Each goes in its own session, so onlyMessage(sent++) reads
    // the matching one and a refused case uses none.
    int sent = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        contact->First = QString::fromUtf8(c.first);
        auto m = message("[HEADER]\r\n" + c.headers + "[/HEADER]\r\nbody");
        if (c.subjectLine.isEmpty()) {
            EXPECT_EQ(m->Send(), dvoESMTP::RcMessageRefused);
            continue;
        }
        ASSERT_EQ(m->Send(), 0);
        const QByteArray content = onlyMessage(sent++);
        // The leading CRLF ties the match to the start of a header line.
        EXPECT_TRUE(content.contains("\r\n" + c.subjectLine)) << content.toStdString();
    }
    // Waiting 300 ms for one more session than were sent shows the refused message never
    // connected.
    EXPECT_FALSE(server->waitForSessions(sent + 1, 300)) << "the refused message reached no server";
}

TEST_F(MessageSend, TheAccountIsTakenOnlyWhenOverrideIsSet)
{
    startServer();
    addAccount(QStringLiteral("first@x.com"), server->port());
    addAccount(QStringLiteral("second@x.com"), 0);
    const QByteArray twoAccounts = "[HEADER]\r\nMailAccount: second@x.com\r\nMailAccount: first@x.com\r\n[/HEADER]\r\nx";

    // Not overriding: the window's account (a closed port here) stays; both lines still go out.
    auto kept = message(twoAccounts);
    // With overriding off, the test makes the window's client usable itself: the server's port and
    // no login.
    kept->OverrideSendingAccount = false;
    client->Port = server->port();
    client->UseAuthentication = false;
    EXPECT_EQ(kept->Send(), 0);
    EXPECT_EQ(client->Sender, "window@x.com");
    const QByteArray content = onlyMessage();
    // Both MailAccount lines reach the server unchanged and in file order.
    EXPECT_TRUE(content.contains("MailAccount: second@x.com\r\nMailAccount: first@x.com\r\n"));

    // Overriding: the first line picks the account; its port 0 means 25. A
    // recipient holding a line break is refused before any connection.
    auto taken = message(twoAccounts);
    // A recipient with an embedded CRLF followed by a command must be refused, not passed to the
    // server.
    taken->Recipient = QStringLiteral("b@y.com\r\nRSET");
    EXPECT_EQ(taken->Send(), dvoESMTP::RcMessageRefused);
    // The account was applied before the recipient was refused: sender from the first MailAccount
    // line, stored port 0 read as 25, and authentication turned on.
    EXPECT_EQ(client->Sender, "second@x.com");
    EXPECT_EQ(client->Port, 25);
    EXPECT_TRUE(client->UseAuthentication);

    // An address no account has leaves the client as it was.
    client->Port = server->port();
    client->UseAuthentication = false;
    auto unknown = message("[HEADER]\r\nMailAccount: nobody@x.com\r\n[/HEADER]\r\nx");
    EXPECT_EQ(unknown->Send(), 0);
    // An unknown address changes nothing, so the sender is still the one the refused message left
    // behind.
    EXPECT_EQ(client->Sender, "second@x.com");
    ASSERT_TRUE(server->waitForSessions(2));
    // Two messages: the kept one and the unknown-account one.
    EXPECT_EQ(server->messageCount(), 2) << "the refused recipient reached no server";
    EXPECT_FALSE(server->waitForSessions(3, 300));
}

TEST_F(MessageSend, MessagesSharingAClientKeepTheirOwnHeaders)
{
    startServer();
    client->Port = server->port();
    auto first = message("[HEADER]\r\nReply-To: r@x.com\r\nX-Priority: 1\r\nSensitivity: Private\r\n"
                         "Importance: High\r\nDisposition-Notification-To: n@x.com\r\nX-Campaign: Spring\r\n"
                         "TIMEOUT: 20\r\n[/HEADER]\r\nfirst");
    EXPECT_EQ(first->Send(), 0);
    const QByteArray firstContent = onlyMessage(0);
    for (const char *line : {"Reply-To: r@x.com", "X-Priority: 1", "Sensitivity: Private", "Importance: High",
                             "Disposition-Notification-To: n@x.com", "X-Campaign: Spring"})
        EXPECT_TRUE(firstContent.contains(line)) << line;

    auto second = message("[HEADER]\r\nSubject: plain\r\n[/HEADER]\r\nsecond");
    EXPECT_EQ(second->Send(), 0);
    const QByteArray secondContent = onlyMessage(1);
    // Though both messages share one client, none of the first message's headers may reappear in
    // the second.
    for (const char *name : {"Reply-To", "X-Priority", "Sensitivity", "Importance", "Disposition-Notification-To",
                             "X-Campaign"})
        EXPECT_FALSE(secondContent.contains(name)) << name;
    EXPECT_EQ(client->CommandTimeout, 20) << "time-outs stay the client's until set again";
}

TEST_F(MessageSend, ResultIsZeroOnlyWhenTheServerAcceptedTheMessage)
{
    startServer(withLogin());
    addAccount(QStringLiteral("acct@x.com"), server->port(), QStringLiteral("wrong"));
    auto refused = message("[HEADER]\r\nMailAccount: acct@x.com\r\n[/HEADER]\r\nbody");
    // The server's own refusal code for the bad password is what Send returns, and no message is
    // accepted.
    EXPECT_EQ(refused->Send(), 535);
    ASSERT_TRUE(server->waitForSessions(1));
    EXPECT_EQ(server->messageCount(), 0);

    // A message whose file could not be read sends nothing and leaves the client alone.
    client->MsgSubject = QStringLiteral("earlier");
    // Built by hand with only a client and a recipient. The missing file makes Send return
    // FileNotFound rather than throw.
    auto unreadable = std::make_unique<qdMessage>();
    unreadable->esmtp = client;
    unreadable->Recipient = QStringLiteral("b@y.com");
    unreadable->setMessageFileName(dir.filePath(QStringLiteral("missing.txt")));
    EXPECT_EQ(unreadable->Send(), HbqdError::FileNotFound);
    EXPECT_EQ(client->MsgSubject, "earlier");
    EXPECT_FALSE(server->waitForSessions(2, 300));
}

TEST_F(MessageSend, HeaderNumbersAreReadAsLeadingNumbers)
{
    struct Case {
        const char *line;
        qint16 priority;
        qint32 timeout;
    };
    // Leading-number reading: "3 (Normal)" gives 3, "2.5" gives 2 and "3.5" gives 4 (halves go to
    // the even number), "none" gives 0, and "1e2" gives 100. A priority of 0 in the TIMEOUT cases
    // shows Send clears XPriority for each message even though the client is shared.
    const Case cases[] = {
        {"X-Priority: 3 (Normal)", 3, 10}, {"X-Priority: 2.5", 2, 10}, {"X-Priority: 3.5", 4, 10},
        {"TIMEOUT: none", 0, 0},           {"TIMEOUT: 1e2", 0, 100},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        // TIMEOUT stays on the client between messages, so each case starts again from 10.
        client->CommandTimeout = 10;
        // Sent to a closed port: the settings are made, the connection is refused.
        auto m = message("[HEADER]\r\n" + QByteArray(c.line) + "\r\n[/HEADER]\r\nx");
        // The closed port means the header values are applied to the client before the connection
        // fails.
        EXPECT_EQ(m->Send(), dvoESMTP::RcConnectFailed);
        EXPECT_EQ(client->XPriority, c.priority);
        EXPECT_EQ(client->CommandTimeout, c.timeout);
    }
}

TEST_F(MessageSend, FailuresReachTheCallerAndNothingIsSent)
{
    struct Case {
        const char *name;
        std::function<void(qdMessage &)> prepare;
        int error;
    };
    // These failures are thrown as HbqdError, not returned. 40000 is more than a qint16 holds
    // (32767), and 3e9 is more than a qint32 holds (2147483647), hence Overflow.
    const QList<Case> cases = {
        {"no client", [](qdMessage &m) { m.esmtp.reset(); }, HbqdError::ObjectRequired},
        {"no connection for the account lookup",
         [](qdMessage &m) { m.setMessage(QStringLiteral("[HEADER]\r\nMailAccount: a@x.com\r\n[/HEADER]\r\n")); m.Connection.reset(); },
         HbqdError::ObjectClosed},
        {"priority out of range",
         [](qdMessage &m) { m.setMessage(QStringLiteral("[HEADER]\r\nX-Priority: 40000\r\n[/HEADER]\r\n")); },
         HbqdError::Overflow},
        {"data time-out out of range",
         [](qdMessage &m) { m.setMessage(QStringLiteral("[HEADER]\r\nDATATIMEOUT: 3e9\r\n[/HEADER]\r\n")); },
         HbqdError::Overflow},
        {"attached file missing",
         [this](qdMessage &m) {
             // setMessage replaces the text read from the file, so each case supplies its own
             // header.
             m.setMessage(QStringLiteral("[HEADER]\r\nAttach: %1\r\n[/HEADER]\r\n").arg(dir.filePath(QStringLiteral("gone.pdf"))));
         },
         HbqdError::FileNotFound},
    };
    startServer();
    client->Port = server->port();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto m = message("[HEADER]\r\n[/HEADER]\r\nx");
        c.prepare(*m);
        try {
            m->Send();
            // Reached only if Send returned normally.
            ADD_FAILURE() << "no error";
        } catch (const HbqdError &e) {
            EXPECT_EQ(e.number(), c.error) << e.message().toStdString();
        }
    }
    // None of the cases may have opened a session.
    EXPECT_FALSE(server->waitForSessions(1, 300));
}

TEST_F(MessageSend, TheInlineSampleShowsItsPictureInPlace)
{
    // The shipped sample as the first run installs it: its files where the token points.
    QFile sample(QStringLiteral(HBQD_SOURCE_DIR "/resources/samples/templateinattach.txt"));
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    // The installed sample has each apppath$ replaced by the resources folder, so its Inline and
    // Attach paths point at real files.
    const QByteArray installed =
        sample.readAll().replace(QByteArray("apppath$"), QByteArray(HBQD_SOURCE_DIR "/resources"));
    startServer();
    client->Port = server->port();
    auto m = message(installed, QStringLiteral("ilattachsample.htm"));
    ASSERT_EQ(m->Send(), 0);
    // The received bytes are saved so the external parser can read them as an .eml file.
    const QString received = writeFile(QStringLiteral("received.eml"), onlyMessage());

    // Read back by a parser nobody here wrote: Python's email package.
    QProcess python;
    // parse_mime.py prints JSON with a list of defects and one entry per part.
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(HBQD_SOURCE_DIR "/tests/mail/parse_mime.py"), received});
    ASSERT_TRUE(python.waitForFinished(30000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QJsonObject parsed = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    EXPECT_TRUE(parsed.value(QLatin1String("defects")).toArray().isEmpty());
    const QJsonArray parts = parsed.value(QLatin1String("parts")).toArray();
    // Expected layout: the HTML body and the PNG under multipart/related, then the text file as an
    // attachment.
    ASSERT_EQ(parts.size(), 3);
    const auto field = [&](int part, const char *key) { return parts.at(part).toObject().value(QLatin1String(key)).toString(); };
    EXPECT_EQ(field(0, "content_type"), QStringLiteral("text/html"));
    EXPECT_EQ(field(0, "parent"), QStringLiteral("multipart/related"));
    EXPECT_EQ(field(1, "content_type"), QStringLiteral("image/png"));
    EXPECT_EQ(field(1, "parent"), QStringLiteral("multipart/related"));
    EXPECT_EQ(field(1, "content_id"), QStringLiteral("<samplelogo>"));
    EXPECT_EQ(field(2, "content_type"), QStringLiteral("text/plain"));
    EXPECT_EQ(field(2, "disposition"), QStringLiteral("attachment"));
    // The body's picture address names the picture part.
    const QString html = QString::fromUtf8(QByteArray::fromBase64(field(0, "data").toLatin1()));
    const qsizetype cid = html.indexOf(QStringLiteral("src=\"cid:"));
    ASSERT_GE(cid, 0);
    // Adding 9 skips the nine characters of src="cid:, and the next quote ends the reference.
    const QString reference = html.mid(cid + 9, html.indexOf(u'"', cid + 9) - cid - 9);
    // The Content-ID header wraps the reference in angle brackets, so both sides are compared in
    // that form.
    EXPECT_EQ(u'<' + reference + u'>', field(1, "content_id"));
    EXPECT_TRUE(html.contains(QStringLiteral("Dear Ann,")));
    QFile logo(QStringLiteral(HBQD_SOURCE_DIR "/resources/samples/samplelogo.png"));
    ASSERT_TRUE(logo.open(QIODevice::ReadOnly));
    // The picture arrives byte for byte as the sample's PNG file.
    EXPECT_EQ(QByteArray::fromBase64(field(1, "data").toLatin1()), logo.readAll());
}
