// From a campaign run to mail in the box: a campaign processed into a queue
// file, each queued line sent through qdMessage to a real SMTP server.
#include "tests/support/MailText.h"
#include "tests/support/QtPrinters.h"
#include "hbQDSupport/records/RecordSchema.h"
#include "tests/support/SmtpTestServer.h"
#include "tests/support/TempDatabase.h"
#include "hbQDSupport/mail/dvoESMTP.h"
#include "hbQDSupport/records/idgen.h"
#include "hbQDSupport/engine/qdCampaignProcessor.h"
#include "hbQDSupport/engine/qdMessage.h"
#include "hbQDSupport/records/qdclients.h"
#include "hbQDSupport/records/qdclientsmrktcmp.h"
#include "hbQDSupport/records/qdmrktcmp.h"
#include "hbQDSupport/records/qdmrktcmpitems.h"
#include "hbQDSupport/engine/qdmsgqueue.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

template <typename Record>
void save(Record &record, const std::shared_ptr<db::Connection> &connection, const std::shared_ptr<idgen> &ids)
{
    record.setConnection(connection);
    record.IDGenerator = ids;
    // Being a gtest ASSERT inside a helper, a failure returns only from save; the calling test
    // goes on.
    ASSERT_TRUE(record.SaveData()) << record.ErrorMessage.toStdString();
}

} // namespace

TEST(CampaignSend, EveryQueuedMemberReceivesTheMessageWithTheirFirstName)
{
    TempDatabase db;
    RecordSchema::ensure(*db.connection());
    const auto ids = std::make_shared<idgen>();
    QTemporaryDir dir;

    const QString messagePath = dir.filePath(QStringLiteral("welcome.txt"));
    QFile file(messagePath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[HEADER]\nSubject: Welcome\nReplace: FIRST\n[/HEADER]\nHello <!--FIRST-->, welcome aboard.\n");
    file.close();

    qdmrktcmp campaign;
    campaign.CampaignName = QStringLiteral("Welcome");
    // A type 2 campaign with one item; the members below joined the day before, at 09:00.
    campaign.CampaignType = 2;
    save(campaign, db.connection(), ids);
    qdmrktcmpitems item;
    item.CampaignRecID = campaign.RecID;
    item.MessageFileName = messagePath;
    save(item, db.connection(), ids);

    const QDate runDay = QDate::currentDate();
    const QStringList firstNames = {QStringLiteral("Ann"), QStringLiteral("Bob"), QStringLiteral("Cy")};
    QStringList addresses;
    for (const QString &first : firstNames) {
        qdclients contact;
        contact.First = first;
        // Addresses are the lower-cased first names, created in sorted order, so the sorted
        // received list can be compared with them directly.
        contact.Email = first.toLower() + QStringLiteral("@y.com");
        save(contact, db.connection(), ids);
        addresses << contact.Email;
        qdclientsmrktcmp member;
        // The member takes the account the contact holds after its save.
        member.Account = contact.Account;
        member.CampaignRecID = campaign.RecID;
        member.EffectiveDate = QDateTime(runDay.addDays(-1), QTime(9, 0));
        save(member, db.connection(), ids);
    }

    auto queue = std::make_shared<qdmsgqueue>();
    queue->setMessageQueueFileName(dir.filePath(qdmsgqueue::defaultFileName()));
    ASSERT_TRUE(queue->OpenQueueWrite());
    qdCampaignProcessor processor;
    processor.setConnection(db.connection());
    processor.IDGenerator = ids;
    processor.CampaignRecID = campaign.RecID;
    processor.CurrentDate = QDateTime(runDay, QTime(0, 0));
    processor.UseMessageQueue = true;
    processor.MessageQueue = queue;
    processor.LoadData();
    processor.Process();
    queue->CloseQueue();
    // One queued line per member.
    ASSERT_EQ(queue->Count(), 3);

    SmtpTestServer server;
    QString error;
    ASSERT_TRUE(server.start(&error)) << error.toStdString();
    // One client lent to every message of the queue, as the send window does.
    auto client = std::make_shared<dvoESMTP>();
    client->setMailServer(QStringLiteral("127.0.0.1"));
    client->Port = server.port();
    client->Sender = QStringLiteral("shop@x.com");
    client->CommandTimeout = 10;

    ASSERT_TRUE(queue->OpenQueueRead());
    int sent = 0;
    while (const auto line = queue->ReadMessage()) {
        auto contact = std::make_shared<qdclients>();
        contact->setConnection(db.connection());
        contact->Account = line->Account;
        // The contact is loaded by the queued line's account, so each message gets that member's
        // first name.
        contact->LoadData();
        ASSERT_FALSE(contact->Error) << contact->ErrorMessage.toStdString();
        qdMessage message;
        message.Connection = db.connection();
        message.OverrideSendingAccount = false;
        message.Client = contact;
        message.esmtp = client;
        message.setMessageFileName(line->MessageFileName);
        message.Recipient = line->Email;
        // Send must return 0 for each queued line.
        EXPECT_EQ(message.Send(), 0) << line->Email.toStdString();
        ++sent;
    }
    queue->CloseQueue();
    EXPECT_EQ(sent, 3);

    // Each message arrives in a session of its own: one message per session, with one recipient
    // each.
    ASSERT_TRUE(server.waitForSessions(3));
    QStringList received, messageIds;
    for (const SmtpTestServer::Session &session : server.sessions()) {
        ASSERT_EQ(session.messages.size(), 1);
        const SmtpTestServer::Message &m = session.messages.at(0);
        ASSERT_EQ(m.rcptTos.size(), 1);
        const QString to = m.rcptTos.at(0);
        // Finds the expected first name by the recipient's place in the address list.
        const QString first = firstNames.value(addresses.indexOf(to));
        EXPECT_TRUE(m.content.contains("Subject: Welcome\r\n"));
        EXPECT_TRUE(m.content.contains("\r\n\r\nHello " + first.toUtf8() + ", welcome aboard.\r\n"))
            << m.content.toStdString();
        received << to;
        // Every message is dated and has an ID of its own.
        const QString content = QString::fromUtf8(m.content);
        withoutDateAndId(content);
        // Keeps the text after "Message-ID: " up to the end of that line.
        messageIds << content.section(QStringLiteral("\r\nMessage-ID: "), 1).section(QStringLiteral("\r\n"), 0, 0);
    }
    received.sort();
    EXPECT_EQ(received, addresses);
    messageIds.removeDuplicates();
    // After duplicates are removed, three IDs remain: no two messages share one.
    EXPECT_EQ(messageIds.size(), 3);
}
