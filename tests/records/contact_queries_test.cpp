/*
 * Tests ContactQueries on a fresh database through the SendingData fixture, which supplies
 * connection, save, rows and addCampaign. The helpers build contacts, optionally each with a
 * membership, a sent item, a custom value and an archived-mail row. rowsOf counts those rows per
 * contact, so a delete or removal shows as a change in one short string. The tests cover deleting
 * contacts, rolling the delete back, removing memberships, finding an account by address and
 * setting column values on chosen rows only.
 */
#include "hbQDSupport/records/ContactQueries.h"

#include "hbQDSupport/core/HbqdError.h"
#include "hbQDSupport/records/qdclientscustom.h"
#include "hbQDSupport/records/qdolxref.h"
#include "hbQDSupport/records/qdsentitems.h"
#include "tests/support/SendingData.h"

namespace {

// Contacts and the rows that refer to them (memberships, sent items, custom
// values, archived mail) on a fresh database.
class ContactQueriesTest : public SendingData
{
protected:
    // A fresh ContactQueries on the fixture's connection for each call.
    static ContactQueries queries() { return ContactQueries(connection()); }

    static QString addCampaign(const QString &name) { return SendingData::addCampaign(name, 0); }
    static QString addContact(const QString &email)
    {
        qdclients contact;
        contact.Email = email;
        save(contact);
        // Account is read after save, which fills it in; the tests use it as the contact's key.
        return contact.Account;
    }
    static QString addMember(const QString &account, const QString &campaign)
    {
        qdclientsmrktcmp member;
        member.Account = account;
        member.CampaignRecID = campaign;
        member.EffectiveDate = QDateTime(QDate(2024, 5, 6), QTime(0, 0));
        save(member);
        // The membership's RecID, the key that removeMembers and setEffectiveDates take.
        return member.RecID;
    }
    static void addSentItem(const QString &account, const QString &campaign)
    {
        qdsentitems sent;
        sent.Account = account;
        sent.CampaignRecID = campaign;
        save(sent);
    }
    // A contact with a row in every table that refers to contacts.
    static QString addContactWithRows(const QString &email, const QString &campaign)
    {
        const QString account = addContact(email);
        addMember(account, campaign);
        addSentItem(account, campaign);
        qdclientscustom value;
        value.Account = account;
        value.TextValue = QStringLiteral("Gold");
        save(value);
        qdolxref mail;
        mail.Account = account;
        save(mail);
        return account;
    }
    // How many rows of each of the five tables belong to the contact, as "m,s,c,o,k".
    static QString rowsOf(const QString &account)
    {
        QStringList counts;
        // Order m, s, c, o, k: memberships, sent items, custom values, archived mail and the
        // contact row itself. A contact made by addContactWithRows gives "1,1,1,1,1".
        for (const char *table : {"qdclientsmrktcmp", "qdsentitems", "qdclientscustom", "qdolxref", "qdclients"})
            counts << rows(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Account = ?").arg(QLatin1String(table)),
                           {account})
                          .value(0);
        return counts.join(u',');
    }
};

TEST_F(ContactQueriesTest, TheDeleteTakesEveryRowOfTheChosenContactsAndNoOther)
{
    const QString spring = addCampaign(QStringLiteral("Spring"));
    const QString ann = addContactWithRows(QStringLiteral("ann@x.example"), spring);
    const QString bob = addContactWithRows(QStringLiteral("bob@x.example"), spring);
    // An address holding a quote.
    const QString cat = addContactWithRows(QStringLiteral("o'hara@x.example"), spring);
    ASSERT_EQ(rowsOf(ann), QStringLiteral("1,1,1,1,1"));
    int calls = 0;
    // The progress callback runs once per chosen contact, with done counting 1 then 2 and total
    // fixed at 2.
    queries().deleteContacts({ann, cat}, [&calls](int done, int total) {
        ++calls;
        EXPECT_EQ(total, 2);
        EXPECT_EQ(done, calls);
    });
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(rowsOf(ann), QStringLiteral("0,0,0,0,0"));
    EXPECT_EQ(rowsOf(cat), QStringLiteral("0,0,0,0,0"));
    // bob was not chosen and keeps every row.
    EXPECT_EQ(rowsOf(bob), QStringLiteral("1,1,1,1,1"));
}

// One refused statement undoes the whole delete: no contact loses half its rows.
TEST_F(ContactQueriesTest, ARefusedDeleteChangesNothingAndIsReported)
{
    const QString spring = addCampaign(QStringLiteral("Spring"));
    const QString ann = addContactWithRows(QStringLiteral("ann@x.example"), spring);
    const QString bob = addContactWithRows(QStringLiteral("bob@x.example"), spring);
    // The trigger aborts any delete of bob's archived-mail row, so deleting bob fails partway
    // through the statements.
    connection()->Execute(QStringLiteral("CREATE TRIGGER keepbob BEFORE DELETE ON qdolxref WHEN old.Account = '%1' "
                                         "BEGIN SELECT RAISE(ABORT, 'kept'); END")
                              .arg(bob));
    EXPECT_THROW(queries().deleteContacts({ann, bob}), HbqdError);
    // ann's rows are all there as well, so nothing of the failed delete stays.
    EXPECT_EQ(rowsOf(ann), QStringLiteral("1,1,1,1,1"));
    EXPECT_EQ(rowsOf(bob), QStringLiteral("1,1,1,1,1"));
}

TEST_F(ContactQueriesTest, RemovingMembersTakesOnlyThatListsMembershipAndSentItems)
{
    const QString spring = addCampaign(QStringLiteral("Spring"));
    const QString autumn = addCampaign(QStringLiteral("Autumn"));
    const QString ann = addContact(QStringLiteral("ann@x.example"));
    const QString bob = addContact(QStringLiteral("bob@x.example"));
    const QString annSpring = addMember(ann, spring);
    addMember(ann, autumn);
    addMember(bob, spring);
    addSentItem(ann, spring);
    addSentItem(ann, autumn);
    addSentItem(bob, spring);

    // Takes membership RecIDs and the accounts whose sent items go with them. ann's Spring
    // membership and Spring sent item go; her Autumn ones stay.
    queries().removeMembers({annSpring}, {ann});
    EXPECT_EQ(rows(QStringLiteral("SELECT c.CampaignName FROM qdclientsmrktcmp m JOIN qdmrktcmp c "
                                  "ON m.CampaignRecID = c.RecID WHERE m.Account = ?"),
                   {ann}),
              QStringList{QStringLiteral("Autumn")});
    EXPECT_EQ(rows(QStringLiteral("SELECT CampaignRecID FROM qdsentitems WHERE Account = ?"), {ann}),
              QStringList{autumn});
    // bob's Spring rows are untouched. He never got a custom value or archived mail, hence the two
    // zeros.
    EXPECT_EQ(rowsOf(bob), QStringLiteral("1,1,0,0,1"));
    // Section 4 is the qdclients count.
    EXPECT_EQ(rowsOf(ann).section(u',', 4), QStringLiteral("1")); // the contact stays
}

TEST_F(ContactQueriesTest, AnAddressIsInUseTrimmedAndWithoutRegardToCase)
{
    const QString bob = addContact(QStringLiteral("bob@x.com"));
    const QString legacy = addContact(QStringLiteral("  old@x.com "));
    struct Case {
        const char *name;
        QString email;
        QString except;
        QString expected;
    };
    // Both the given and the stored address are compared trimmed and without regard to case.
    // except leaves that account out, and no match gives an empty string.
    const Case cases[] = {
        {"same text", QStringLiteral("bob@x.com"), QString(), bob},
        {"other case and blanks", QStringLiteral("  BOB@X.COM "), QString(), bob},
        {"the contact's own address", QStringLiteral("Bob@X.com"), bob, QString()},
        {"a stored address with blanks", QStringLiteral("OLD@x.com"), QString(), legacy},
        {"a quote", QStringLiteral("o'hara@x.com"), QString(), QString()},
        {"another address", QStringLiteral("bobby@x.com"), QString(), QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(queries().accountWithEmail(c.email, c.except), c.expected) << c.name;
}

TEST_F(ContactQueriesTest, ValuesAreSetOnTheGivenRowsOnly)
{
    const QString spring = addCampaign(QStringLiteral("Spring"));
    const QString ann = addContact(QStringLiteral("ann@x.example"));
    const QString bob = addContact(QStringLiteral("bob@x.example"));
    const QString annMember = addMember(ann, spring);
    const QString bobMember = addMember(bob, spring);
    const QDate date(2005, 1, 2);
    // setEffectiveDates takes membership RecIDs. setContactDates and setContactTexts take a
    // ContactColumn and accounts.
    queries().setEffectiveDates({annMember}, date);
    queries().setContactDates(ContactQueries::ContactColumn::RecordAddedDate, {bob}, date);
    queries().setContactTexts(ContactQueries::ContactColumn::City, {ann, bob}, QStringLiteral("O'Slo"));
    // rows joins a row's columns with "|". Ordered by date, ann's 2005 date comes before bob's
    // 2024-05-06, which addMember set and nothing changed.
    EXPECT_EQ(rows(QStringLiteral("SELECT RecID, date(EffectiveDate) FROM qdclientsmrktcmp ORDER BY EffectiveDate")),
              (QStringList{annMember + QStringLiteral("|2005-01-02"), bobMember + QStringLiteral("|2024-05-06")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT City, date(RecordAddedDate) FROM qdclients WHERE Account = ?"), {bob}),
              QStringList{QStringLiteral("O'Slo|2005-01-02")});
    // The City text, quote included, is stored for ann as well.
    EXPECT_EQ(rows(QStringLiteral("SELECT City FROM qdclients WHERE Account = ?"), {ann}),
              QStringList{QStringLiteral("O'Slo")});
}

} // namespace
