#include "app/sending/SendSummary.h"
#include "app/sending/SendingGuard.h"
#include "app/sending/frmSendMail.h"
#include "hbQDSupport/engine/QueueSender.h"
#include "tests/app/sending/SendingFixture.h"
#include "tests/support/DatabasePeer.h"
#include "tests/support/DialogScript.h"
#include "tests/support/SmtpTestServer.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <gmock/gmock.h>
#include <sys/stat.h>

namespace {

class SendWindow : public SendingFixture
{
protected:
    // Opens the send window as the launcher does and runs the send; the
    // window is gone afterwards.
    void send(const QString &account, qint16 saveHistory = 1, const std::function<void(frmSendMail *)> &during = {})
    {
        QPointer<frmSendMail> window = new frmSendMail;
        window->setConnection(connection());
        window->setIDGenerator(ids());
        window->setMessageQueueFileName(defaultQueue());
        window->setMailAccountRecID(account);
        window->setSaveHistory(saveHistory);
        window->show();
        QTimer watch;
        if (during) {
            watch.setInterval(0);
            QObject::connect(&watch, &QTimer::timeout, window, [&] { during(window); });
            watch.start();
        }
        window->SendQueue();
        watch.stop();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull()); // the window unloads itself
    }

    QList<qdCampaignMsg> fiveLines()
    {
        const QString file = messageFile(QStringLiteral("offer.txt"));
        QList<qdCampaignMsg> lines;
        for (int i = 1; i <= 5; ++i)
            lines << line(QStringLiteral("m%1@y.com").arg(i), file, QStringLiteral("A%1").arg(i));
        return lines;
    }
};

MATCHER_P(Matches, pattern, "")
{
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(arg).hasMatch();
}

TEST_F(SendWindow, AbortOrAFrameCloseDuringTheFirstMessageAsksThenStopsOrGoesOn)
{
    SmtpTestServer server;
    ASSERT_TRUE(server.start());
    const QString account = addAccount(QStringLiteral("shop@x.com"), QString(), 1, server.port());
    struct Case {
        const char *name;
        bool byFrame;
        bool confirm;
        int sent;
        QString summary;
    };
    const Case cases[] = {
        {"abort, yes", false, true, 1, "Process Aborted By User\\.  1 Messages Sent\\.  Elapsed Time: 00:00:0\\d"},
        {"abort, no", false, false, 5, "Send Process Complete\\.  5 Messages Sent\\. Elapsed Time: 00:00:0\\d"},
        {"frame close, yes", true, true, 1, "Process Aborted By User\\.  1 Messages Sent\\.  Elapsed Time: 00:00:0\\d"},
    };
    int delivered = 0;
    for (const Case &c : cases) {
        connection()->Execute(QStringLiteral("DELETE FROM qdsentitems"));
        writeQueue(fiveLines());
        DialogScript script;
        if (c.confirm)
            script.yes().ok();
        else
            script.no().ok();
        bool stopped = false;
        QString statusWhenStopped;
        send(account, 1, [&](frmSendMail *w) {
            // The first line is always shown, and events run, before it is sent.
            if (stopped || !w->lblStatus->text().endsWith(QStringLiteral("(1 Of 5)")))
                return;
            stopped = true;
            statusWhenStopped = w->lblStatus->text();
            if (c.byFrame)
                w->close();
            else
                QTest::mouseClick(w->CommandCancel, Qt::LeftButton);
        });
        EXPECT_EQ(statusWhenStopped, QStringLiteral("Processing m1@y.com (1 Of 5)")) << c.name;
        ASSERT_EQ(script.prompts().size(), 2) << c.name;
        EXPECT_EQ(script.prompts()[0], QStringLiteral("Confirm Aborting Message Send Process?")) << c.name;
        EXPECT_THAT(script.prompts()[1], Matches(c.summary)) << c.name;
        EXPECT_EQ(count(QStringLiteral("qdsentitems")), c.sent) << c.name;
        delivered += c.sent;
        EXPECT_TRUE(server.waitForSessions(delivered)) << c.name;
        EXPECT_EQ(server.messageCount(), delivered) << c.name;
    }
}

