#pragma once

#include "hbQDSupport/records/CustomPropertyQueries.h"
#include "hbQDSupport/records/CustomValueCodec.h"
#include "common/ApplicationContext.h"
#include "hbQDSupport/db/Recordset.h"
#include "hbQDSupport/records/RecordSchema.h"
#include "hbQDSupport/records/idgen.h"
#include "hbQDSupport/records/qdclients.h"
#include "hbQDSupport/records/qdclientscustom.h"
#include "hbQDSupport/records/qdclientsmrktcmp.h"
#include "hbQDSupport/records/qdcustomfielddef.h"
#include "hbQDSupport/records/qdcustomfieldlistdef.h"
#include "hbQDSupport/records/qdmrktcmp.h"
#include "tests/support/TempDatabase.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

// A database file with every table, on the application's connection (so the
// commands and windows of the main program work on it), and helpers that
// put contacts, campaigns, memberships and custom property values into it.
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

    static QString addProperty(const QString &caption, int fieldType, int listType = 0, const QStringList &choices = {})
    {
        qdcustomfielddef d;
        d.setConnection(connection());
        d.IDGenerator = ids();
        d.Caption = caption;
        d.FieldType = fieldType;
        d.FieldListType = listType;
        EXPECT_TRUE(d.SaveData());
        int n = 0;
        for (const QString &c : choices) {
            qdcustomfieldlistdef l;
            l.setConnection(connection());
            l.IDGenerator = ids();
            l.CustomRecID = d.RecID;
            l.Seq = ++n;
            l.TextValue = c;
            EXPECT_TRUE(l.SaveData());
        }
        return d.RecID;
    }
    // Stores a contact's value as the value windows store a typed text.
    static void setValue(const QString &account, const QString &property, int fieldType, const QString &text)
    {
        qdclientscustom row;
        row.Account = account;
        row.CustomRecID = property;
        ASSERT_TRUE(CustomValueCodec::storeText(row, fieldType, text, true));
        CustomPropertyQueries::insertValue(connection(), *ids(), row);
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
