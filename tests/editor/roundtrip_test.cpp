#include "hbQDSupport/engine/QueueSender.h"
#include "hbQDSupport/engine/qdCampaignProcessor.h"
#include "hbQDSupport/engine/qdmsgqueue.h"
#include "hbQDSupport/mail/MimeText.h"
#include "hbQDSupport/records/qdclients.h"
#include "hbQDSupport/records/qdclientsmrktcmp.h"
#include "hbQDSupport/records/qdmrktcmp.h"
#include "hbQDSupport/records/qdmrktcmpitems.h"
#include "tests/editor/EditorFixture.h"
#include "tests/support/SmtpTestServer.h"

#include <QComboBox>
#include <QTest>

namespace {

class EditorToEngine : public EditorFixture
{
protected:
    template <typename Record>
    static void save(Record &record)
    {
        record.setConnection(connection());
        record.IDGenerator = ApplicationContext::RecordIdGenerator();
        ASSERT_TRUE(record.SaveData()) << record.ErrorMessage.toStdString();
    }
};

// A message written in the editor's window goes through a campaign run and
// the queue sender to a real SMTP server with everything it was given.
TEST_F(EditorToEngine, TheEngineSendsWhatTheEditorWrote)
{
    SmtpTestServer server;
    QString error;
    ASSERT_TRUE(server.start(&error)) << error.toStdString();
    qdsmtpaccounts account;
    account.Email = QStringLiteral("shop@x.com");
    account.MailServer = QStringLiteral("127.0.0.1");
    account.Port = server.port();
    account.Default = 1;
    save(account);

    newFrame();
    run(QStringLiteral("mnuFile_New"));
    frmDocument *d = frame->activeDocument();
    emit d->cmbMailAccounts->activated(1);
    d->txtSubject->insert(QStringLiteral("Grüße € offer"));
    QTest::keyClicks(d->txtFrom, QStringLiteral("The Shop"));
    QTest::keyClicks(d->txtReplyTo, QStringLiteral("reply@x.com"));
    d->rtfText->setPlainText(QStringLiteral("Dear <!--FIRST-->,\nour offer."));
    run(QStringLiteral("mnuMessage_PriorityHigh"));
    run(QStringLiteral("mnuMessage_SensitivityConfidential"));
    d->AddUserDefinedHeader(QStringLiteral("X-Campaign"), QStringLiteral("Spring 2024"));
    d->AddMergeField(QStringLiteral("FIRST"));
    const QString file = filePath(QStringLiteral("offer.txt"));
    {
        DialogScript script;
        script.file(file);
        run(QStringLiteral("mnuFile_Save"));
    }

    qdmrktcmp campaign;
    campaign.CampaignName = QStringLiteral("Spring");
    campaign.CampaignType = 0;
    campaign.CampaignEffectiveDate = QDateTime(QDate(2024, 1, 1), QTime(0, 0));
    save(campaign);
    qdmrktcmpitems item;
    item.CampaignRecID = campaign.RecID;
    item.Interval = 0;
    item.MessageFileName = file;
    save(item);
    qdclients contact;
    contact.First = QStringLiteral("Ann");
    contact.Email = QStringLiteral("ann@y.com");
    save(contact);
    qdclientsmrktcmp member;
    member.Account = contact.Account;
    member.CampaignRecID = campaign.RecID;
    member.EffectiveDate = QDateTime(QDate(2024, 1, 1), QTime(0, 0));
    save(member);

    const QString queuePath = filePath(QStringLiteral("queue.txt"));
    auto queue = std::make_shared<qdmsgqueue>();
    queue->setMessageQueueFileName(queuePath);
    ASSERT_TRUE(queue->OpenQueueWrite());
    qdCampaignProcessor processor;
    processor.setConnection(connection());
    processor.IDGenerator = ApplicationContext::RecordIdGenerator();
    processor.CampaignRecID = campaign.RecID;
    processor.UseMessageQueue = true;
    processor.MessageQueue = queue;
    processor.LoadData();
    processor.Process();
    queue->CloseQueue();

    QueueSender sender;
    sender.Connection = connection();
    sender.IDGenerator = ApplicationContext::RecordIdGenerator();
    sender.MessageQueueFileName = queuePath;
    sender.MailAccountRecID = account.RecID;
    ASSERT_EQ(sender.open(), QueueSender::OpenResult::Opened);
    while (const auto line = sender.readNext())
        EXPECT_EQ(sender.send(*line), 0);
    sender.close();
    ASSERT_TRUE(server.waitForSessions(1));
    ASSERT_EQ(server.messageCount(), 1);

    const SmtpTestServer::Message &received = server.sessions()[0].messages[0];
    EXPECT_EQ(received.mailFrom, QStringLiteral("shop@x.com"));
    EXPECT_EQ(received.rcptTos, QStringList{QStringLiteral("ann@y.com")});
    const QByteArray content = received.content;
    // The subject as the editor had it, encoded for the wire.
    EXPECT_TRUE(content.contains("Subject: " + MimeText::headerValue(QStringLiteral("Grüße € offer")).toUtf8()))
        << content.constData();
    EXPECT_TRUE(content.contains("The Shop")) << content.constData();
    EXPECT_TRUE(content.contains("Reply-To: reply@x.com")) << content.constData();
    EXPECT_TRUE(content.contains("X-Priority: 1")) << content.constData();
    EXPECT_TRUE(content.contains("Sensitivity: Confidential")) << content.constData();
    EXPECT_TRUE(content.contains("X-Campaign: Spring 2024")) << content.constData();
    EXPECT_TRUE(content.contains("Dear Ann,")) << content.constData();
}

} // namespace
