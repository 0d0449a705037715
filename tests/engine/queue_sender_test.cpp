/*
 * Drives QueueSender end to end against a local SMTP test server or a scripted peer, on the
 * database that SendingData sets up. Each test writes a queue file and points the sender at an
 * account. It then calls open, readNext and send for each line, then close, the order sendAll
 * keeps. Send results, counters and the qdsentitems rows are then checked against what the server
 * received. Cases cover history rows, unreadable files and damaged lines, redirects, per-member
 * subjects, headers not leaking between messages, open refusals, account settings and refusals in
 * mid-session.
 */
#include "hbQDSupport/engine/QueueSender.h"
#include "hbQDSupport/engine/CampaignTypeCodes.h"
#include "hbQDSupport/engine/qdCampaignProcessor.h"
#include "hbQDSupport/mail/dvoESMTP.h"
#include "tests/support/SendingData.h"
#include "tests/support/ScriptedSmtpPeer.h"
#include "tests/support/SmtpTestServer.h"
#include "tests/support/TestWait.h"

namespace {

// The sender on the fixture's database, for one account on a local server.
class QueueSending : public SendingData
{
protected:
    // The server is started after the base fixture's setup so every test can hand server.port() to
    // addAccount; a failed start stops the test with the server's error text.
    void SetUp() override
    {
        SendingData::SetUp();
        QString error;
        ASSERT_TRUE(server.start(&error)) << error.toStdString();
    }

    // Sends every line of the queue; the results in order.
    QList<qint32> sendAll(QueueSender &sender, const QString &account, qint16 saveHistory = 1,
                          const QString &redirect = QString())
    {
        // Every property is set before open(), which must report Opened. readNext then yields
        // messages until the queue runs out, and each send result is kept in queue order. The
        // sender is closed before returning, so a loop of cases can rewrite the queue file for the
        // next one.
        sender.Connection = connection();
        sender.IDGenerator = ids();
        sender.MessageQueueFileName = defaultQueue();
        sender.MailAccountRecID = account;
        sender.SaveHistory = saveHistory;
        sender.RedirectRecipient = redirect;
        EXPECT_EQ(sender.open(), QueueSender::OpenResult::Opened);
        QList<qint32> results;
        while (const auto msg = sender.readNext())
            results << sender.send(*msg);
        sender.close();
        return results;
    }

    QStringList sentRows()
    {
        // Each row comes back pipe-joined in column order, for example
        // "A1|ITEM|CAMPAIGN|RUN|<today>T00:00:00.000"; ordering by Account keeps the comparison
        // independent of insert order.
        return rows(QStringLiteral("SELECT Account, CampaignItemRecID, CampaignRecID, HistoryRecID, SentDate "
                                   "FROM qdsentitems ORDER BY Account"));
    }

