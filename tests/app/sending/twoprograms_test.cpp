// Two copies of the program on one database: the second is refused while
// the first processes and sends, whether the two share a data folder or each
// has its own, and a lock left by a copy that died is taken over. The copies
// are real processes (hbqd_send_child) sending to a real SMTP sink.
#include "app/sending/SendingCommands.h"
#include "app/sending/SendingGuard.h"
#include "tests/app/sending/SendingFixture.h"
#include "tests/support/DialogScript.h"
#include "tests/support/SmtpTestServer.h"

#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

namespace {

const QString BusyBox = QStringLiteral("BOX\tCannot Continue.  ") + SendingGuard::busyText();

class TwoPrograms : public SendingFixture
{
protected:
    void SetUp() override
    {
        SendingFixture::SetUp();
        QString error;
        ASSERT_TRUE(server.start(&error)) << error.toStdString();
        account = addAccount(QStringLiteral("shop@x.com"), QString(), 1, server.port());
        offer = messageFile(QStringLiteral("offer.txt"));
    }
    void TearDown() override
    {
        for (QProcess *copy : {&first, &second}) {
            copy->kill();
            copy->waitForFinished();
        }
        SendingFixture::TearDown();
    }

    // n queue lines of campaign type 2 (sent items are recorded), m001@y.com on.
    QString queueOf(int n, const QString &name)
    {
        QList<qdCampaignMsg> lines;
        for (int i = 1; i <= n; ++i)
            lines << line(QStringLiteral("m%1@y.com").arg(i, 3, 10, QLatin1Char('0')), offer,
                          QStringLiteral("A%1").arg(i), QStringLiteral("2"));
        return writeQueue(lines, QDir(files.path()).filePath(name));
    }
    void start(QProcess &copy, const QString &queue)
    {
        copy.start(QStringLiteral(HBQD_SEND_CHILD), {db.path(), queue, account, QStringLiteral("1")});
        ASSERT_TRUE(copy.waitForStarted());
    }
    // A copy that processes the campaign and sends it, on a data folder of its own.
    void startProcessing(QProcess &copy, const QString &dataFolder, const QString &campaign)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HBQD_HOME"), dataFolder);
        copy.setProcessEnvironment(environment);
        copy.start(QStringLiteral(HBQD_SEND_CHILD), {db.path(), QStringLiteral("process"), campaign});
        ASSERT_TRUE(copy.waitForStarted());
    }
    // All recipients of every message the server took.
    QStringList recipients() const
    {
        QStringList all;
        for (const SmtpTestServer::Session &session : server.sessions())
            for (const SmtpTestServer::Message &message : session.messages)
                all += message.rcptTos;
        return all;
    }
    // What a copy printed once it has ended.
    static QString outputOf(QProcess &copy, int timeoutMs = 120000)
    {
        EXPECT_TRUE(copy.waitForFinished(timeoutMs));
        return QString::fromUtf8(copy.readAllStandardOutput());
    }

    SmtpTestServer server;
    QString account, offer;
    QProcess first, second;
};

TEST_F(TwoPrograms, TheSecondCopyIsRefusedAndEveryAddressGetsOneMessage)
{
    const QString queue = queueOf(300, QStringLiteral("three-hundred.txt"));
    start(first, queue);
    ASSERT_TRUE(server.waitForSessions(1, 60000)) << "the first copy sends";

    start(second, queue);
    EXPECT_EQ(outputOf(second, 60000).trimmed(), BusyBox);
    {
        // This program is a copy too: processing and sending are refused here.
        DialogScript script;
        script.ok().ok();
        ProcessCampaigns(nullptr);
        SendMessageQueue(nullptr, SendQueueRequest{queue, account, 1});
        EXPECT_EQ(script.prompts(), QStringList(2, BusyBox.mid(4)));
    }

    ASSERT_TRUE(server.waitForSessions(300, 120000));
    EXPECT_TRUE(outputOf(first).startsWith(QStringLiteral("BOX\tSend Process Complete.  300 Messages Sent.")));
    const QStringList sent = recipients();
    EXPECT_EQ(sent.size(), 300);
    EXPECT_EQ(QSet<QString>(sent.cbegin(), sent.cend()).size(), 300) << "no address twice";
    EXPECT_EQ(count(QStringLiteral("qdsentitems")), 300);
    EXPECT_FALSE(QFile::exists(QueueLock::lockFilePath())) << "the lock goes with its send";
}

