#pragma once

#include "tests/app/campaigns/CampaignFixture.h"
#include "hbQDSupport/records/qdclientscustom.h"
#include "hbQDSupport/records/qdolxref.h"
#include "hbQDSupport/records/qdsentitems.h"

// A database file with every table and helpers for contacts and their
// memberships (the tables that refer to contacts are included for the tests).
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
};