    SmtpTestServer server;
};

TEST_F(QueueSending, SentItemsOnlyForAcceptedSequentialAndIncrementalLinesWhenHistoryIsWanted)
{
    const QString account = addAccount(QStringLiteral("shop@x.com"), QString(), 1, server.port());
    const QString file = messageFile(QStringLiteral("offer.txt"));
    // SentDate is compared as midnight of the send day, so the expected text is today's ISO date
    // with a zero time.
    const QString today = QDate::currentDate().toString(Qt::ISODate) + QStringLiteral("T00:00:00.000");
    struct Case {
        const char *name;
        qint16 saveHistory;
        QStringList expected;
    };
    // All four lines are accepted in both cases, yet with history wanted only A1 and A2 get rows,
    // while A0 and A3 carry the other line codes; with history off no row is written.
    const Case cases[] = {
        {"history wanted", 1,
         {"A1|ITEM|CAMPAIGN|RUN|" + today, "A2|ITEM|CAMPAIGN|RUN|" + today}},
        {"history not wanted", 0, {}},
    };
    for (const Case &c : cases) {
        // Emptying the table and rewriting the queue each round keeps rows from the first case out
        // of the second.
        connection()->Execute(QStringLiteral("DELETE FROM qdsentitems"));
        writeQueue({line("a0@y.com", file, "A0", "0"), line("a1@y.com", file, "A1", "1"),
                    line("a2@y.com", file, "A2", "2"), line("a3@y.com", file, "A3", "203")});
        QueueSender sender;
        EXPECT_EQ(sendAll(sender, account, c.saveHistory), (QList<qint32>{0, 0, 0, 0})) << c.name;
        EXPECT_EQ(sender.Succeeded(), 4) << c.name;
        EXPECT_EQ(sentRows(), c.expected) << c.name;
    }
    // Four messages in each of two cases gives eight, and eight sessions shows each accepted line
    // had a session of its own.
    EXPECT_TRUE(server.waitForSessions(8));
    EXPECT_EQ(server.messageCount(), 8);
}

TEST_F(QueueSending, ALineWhoseMessageFileCannotBeReadSendsNothingAndWritesNoRow)
{
    const QString account = addAccount(QStringLiteral("shop@x.com"), QString(), 1, server.port());
    const QString file = messageFile(QStringLiteral("offer.txt"));
    writeQueue({line("gone@y.com", files.filePath(QStringLiteral("missing.txt")), "A1"),
                line("here@y.com", file, "A2")});
    QFile queue(defaultQueue()); // and a damaged line, passed over and counted
    ASSERT_TRUE(queue.open(QIODevice::Append));
    // An opening quote on the second field is never closed, which makes the last line unreadable
    // as a queue line.
    queue.write("\"half\",\"a line\r\n");
    queue.close();
    QueueSender sender;
    // Three lines give only two results: the damaged line is passed over by readNext and counted
    // in SkippedLines, while the missing file yields 53 and the readable one 0.
    EXPECT_EQ(sendAll(sender, account), (QList<qint32>{53, 0}));
    EXPECT_EQ(sender.SkippedLines(), 1);
    EXPECT_EQ(sender.Failed(), 1);
    EXPECT_EQ(sender.LastFailureCode(), 53);
    EXPECT_EQ(sender.LastFailureReason(), QStringLiteral("File not found: ") + files.filePath(QStringLiteral("missing.txt")));
    ASSERT_TRUE(server.waitForSessions(1));
    EXPECT_EQ(server.sessionCount(), 1); // no session at all for the unreadable file
    EXPECT_EQ(server.sessions()[0].messages[0].rcptTos, QStringList{QStringLiteral("here@y.com")});
    EXPECT_EQ(sentRows().size(), 1);
    EXPECT_TRUE(sentRows()[0].startsWith(QStringLiteral("A2|")));
}

TEST_F(QueueSending, ARedirectSendsEveryMessageToTheTestAddressAndTheRowsNameTheContacts)
{
    const QString account = addAccount(QStringLiteral("shop@x.com"), QString(), 1, server.port());
    const QString campaign = addCampaign(QStringLiteral("Spring"), 1);
    const QString ann = addMember(campaign, QStringLiteral("Ann"), QStringLiteral("ann@y.com"), QDate(2024, 1, 1));
    writeQueue({line("ann@y.com", messageFile(QStringLiteral("offer.txt")), ann)});
    QueueSender sender;
    // The redirect changes only the envelope recipient; the merge still comes from the contact
    // keyed by the queue line, and the sent row carries that contact's account.
    EXPECT_EQ(sendAll(sender, account, 1, QStringLiteral("tester@x.com")), QList<qint32>{0});
    ASSERT_TRUE(server.waitForSessions(1));
    const SmtpTestServer::Message &received = server.sessions()[0].messages[0];
    EXPECT_EQ(received.rcptTos, QStringList{QStringLiteral("tester@x.com")});
    EXPECT_TRUE(received.content.contains("Dear Ann,")); // merged from the real contact
    EXPECT_TRUE(sentRows()[0].startsWith(ann + u'|'));
}

TEST_F(QueueSending, ACampaignsSubjectCarriesEachMembersName)
{
    const QString account = addAccount(QStringLiteral("shop@x.com"), QString(), 1, server.port());
    const QString campaign = addCampaign(QStringLiteral("Offers"), CampaignTypeCodes::StandardList);
    addItem(campaign, 0, messageFile(QStringLiteral("offers.txt"), QStringLiteral("Offers for <!--FIRST-->")));
    addMember(campaign, QStringLiteral("Ann"), QStringLiteral("ann@y.com"), QDate(2024, 1, 1));
    addMember(campaign, QStringLiteral("Bob"), QStringLiteral("bob@y.com"), QDate(2024, 1, 1));

    // Here the campaign processor writes the queue rather than writeQueue, so both member lines
    // point at the same item file, whose subject holds the FIRST merge tag.
    auto queue = std::make_shared<qdmsgqueue>();
    queue->setMessageQueueFileName(defaultQueue());
    // The queue must be open for writing before Process and closed afterwards, before the sender
    // opens the same file to read it.
    ASSERT_TRUE(queue->OpenQueueWrite());
    qdCampaignProcessor processor;
    processor.setConnection(connection());
    processor.IDGenerator = ids();
    processor.CampaignRecID = campaign;
    // With the run dated midnight today, both members end up in the queue, as the two send results
    // below show.
    processor.CurrentDate = QDateTime(QDate::currentDate(), QTime(0, 0));
    processor.UseMessageQueue = true;
    processor.MessageQueue = queue;
    processor.LoadData();
    processor.Process();
    queue->CloseQueue();

    // One file for both lines: its prepared merge is kept, each line filled anew.
    QueueSender sender;
    EXPECT_EQ(sendAll(sender, account), (QList<qint32>{0, 0}));
    ASSERT_TRUE(server.waitForSessions(2));
    // Each subject is cut from the raw text after the first CRLF "Subject: " up to the next CR and
    // paired with its recipient; sorting removes any dependence on session order.
    QStringList subjects;
    for (const SmtpTestServer::Session &session : server.sessions())
        for (const SmtpTestServer::Message &m : session.messages)
            subjects << m.rcptTos.value(0) + u'|'
                            + QString::fromUtf8(m.content).section(QStringLiteral("\r\nSubject: "), 1).section(u'\r', 0, 0);
    subjects.sort();
    EXPECT_EQ(subjects, (QStringList{"ann@y.com|Offers for Ann", "bob@y.com|Offers for Bob"}));
}

TEST_F(QueueSending, EveryMessageStartsFromTheAccountNotFromTheFileBeforeIt)
{
    const QString account = addAccount(QStringLiteral("shop@x.com"), QStringLiteral("Shop"), 1, server.port());
    // Each file is a HEADER block with the given lines followed by a one-line body, written into
    // the fixture's files folder.
    const auto file = [this](const char *name, const QByteArray &headers) {
        return writeTestFile(QDir(files.path()), QLatin1String(name), "[HEADER]\n" + headers + "[/HEADER]\nbody\n");
    };
    const QString other = file("other.txt", "Sender: other@elsewhere.com\nFriendly: Elsewhere\nReply-To: r@x.com\n"
                                            "X-Priority: 1\nDisposition-Notification-To: n@x.com\n");
    const QString plain = file("plain.txt", "Subject: plain\n");
    const QString noWait = file("nowait.txt", "TIMEOUT: 0\n");
    const QString own = file("own.txt", "Sender: own@x.com\nFriendly: Own\n");
    // plain.txt is sent twice, once after other.txt and once after nowait.txt, so both times it
    // must fall back to the account's sender rather than the line before.
    writeQueue({line("a@y.com", other, "A1"), line("b@y.com", plain, "A2"), line("c@y.com", noWait, "A3"),
                line("d@y.com", plain, "A4"), line("e@y.com", own, "A5")});
    QueueSender sender;
    const QList<qint32> results = sendAll(sender, account);
    ASSERT_EQ(results.size(), 5);
    // A TIMEOUT of 0 fails only the third send, and nothing of it reaches the server, which is why
    // four messages are expected below.
    EXPECT_NE(results[2], 0) << "a file's time-out of 0 fails its own message";
    EXPECT_EQ((QList<qint32>{results[0], results[1], results[3], results[4]}), (QList<qint32>{0, 0, 0, 0}))
        << "and no other";

    ASSERT_TRUE(server.waitForSessions(5));
    struct Expected {
        const char *to;
        const char *mailFrom;
        const char *fromLine;
    };
    const Expected expected[] = {
        {"a@y.com", "other@elsewhere.com", "From: \"Elsewhere\" <other@elsewhere.com>\r\n"},
        {"b@y.com", "shop@x.com", "From: \"Shop\" <shop@x.com>\r\n"},
        {"d@y.com", "shop@x.com", "From: \"Shop\" <shop@x.com>\r\n"},
        {"e@y.com", "own@x.com", "From: \"Own\" <own@x.com>\r\n"},
    };
    // Messages from every session are joined in the server's session order, which the index
    // comparison below relies on matching queue order.
    QList<SmtpTestServer::Message> received;
    for (const SmtpTestServer::Session &session : server.sessions())
        received += session.messages;
    ASSERT_EQ(received.size(), 4);
    for (int i = 0; i < 4; ++i) {
        const Expected &e = expected[i];
        EXPECT_EQ(received[i].rcptTos, QStringList{QLatin1String(e.to)}) << e.to;
        EXPECT_EQ(received[i].mailFrom, QLatin1String(e.mailFrom)) << e.to;
        EXPECT_TRUE(received[i].content.contains(e.fromLine)) << e.to << received[i].content.toStdString();
    }
    // received[1] is plain.txt sent straight after other.txt, so the absence of these headers
    // shows they were not carried over.
    for (const char *name : {"Reply-To", "X-Priority", "Disposition-Notification-To"})
        EXPECT_FALSE(received[1].content.contains(name)) << name << " of the first file reached the second";
}

TEST_F(QueueSending, OpenRefusesAnUnknownAccountAndAQueueThatCannotBeRead)
{
    const QString account = addAccount(QStringLiteral("shop@x.com"), QString(), 1, server.port());
    struct Case {
        const char *name;
        QString account;
        bool queueExists;
        QueueSender::OpenResult expected;
    };
    // A blank key is refused just as an unknown one is, and an empty queue file still opens.
    const Case cases[] = {
        {"unknown account", QStringLiteral("NO SUCH KEY"), true, QueueSender::OpenResult::UnknownAccount},
        {"blank account", QString(), true, QueueSender::OpenResult::UnknownAccount},
        {"missing queue", account, false, QueueSender::OpenResult::QueueUnopenable},
        {"empty queue", account, true, QueueSender::OpenResult::Opened},
    };
    for (const Case &c : cases) {
        // The file is removed each round so the missing-queue case really has none; writeQueue({})
        // then gives the other cases an empty queue.
        QFile::remove(defaultQueue());
        if (c.queueExists)
            writeQueue({});
        QueueSender sender;
        sender.Connection = connection();
        sender.MailAccountRecID = c.account;
        EXPECT_EQ(sender.open(), c.expected) << c.name;
        // Total stays 0 both when open is refused and when the queue is empty.
        EXPECT_EQ(sender.Total(), 0) << c.name;
    }
}

TEST_F(QueueSending, TheAccountsSettingsReachTheClientAndPortZeroMeans25)
{
    struct Case {
        const char *name;
        quint16 port;
        qint32 auth;
        qint32 expectedPort;
        bool expectedAuth;
    };
    // Port 0 becomes 25. UseAuthentication is true for any non-zero auth value, so 2 logs in just
    // as 1 would.
    const Case cases[] = {
        {"port 0", 0, 0, 25, false},
        {"own port, any auth value but 0 logs in", 2525, 2, 2525, true},
    };
    writeQueue({});
    for (const Case &c : cases) {
        QueueSender sender;
        sender.Connection = connection();
        sender.MailAccountRecID = addAccount(QStringLiteral("shop@x.com"), QStringLiteral("Shop"), 0, c.port, c.auth);
        ASSERT_EQ(sender.open(), QueueSender::OpenResult::Opened) << c.name;
        // client() is read only after a successful open, once the account's port, login choice,
        // sender and friendly name have reached it.
        EXPECT_EQ(sender.client()->Port, c.expectedPort) << c.name;
        EXPECT_EQ(sender.client()->UseAuthentication, c.expectedAuth) << c.name;
        EXPECT_EQ(sender.client()->Sender, QStringLiteral("shop@x.com")) << c.name;
        EXPECT_EQ(sender.client()->SenderFriendly, QStringLiteral("Shop")) << c.name;
        EXPECT_EQ(sender.client()->MailServer(), QStringLiteral("127.0.0.1")) << c.name;
    }
}

TEST_F(QueueSending, AServerThatRefusesAStepOfTheSessionEndsItWithThatCodeAndNoSentRow)
{
    using P = ScriptedSmtpPeer;
    // A two-line EHLO answer that offers AUTH LOGIN, so the case with auth 1 goes on to log in.
    const QByteArray authLogin = "250-x\r\n250 AUTH LOGIN\r\n";
    struct Case {
        const char *name;
        qint32 auth;
        P::Script script;
        qint32 code;
        QString refusedCommand; // the client's line the refusal answered
        QString reason;
    };
    // Each script lists the peer's replies in order, and the client sends one line for each reply
    // after the greeting, QUIT taking the last. With auth 1 the refusal meets the password. With
    // auth 0 the client skips the login and is refused at MAIL FROM or at RCPT TO. The escape byte
    // in the 550 reply is dropped, while "[31m" stays.
    const Case cases[] = {
        {"454 to the password", 1,
         {P::reply("220 x\r\n"), P::reply(authLogin), P::reply("334 VXNlcm5hbWU6\r\n"),
          P::reply("334 UGFzc3dvcmQ6\r\n"), P::reply("454 try later\r\n"), P::reply("221 bye\r\n")},
         454, QString(), "The server answered: try later"},
        {"530 to MAIL FROM", 0,
         {P::reply("220 x\r\n"), P::reply("250 x\r\n"), P::reply("530 auth first\r\n"), P::reply("221 bye\r\n")},
         530, QStringLiteral("MAIL FROM: <shop@x.com>"), "The server answered: auth first"},
        // The reply's lines, joined, with anything but plain text taken out.
        {"550 to RCPT TO", 0,
         {P::reply("220 x\r\n"), P::reply("250 x\r\n"), P::reply("250 ok\r\n"),
          P::reply("550-5.1.1 <ann@y.com>: no\x1b[31m such\r\n550 user\r\n"), P::reply("221 bye\r\n")},
         550, QStringLiteral("RCPT TO: <ann@y.com>"), "The server answered: 5.1.1 <ann@y.com>: no [31m such user"},
    };
    for (const Case &c : cases) {
        ScriptedSmtpPeer peer({c.script});
        const QString account = addAccount(QStringLiteral("shop@x.com"), QString(), 0, peer.port(), c.auth);
        writeQueue({line("ann@y.com", messageFile(QStringLiteral("offer.txt")), "A1")});
        QueueSender sender;
        EXPECT_EQ(sendAll(sender, account), QList<qint32>{c.code}) << c.name;
        EXPECT_EQ(sender.Failed(), 1) << c.name;
        EXPECT_EQ(sender.LastFailureCode(), c.code) << c.name;
        EXPECT_EQ(sender.LastFailureReason(), c.reason) << c.name;
        // The line's address is listed as failed whichever step was refused, and no sent row is
        // written.
        EXPECT_EQ(sender.FailedAddresses(), QStringList{QStringLiteral("ann@y.com")}) << c.name;
        EXPECT_TRUE(sentRows().isEmpty()) << c.name;
        // The peer records the client's lines on its own, so the test waits up to 5000 ms for the
        // first connection to end with QUIT before counting them.
        ASSERT_TRUE(TestWait::until([&] { return !peer.connections().isEmpty()
                                                 && peer.connections()[0].lines.endsWith(QStringLiteral("QUIT")); },
                                    5000))
            << c.name;
        const QStringList lines = peer.connections()[0].lines;
        // Nothing but QUIT after the refusal.
        EXPECT_EQ(lines.size(), c.script.size() - 1) << c.name;
        if (!c.refusedCommand.isEmpty()) {
            // The refused command is the line just before QUIT; the password case leaves
            // refusedCommand empty, so that line is not compared.
            EXPECT_EQ(lines.value(lines.size() - 2), c.refusedCommand) << c.name;
        }
    }
}

} // namespace