TEST_F(SendWindow, RunsThatCannotSendEndWithTheirOwnBox)
{
    const QString account = addAccount(QStringLiteral("shop@x.com"), QString(), 1, 9);
    struct Case {
        const char *name;
        bool queue;
        QString account;
        QString testMode;
        QString testAddress;
        QString box;
    };
    const Case cases[] = {
        {"empty queue", true, account, "", "", "Send Process Complete.  0 Messages Sent. Elapsed Time: 00:00:00"},
        {"missing queue", false, account, "", "", "Error Opening Message Queue."},
        {"account gone", true, "GONE", "", "",
         "Cannot Send Messages.  The Selected Mail Account No Longer Exists."},
        {"test mode without address", true, account, "y", " ",
         "Cannot Send.  Test Mode Is On But No Test Email Address Is Set.  Set A Test Address Or Turn Test Mode Off."},
    };
    for (const Case &c : cases) {
        QFile::remove(defaultQueue());
        if (c.queue)
            writeQueue({});
        setTestMode(c.testMode, c.testAddress);
        DialogScript script;
        script.ok();
        send(c.account);
        EXPECT_EQ(script.prompts(), QStringList{c.box}) << c.name;
        EXPECT_EQ(script.asked().value(0).kind,
                  c.box.startsWith(QStringLiteral("Send Process Complete")) ? DialogSeam::Kind::Information
                                                                            : DialogSeam::Kind::Error)
            << c.name;
        EXPECT_FALSE(SendingGuard::instance().sending()) << c.name;
    }
}

TEST_F(SendWindow, ASentMessageThatCannotBeRecordedStopsTheSendAndSaysSo)
{
    SmtpTestServer server;
    ASSERT_TRUE(server.start());
    const QString account = addAccount(QStringLiteral("shop@x.com"), QString(), 1, server.port());
    writeQueue(fiveLines());
    DatabasePeer peer(DatabasePeer::Mode::WriteLock, db.path()); // longer than the busy wait
    ASSERT_TRUE(peer.ready());
    DialogScript script;
    script.ok();
    send(account);
    ASSERT_EQ(script.prompts().size(), 1);
    EXPECT_EQ(script.asked().value(0).kind, DialogSeam::Kind::Error);
    EXPECT_THAT(script.prompts()[0],
                Matches("Send Process Stopped\\.  1 Messages Sent\\. Elapsed Time: 00:00:\\d\\d  1 Message Was "
                        "Accepted By The Server But Could Not Be Recorded As Sent \\(database is locked\\)\\.  "
                        "No Further Messages Were Sent\\."));
    ASSERT_TRUE(server.waitForSessions(1));
    EXPECT_FALSE(server.waitForSessions(2, 500)) << "nothing after the message that was not recorded";
    EXPECT_EQ(server.messageCount(), 1);
    EXPECT_EQ(peer.stop(), 0);
    EXPECT_EQ(count(QStringLiteral("qdsentitems")), 0);
}

TEST_F(SendWindow, ASendToAClosedPortSaysWhyAndListsTheAddresses)
{
    QTcpServer probe; // a loopback port nobody listens on
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 closed = probe.serverPort();
    probe.close();
    const QString account = addAccount(QStringLiteral("shop@x.com"), QString(), 1, closed);
    writeQueue(fiveLines().mid(0, 2));
    DialogScript script;
    script.ok();
    const mode_t umask = ::umask(0); // the list lists addresses: no umask may open it to others
    send(account);
    ::umask(umask);
    ASSERT_EQ(script.prompts().size(), 1);
    EXPECT_EQ(script.asked().value(0).kind, DialogSeam::Kind::Error);
    const QString list = QueueSender::defaultFailureListFileName();
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                      | QFile::WriteOther | QFile::ExeOther;
    EXPECT_EQ(QFileInfo(list).permissions() & others, QFile::Permissions());
    EXPECT_EQ(script.prompts()[0].section(QStringLiteral("00:00:0"), 1).mid(1),
              QStringLiteral("  2 Messages Could Not Be Sent (Last Error 999: Connection refused).  Not Sent To: "
                             "m1@y.com, m2@y.com.  Every Failed Address And Its Reason Is Listed In \"")
                  + list + QStringLiteral("\"."));
    QFile file(list);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()),
              QStringLiteral("Address\tError\tReason\nm1@y.com\t999\tConnection refused\nm2@y.com\t999\tConnection refused\n"));
    EXPECT_EQ(count(QStringLiteral("qdsentitems")), 0);
}

TEST_F(SendWindow, InTestModeEveryMessageGoesToTheTestAddress)
{
    SmtpTestServer server;
    ASSERT_TRUE(server.start());
    const QString account = addAccount(QStringLiteral("shop@x.com"), QString(), 1, server.port());
    writeQueue(fiveLines().mid(0, 2));
    setTestMode(QStringLiteral("Y"), QStringLiteral("tester@x.com"));
    DialogScript script;
    script.ok();
    send(account);
    ASSERT_TRUE(server.waitForSessions(2));
    for (const SmtpTestServer::Session &session : server.sessions())
        EXPECT_EQ(session.messages.value(0).rcptTos, QStringList{QStringLiteral("tester@x.com")});
    EXPECT_EQ(rows(QStringLiteral("SELECT Account FROM qdsentitems ORDER BY Account")),
              (QStringList{QStringLiteral("A1"), QStringLiteral("A2")}));
}

