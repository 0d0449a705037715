#pragma once

#include "common/ApplicationContext.h"
#include "hbQDSupport/db/Recordset.h"
#include "hbQDSupport/records/RecordSchema.h"
#include "hbQDSupport/records/idgen.h"
#include "hbQDSupport/records/qdclients.h"
#include "hbQDSupport/records/qdclientsmrktcmp.h"
#include "hbQDSupport/records/qdmrktcmp.h"
#include "tests/support/TempDatabase.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

// A database file with every table, on the application's connection (so the
// commands and windows of the main program work on it), and helpers that
// put contacts, campaigns and memberships into it.
class ListsFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ApplicationContext::DbConnection()->Open(db.connectionString());
        RecordSchema::ensure(*connection());
        ApplicationContext::AppTitle = QStringLiteral("Harborlyn Tessaline v1.0");
        ApplicationContext::HeaderImagesPath.clear();
    }
    void TearDown() override { ApplicationContext::DbConnection()->Close(); }

    static std::shared_ptr<db::Connection> connection() { return ApplicationContext::DbConnection(); }
    static std::shared_ptr<idgen> ids() { return ApplicationContext::RecordIdGenerator(); }

    static QString addCampaign(const QString &name)
    {
        qdmrktcmp campaign;
        campaign.setConnection(connection());
        campaign.IDGenerator = ids();
        campaign.CampaignName = name;
        EXPECT_TRUE(campaign.SaveData());
        return campaign.RecID;
    }
    static QString addContact(const QString &email, const std::function<void(qdclients &)> &fill = {})
    {
        qdclients contact;
        contact.setConnection(connection());
        contact.IDGenerator = ids();
        contact.Email = email;
        if (fill)
            fill(contact);
        EXPECT_TRUE(contact.SaveData());
        return contact.Account;
    }
    static void addMember(const QString &account, const QString &campaign,
                          const QDateTime &effective = QDateTime(QDate(2020, 1, 2), QTime(0, 0)))
    {
        qdclientsmrktcmp member;
        member.setConnection(connection());
        member.IDGenerator = ids();
        member.Account = account;
        member.CampaignRecID = campaign;
        member.EffectiveDate = effective;
        EXPECT_TRUE(member.SaveData());
    }

    // The members of a list as their addresses, sorted.
    static QStringList membersOf(const QString &campaign)
    {
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT qdclients.Email FROM qdclientsmrktcmp INNER JOIN qdclients "
                               "ON qdclients.Account = qdclientsmrktcmp.Account "
                               "WHERE CampaignRecID = ? ORDER BY qdclients.Email"),
                connection(), QVariantList{campaign}, db::adOpenStatic);
        QStringList out;
        for (; !rs.Eof(); rs.MoveNext())
            out << rs.Fields(0).toString();
        return out;
    }
    // "address|effective date" of each membership of a list, by address.
    static QStringList datedMembersOf(const QString &campaign)
    {
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT qdclients.Email, qdclientsmrktcmp.EffectiveDate FROM qdclientsmrktcmp "
                               "INNER JOIN qdclients ON qdclients.Account = qdclientsmrktcmp.Account "
                               "WHERE CampaignRecID = ? ORDER BY qdclients.Email"),
                connection(), QVariantList{campaign}, db::adOpenStatic);
        QStringList out;
        for (; !rs.Eof(); rs.MoveNext())
            out << rs.Fields(0).toString() + u'|' + rs.Fields(1).toDateTime().toString(Qt::ISODate);
        return out;
    }

    static QString todayMidnight() { return QDate::currentDate().startOfDay().toString(Qt::ISODate); }

    TempDatabase db;
};
