#include "single/ContactCapture.h"

#include "hbQDSupport/core/HbqdError.h"
#include "tests/support/SendingData.h"

using namespace ContactCapture;

namespace {

// The single-send program's recipient and its campaign check list, without
// the window, on a real database file.
class ContactCaptureTest : public SendingData
{
protected:
    static QString addContact(const QString &email, const QString &company, const QString &notes = QString())
    {
        qdclients contact;
        contact.Email = email;
        contact.Company = company;
        contact.Notes = notes;
        contact.AgentID = QStringLiteral("agent 7");
        contact.RecordAddedDate = QDateTime(QDate(2020, 1, 2), QTime(0, 0));
        save(contact);
        return contact.Account;
    }
    static void join(const QString &account, const QString &campaign, const QDate &since)
    {
        qdclientsmrktcmp member;
        member.Account = account;
        member.CampaignRecID = campaign;
        member.EffectiveDate = QDateTime(since, QTime(0, 0));
        save(member);
    }
    static QStringList shown(const CampaignList &list)
    {
        QStringList out;
        for (const Campaign &c : list)
            out << c.name + (c.checked ? QStringLiteral(" [x]") : QStringLiteral(" [ ]"));
        return out;
    }
    static Fields numbered()
    {
        Fields fields;
        for (int i = 0; i < FieldCount; ++i)
            fields[i] = QStringLiteral("f%1").arg(i);
        return fields;
    }
    static QString today() { return QDate::currentDate().toString(Qt::ISODate); }
};

} // namespace

TEST_F(ContactCaptureTest, AnAddressFindsItsContactWhateverTheCaseAndAnUnknownOneGivesAnEmptyContact)
{
    const QString account = addContact(QStringLiteral("Bob@X.com"), QStringLiteral("Acme"));
    const auto found = loadContact(connection(), ids(), QStringLiteral("bob@x.COM"));
    EXPECT_EQ(found->Account, account);
    EXPECT_EQ(fieldsOf(*found)[0], QStringLiteral("Acme"));

    const auto none = loadContact(connection(), ids(), QStringLiteral("nobody@x.com"));
    EXPECT_TRUE(none->Account.isEmpty());
    for (const QString &field : fieldsOf(*none))
        EXPECT_TRUE(field.isEmpty());
}

TEST_F(ContactCaptureTest, TheCheckListHoldsTheMembershipsThenTheFilesCampaignsThenTheRest)
{
    const QString zeta = addCampaign(QStringLiteral("Zeta"), 0);
    const QString alpha = addCampaign(QStringLiteral("Alpha"), 0);
    const QString news = addCampaign(QStringLiteral("News"), 1);
    const QString offers = addCampaign(QStringLiteral("Offers"), 2);
    addCampaign(QStringLiteral("Beta"), 0);
    addRule(QStringLiteral("*.*"), news);
    addRule(QStringLiteral("/M/OFFER.TXT"), offers);
    addRule(QStringLiteral("/m/offer.txt"), offers);            // listed once
    addRule(QStringLiteral("/m/offer.txt"), QStringLiteral("GONE")); // a deleted campaign adds nothing
    addRule(QStringLiteral("/m/other.txt"), alpha);
    const QString account = addContact(QStringLiteral("bob@x.com"), QString());
    join(account, zeta, QDate(2021, 5, 1));
    join(account, alpha, QDate(2021, 5, 1));

    struct Case {
        const char *name;
        QString account;
        QString file;
        QStringList expected;
    };
    const Case cases[] = {
        {"a contact's memberships first, by name", account, "/m/offer.txt",
         {"Alpha [x]", "Zeta [x]", "News [x]", "Offers [x]", "Beta [ ]"}},
        {"a new address: the file's campaigns, a \"*.*\" rule for every file", QString(), "/m/offer.txt",
         {"News [x]", "Offers [x]", "Alpha [ ]", "Beta [ ]", "Zeta [ ]"}},
        {"another file", QString(), "/m/plain.txt", {"News [x]", "Alpha [ ]", "Beta [ ]", "Offers [ ]", "Zeta [ ]"}},
        {"no file", QString(), "  ", {"Alpha [ ]", "Beta [ ]", "News [ ]", "Offers [ ]", "Zeta [ ]"}},
    };
    for (const Case &c : cases) {
        CampaignList list = contactCampaigns(connection(), c.account);
        addConfiguredCampaigns(connection(), c.file, list);
        addAllCampaigns(connection(), list);
        EXPECT_EQ(shown(list), c.expected) << c.name;
    }
}