TEST(SendSummaryTexts, ElapsedTimeAndTheClosingSummary)
{
    struct Case {
        const char *name;
        qint64 seconds;
        QString elapsed;
    };
    const Case times[] = {
        {"none", 0, "00:00:00"},
        {"under a minute", 59, "00:00:59"},
        {"an hour and a bit", 3 * 3600 + 4 * 60 + 5, "03:04:05"},
        {"past a day", 26 * 3600 + 3 * 60 + 9, "26:03:09"},
    };
    for (const Case &c : times)
        EXPECT_EQ(SendSummary::elapsedText(c.seconds), c.elapsed) << c.name;

    // The outcome's fields in their order; the failure list is named when an address is.
    struct Summary {
        const char *name;
        bool aborted;
        qint32 handled, failed, code, skipped;
        QString reason;
        QStringList addresses;
        QString listError;
        QString text;
    };
    const Summary summaries[] = {
        {"all sent", false, 3, 0, 0, 0, {}, {}, {}, "Send Process Complete.  3 Messages Sent. Elapsed Time: 00:00:05"},
        {"aborted", true, 2, 0, 0, 0, {}, {}, {}, "Process Aborted By User.  2 Messages Sent.  Elapsed Time: 00:00:05"},
        {"one failed, without a reason", false, 3, 1, 550, 0, {}, {}, {},
         "Send Process Complete.  2 Messages Sent. Elapsed Time: 00:00:05  1 Message Could Not Be Sent (Last Error 550)."},
        {"one failed, its reason and address", false, 3, 1, 550, 0, "The server answered: 5.1.1 User unknown",
         {"b@y.com"}, {},
         "Send Process Complete.  2 Messages Sent. Elapsed Time: 00:00:05  1 Message Could Not Be Sent (Last Error "
         "550: The server answered: 5.1.1 User unknown).  Not Sent To: b@y.com.  Every Failed Address And Its Reason "
         "Is Listed In \"/data/~sendfailures.txt\"."},
        {"aborted, seven failed, five named", true, 9, 7, 999, 0, "Connection refused",
         {"a@y", "b@y", "c@y", "d@y", "e@y", "f@y", "g@y"}, {},
         "Process Aborted By User.  2 Messages Sent.  Elapsed Time: 00:00:05  7 Messages Could Not Be Sent (Last Error "
         "999: Connection refused).  Not Sent To: a@y, b@y, c@y, d@y, e@y And 2 More.  Every Failed Address And Its "
         "Reason Is Listed In \"/data/~sendfailures.txt\"."},
        {"the list not written", false, 1, 1, 53, 0, "File not found: /m.txt", {"a@y"}, "No space left on device",
         "Send Process Complete.  0 Messages Sent. Elapsed Time: 00:00:05  1 Message Could Not Be Sent (Last Error "
         "53: File not found: /m.txt).  Not Sent To: a@y.  The List Of Failed Addresses Could Not Be Written: No space "
         "left on device."},
        {"a line skipped", false, 3, 0, 0, 1, {}, {}, {},
         "Send Process Complete.  3 Messages Sent. Elapsed Time: 00:00:05  1 Queue Line Could Not Be Read."},
    };
    for (const Summary &c : summaries) {
        SendSummary::Outcome outcome;
        outcome.aborted = c.aborted;
        outcome.handled = c.handled;
        outcome.failed = c.failed;
        outcome.lastFailureCode = c.code;
        outcome.skippedLines = c.skipped;
        outcome.lastFailureReason = c.reason;
        outcome.failedAddresses = c.addresses;
        outcome.failureList = c.addresses.isEmpty() ? QString() : QStringLiteral("/data/~sendfailures.txt");
        outcome.failureListError = c.listError;
        EXPECT_EQ(SendSummary::text(outcome, QStringLiteral("00:00:05")), c.text) << c.name;
    }
    SendSummary::Outcome stopped;
    stopped.handled = 4;
    stopped.failed = 1;
    stopped.lastFailureCode = 550;
    stopped.notRecorded = true;
    stopped.notRecordedReason = QStringLiteral("disk full");
    EXPECT_EQ(SendSummary::text(stopped, QStringLiteral("00:00:05")),
              QStringLiteral("Send Process Stopped.  3 Messages Sent. Elapsed Time: 00:00:05  1 Message Could Not Be "
                             "Sent (Last Error 550).  1 Message Was Accepted By The Server But Could Not Be Recorded "
                             "As Sent (disk full).  No Further Messages Were Sent."));
}

} // namespace
