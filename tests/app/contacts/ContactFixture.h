#pragma once

#include "tests/app/campaigns/CampaignFixture.h"
#include "hbQDSupport/records/qdclientscustom.h"
#include "hbQDSupport/records/qdolxref.h"
#include "hbQDSupport/records/qdsentitems.h"

// A database file with every table and helpers for contacts and the rows
// that refer to them (memberships, sent items, custom values, archived mail).
class ContactFixture : public CampaignFixture
{
protected:
    QString addContact(const QString &email, const std::function<void(qdclients &)> &fill = {})
    {
        auto contact = newRecord<qdclients>();
        contact.Email = email;
        if (fill)
            fill(contact);
        EXPECT_TRUE(contact.SaveData()) << contact.ErrorMessage.toStdString();
        return contact.Account;
    }
    QString addMember(const QString &account, const QString &campaign,
                      const QDateTime &effective = QDateTime(QDate(2024, 5, 6), QTime(0, 0)))
    {
        auto member = newRecord<qdclientsmrktcmp>();
        member.Account = account;
        member.CampaignRecID = campaign;
        member.EffectiveDate = effective;
        EXPECT_TRUE(member.SaveData()) << member.ErrorMessage.toStdString();
        return member.RecID;
    }
    void addSentItem(const QString &account, const QString &campaign)
    {
        auto sent = newRecord<qdsentitems>();
        sent.Account = account;
        sent.CampaignRecID = campaign;
        EXPECT_TRUE(sent.SaveData()) << sent.ErrorMessage.toStdString();
    }
    // A contact with a row in every table that refers to contacts.
    QString addContactWithRows(const QString &email, const QString &campaign)
    {
        const QString account = addContact(email);
        addMember(account, campaign);
        addSentItem(account, campaign);
        auto value = newRecord<qdclientscustom>();
        value.Account = account;
        value.TextValue = QStringLiteral("Gold");
        EXPECT_TRUE(value.SaveData());
        auto mail = newRecord<qdolxref>();
        mail.Account = account;
        EXPECT_TRUE(mail.SaveData());
        return account;
    }
    // How many rows of each of the five tables belong to the contact, as "m,s,c,o,k".
    QString rowsOf(const QString &account) const
    {
        QStringList counts;
        for (const char *table : {"qdclientsmrktcmp", "qdsentitems", "qdclientscustom", "qdolxref", "qdclients"})
            counts << rows(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Account = ?").arg(QLatin1String(table)),
                           {account})
                          .value(0);
        return counts.join(u',');
    }
};