TEST_F(ContactCaptureTest, ANewRecipientIsSavedWithItsFieldsAndTheTickedCampaignsFromToday)
{
    const QString a = addCampaign(QStringLiteral("A"), 0);
    const QString b = addCampaign(QStringLiteral("B"), 0);
    const Entry entry{QStringLiteral("new@x.com"), QDate(2031, 7, 8), QStringLiteral("call back"), numbered()};
    const auto contact = saveContact(connection(), ids(), entry, {{a, "A", true}, {b, "B", false}});

    EXPECT_EQ(rows(QStringLiteral("SELECT Account, EMail, date(RecordAddedDate), date(ContactDate), Notes, Company, "
                                  "Title, First, Last, Middle, Address, PO, City, State, Country, Zip, HomePhone, "
                                  "CellPhone, WorkPhone, FaxPhone FROM qdclients")),
              QStringList{contact->Account + "|new@x.com|" + today()
                          + "|2031-07-08|call back|f0|f1|f2|f3|f4|f5|f6|f7|f8|f9|f10|f11|f12|f13|f14"});
    EXPECT_EQ(rows(QStringLiteral("SELECT Account, CampaignRecID, date(EffectiveDate) FROM qdclientsmrktcmp")),
              QStringList{contact->Account + "|" + a + "|" + today()});
}

TEST_F(ContactCaptureTest, AnExistingContactsMembershipsFollowTheTicks)
{
    const QString kept = addCampaign(QStringLiteral("Kept"), 0);
    const QString added = addCampaign(QStringLiteral("Added"), 0);
    const QString dropped = addCampaign(QStringLiteral("Dropped"), 0);
    const QString untouched = addCampaign(QStringLiteral("Untouched"), 0);
    const QString account = addContact(QStringLiteral("Bob@X.com"), QStringLiteral("Old Co"), QStringLiteral("old note"));
    join(account, kept, QDate(2021, 5, 1));
    join(account, dropped, QDate(2021, 5, 1));
    join(account, untouched, QDate(2021, 5, 1)); // not in the list: left alone

    const QString keptRow = rows(QStringLiteral("SELECT RecID FROM qdclientsmrktcmp WHERE CampaignRecID = ?"), {kept})
                                .value(0);
    const Entry entry{QStringLiteral("bob@x.com"), QDate(2031, 1, 1), QString(), Fields{}};
    const auto contact = saveContact(connection(), ids(), entry,
                                     {{kept, "Kept", true}, {added, "Added", true}, {dropped, "Dropped", false}});
    EXPECT_EQ(contact->Account, account);
    EXPECT_EQ(rows(QStringLiteral("SELECT RecID FROM qdclientsmrktcmp WHERE CampaignRecID = ?"), {kept}),
              QStringList{keptRow});
    EXPECT_EQ(rows(QStringLiteral("SELECT c.CampaignName, date(m.EffectiveDate) FROM qdclientsmrktcmp AS m JOIN "
                                  "qdmrktcmp AS c ON c.RecID = m.CampaignRecID ORDER BY c.CampaignName")),
              (QStringList{"Added|" + today(), "Kept|2021-05-01", "Untouched|2021-05-01"}));
    // The shown fields and the note replace the stored ones, blanks included;
    // what the window does not show stays.
    EXPECT_EQ(rows(QStringLiteral("SELECT EMail, Company, Notes, AgentID, date(RecordAddedDate) FROM qdclients")),
              QStringList{"Bob@X.com|||agent 7|2020-01-02"});
}

TEST_F(ContactCaptureTest, AFailedMembershipWriteLeavesTheContactAndItsMembershipsAsTheyWere)
{
    const QString a = addCampaign(QStringLiteral("A"), 0);
    const QString b = addCampaign(QStringLiteral("B"), 0);
    const QString account = addContact(QStringLiteral("bob@x.com"), QStringLiteral("Old Co"));
    join(account, b, QDate(2021, 5, 1));
    connection()->Execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON qdclientsmrktcmp "
                                         "BEGIN SELECT RAISE(ABORT, 'no memberships today'); END"));
    const Entry entry{QStringLiteral("bob@x.com"), QDate(2031, 1, 1), QString(), numbered()};
    EXPECT_THROW(saveContact(connection(), ids(), entry, {{b, "B", false}, {a, "A", true}}), HbqdError);
    EXPECT_EQ(rows(QStringLiteral("SELECT Company FROM qdclients")), QStringList{"Old Co"});
    EXPECT_EQ(rows(QStringLiteral("SELECT CampaignRecID FROM qdclientsmrktcmp")), QStringList{b});

    // A new address whose membership fails leaves no contact behind.
    const Entry fresh{QStringLiteral("new@x.com"), QDate(2031, 1, 1), QString(), numbered()};
    EXPECT_THROW(saveContact(connection(), ids(), fresh, {{a, "A", true}}), HbqdError);
    EXPECT_EQ(count(QStringLiteral("qdclients")), 1);
}
