#pragma once

#include "hbQDSupport/db/Recordset.h"
#include "hbQDSupport/records/qdclients.h"
#include "hbQDSupport/records/qdclientsmrktcmp.h"
#include "hbQDSupport/records/qdmrktcmp.h"
#include "tests/support/RecordFixture.h"

#include <QStringList>

// A database of every table for the import windows, with helpers that put
// campaigns, contacts and memberships into it and read back what an import
// wrote.
class ImportFixture : public RecordFixture
{
protected:
    template <class Window>
    void bind(Window &window) const
    {
        window.setConnection(connection());
        window.setIDGenerator(ids);
    }

    QString addCampaign(const QString &name) const
    {
        auto campaign = newRecord<qdmrktcmp>();
        campaign.CampaignName = name;
        EXPECT_TRUE(campaign.SaveData());
        return campaign.RecID;
    }
    QString addContact(const QString &email, const QString &last = QString()) const
    {
        auto contact = newRecord<qdclients>();
        contact.Email = email;
        contact.Last = last;
        EXPECT_TRUE(contact.SaveData());
        return contact.Account;
    }
    void addMember(const QString &account, const QString &campaign, const QDate &effective) const
    {
        auto member = newRecord<qdclientsmrktcmp>();
        member.Account = account;
        member.CampaignRecID = campaign;
        member.EffectiveDate = effective.startOfDay();
        EXPECT_TRUE(member.SaveData());
    }

    // The rows a query gives, each row's fields joined by "|".
    QStringList query(const QString &sql, const QVariantList &params = {}) const
    {
        db::Recordset rs;
        rs.Open(sql, connection(), params, db::adOpenStatic);
        QStringList rows;
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList fields;
            for (int i = 0; i < rs.FieldCount(); ++i) {
                const QVariant v = rs.Fields(i);
                fields << (v.typeId() == QMetaType::QDateTime ? v.toDateTime().date().toString(Qt::ISODate)
                                                                : v.toString());
            }
            rows << fields.join(u'|');
        }
        return rows;
    }
    QStringList contacts() const { return query(QStringLiteral("SELECT Email FROM qdclients ORDER BY Email")); }
    // "address|effective date" of each member of a list.
    QStringList membersOf(const QString &campaign) const
    {
        return query(QStringLiteral("SELECT qdclients.Email, qdclientsmrktcmp.EffectiveDate FROM qdclientsmrktcmp "
                                    "JOIN qdclients ON qdclients.Account = qdclientsmrktcmp.Account "
                                    "WHERE CampaignRecID = ? ORDER BY qdclients.Email"),
                     {campaign});
    }
    int rowsOf(const char *table) const
    {
        return query(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)).value(0).toInt();
    }
};
