#pragma once

#include "hbQDSupport/core/AppPaths.h"
#include "hbQDSupport/db/Recordset.h"
#include "hbQDSupport/engine/qdmsgqueue.h"
#include "hbQDSupport/records/RecordSchema.h"
#include "hbQDSupport/records/idgen.h"
#include "hbQDSupport/records/qdclients.h"
#include "hbQDSupport/records/qdclientsmrktcmp.h"
#include "hbQDSupport/records/qdmrktcmp.h"
#include "hbQDSupport/records/qdmrktcmphistory.h"
#include "hbQDSupport/records/qdmrktcmpitems.h"
#include "hbQDSupport/records/qdsinglemessageconfig.h"
#include "hbQDSupport/records/qdsmtpaccounts.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/QueryRows.h"
#include "tests/support/TempDatabase.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A fresh database file and helpers that put accounts, campaigns, members,
// message files and queue files in place: the sends' data without a window.
// The helpers are static, so a test's lambdas reach them; they work on the
// connection a fixture's SetUp chose (the file's own here, the programs'
// shared one in SendingFixture).
class SendingData : public ::testing::Test
{
protected:
    void SetUp() override
    {
        useConnection(db.connection(), std::make_shared<idgen>());
        QFile::remove(defaultQueue());
    }
    void TearDown() override { useConnection(nullptr, nullptr); }

    static std::shared_ptr<db::Connection> connection() { return s_connection; }
    static std::shared_ptr<idgen> ids() { return s_ids; }
    static QString defaultQueue() { return AppPaths::dataFolder() + QStringLiteral("/~mqueue.txt"); }

    // The connection every helper writes through, given every table.
    static void useConnection(const std::shared_ptr<db::Connection> &connection, const std::shared_ptr<idgen> &ids)
    {
        s_connection = connection;
        s_ids = ids;
        if (connection)
            RecordSchema::ensure(*connection);
    }

    template <typename Record>
    static void save(Record &record)
    {
        record.setConnection(connection());
        record.IDGenerator = ids();
        ASSERT_TRUE(record.SaveData()) << record.ErrorMessage.toStdString();
    }

    static QString addAccount(const QString &email, const QString &friendly = QString(), qint32 isDefault = 0,
                              quint16 port = 25, qint32 auth = 0)
    {
        qdsmtpaccounts account;
        account.Email = email;
        account.EmailFriendly = friendly;
        account.Default = isDefault;
        account.MailServer = QStringLiteral("127.0.0.1");
        account.Port = port;
        account.UseAuthentication = auth;
        save(account);
        return account.RecID;
    }
    static QString addCampaign(const QString &name, qint32 type, qint32 disabled = 0,
                               const QDate &start = QDate(2024, 3, 1))
    {
        qdmrktcmp campaign;
        campaign.CampaignName = name;
        campaign.CampaignType = type;
        campaign.Disabled = disabled;
        campaign.Interval = 1;
        campaign.CampaignEffectiveDate = QDateTime(start, QTime(0, 0));
        save(campaign);
        return campaign.RecID;
    }
    static QString addItem(const QString &campaign, qint32 interval, const QString &file)
    {
        qdmrktcmpitems item;
        item.CampaignRecID = campaign;
        item.Interval = interval;
        item.MessageFileName = file;
        save(item);
        return item.RecID;
    }
    // A contact (first name and address) in a campaign since the given day.
    static QString addMember(const QString &campaign, const QString &first, const QString &email,
                             const QDate &since)
    {
        qdclients contact;
        contact.First = first;
        contact.Email = email;
        save(contact);
        qdclientsmrktcmp member;
        member.Account = contact.Account;
        member.CampaignRecID = campaign;
        member.EffectiveDate = QDateTime(since, QTime(0, 0));
        save(member);
        return contact.Account;
    }
    // A single-send rule: recipients of the file (or "*.*") join the campaign.
    static QString addRule(const QString &file, const QString &campaign)
    {
        qdsinglemessageconfig rule;
        rule.MessageFileName = file;
        rule.CampaignRecID = campaign;
        save(rule);
        return rule.RecID;
    }
    // A message file that greets the contact by first name.
    QString messageFile(const QString &name, const QString &subject = QStringLiteral("Hello"))
    {
        return writeTestFile(QDir(files.path()), name,
                             "[HEADER]\nSubject: " + subject.toUtf8()
                                 + "\nReplace: FIRST\n[/HEADER]\nDear <!--FIRST-->, this is " + name.toUtf8()
                                 + ".\n");
    }
    // Writes a queue file of the given lines (the default queue when no path is given).
    static QString writeQueue(const QList<qdCampaignMsg> &lines, const QString &path = defaultQueue())
    {
        qdmsgqueue queue;
        queue.setMessageQueueFileName(path);
        EXPECT_TRUE(queue.OpenQueueWrite());
        for (const qdCampaignMsg &line : lines)
            queue.WriteMessage(line);
        queue.CloseQueue();
        return path;
    }
    static qdCampaignMsg line(const QString &email, const QString &file, const QString &account = QString(),
                              const QString &type = QStringLiteral("1"))
    {
        qdCampaignMsg msg;
        msg.Email = email;
        msg.MessageFileName = file;
        msg.Account = account;
        msg.CampaignItemRecID = QStringLiteral("ITEM");
        msg.CampaignName = QStringLiteral("Spring");
        msg.CampaignRecID = QStringLiteral("CAMPAIGN");
        msg.HistoryRecID = QStringLiteral("RUN");
        msg.CampaignType = type;
        msg.SendDate = QStringLiteral("2024-05-06");
        return msg;
    }

    // Rows of one query, each as its columns' texts joined by "|".
    static QStringList rows(const QString &sql, const QVariantList &params = {})
    {
        return queryRows(connection(), sql, params);
    }
    static int count(const QString &table)
    {
        return rows(QStringLiteral("SELECT COUNT(*) FROM ") + table).value(0).toInt();
    }

    TempDatabase db;
    QTemporaryDir files;

private:
    inline static std::shared_ptr<db::Connection> s_connection;
    inline static std::shared_ptr<idgen> s_ids;
};