TEST_F(TwoPrograms, CopiesWithDataFoldersOfTheirOwnOnOneDatabaseSendEveryMessageOnce)
{
    const QString campaign = addCampaign(QStringLiteral("News"), 2);
    addItem(campaign, 1, offer);
    connection()->BeginTrans();
    for (int i = 1; i <= 1000; ++i)
        addMember(campaign, QStringLiteral("M%1").arg(i), QStringLiteral("m%1@y.com").arg(i, 4, 10, QLatin1Char('0')),
                  QDate::currentDate().addDays(-1));
    connection()->CommitTrans();
    QTemporaryDir firstHome, secondHome;

    startProcessing(first, firstHome.path(), campaign);
    ASSERT_TRUE(server.waitForSessions(1, 60000)) << "the first copy processed and sends";
    EXPECT_TRUE(QFile::exists(QueueLock::databaseLockPath(db.path())));
    startProcessing(second, secondHome.path(), campaign);
    EXPECT_EQ(outputOf(second, 60000).trimmed(), BusyBox);
    // Nor may it send a queue of its own.
    second.start(QStringLiteral(HBQD_SEND_CHILD), {db.path(), queueOf(3, QStringLiteral("own.txt")), account,
                                                   QStringLiteral("1")});
    EXPECT_EQ(outputOf(second, 60000).trimmed(), BusyBox);

    // The sink's reports are read while it works (they would fill its pipe).
    ASSERT_TRUE(server.waitForSessions(1000, 240000));
    const QStringList said = outputOf(first).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(said.size(), 2) << said.join(u'\n').toStdString();
    EXPECT_EQ(said[0], QStringLiteral("BOX\tConfirm Processing Campaign?"));
    EXPECT_TRUE(said[1].startsWith(QStringLiteral("BOX\tSend Process Complete.  1000 Messages Sent."))) << said[1].toStdString();
    const QStringList sent = recipients();
    EXPECT_EQ(sent.size(), 1000);
    EXPECT_EQ(QSet<QString>(sent.cbegin(), sent.cend()).size(), 1000) << "no address twice";
    EXPECT_EQ(count(QStringLiteral("qdsentitems")), 1000);
    EXPECT_FALSE(QFile::exists(QueueLock::databaseLockPath(db.path()))) << "the lock goes with its send";
    EXPECT_FALSE(QFile::exists(firstHome.filePath(QStringLiteral("~mqueue.lock"))));
}

TEST_F(TwoPrograms, ALockLeftByACopyThatDiedIsTakenOver)
{
    start(first, queueOf(300, QStringLiteral("long.txt")));
    ASSERT_TRUE(server.waitForSessions(1, 60000));
    first.kill(); // no chance to release anything
    ASSERT_TRUE(first.waitForFinished());
    ASSERT_TRUE(QFile::exists(QueueLock::lockFilePath()));
    ASSERT_TRUE(QFile::exists(QueueLock::databaseLockPath(db.path())));

    start(second, queueOf(3, QStringLiteral("short.txt")));
    EXPECT_TRUE(outputOf(second).startsWith(QStringLiteral("BOX\tSend Process Complete.  3 Messages Sent.")));
    EXPECT_FALSE(QFile::exists(QueueLock::lockFilePath()));
    EXPECT_FALSE(QFile::exists(QueueLock::databaseLockPath(db.path())));
}

} // namespace
