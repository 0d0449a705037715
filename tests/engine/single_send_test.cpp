/*
 * Tests SingleSend::saveRecipient on the fixture database with no window. A new address becomes a
 * qdclients row enrolled in the campaigns of the rules that match the file. An existing contact is
 * changed only under set conditions. A failing membership insert leaves no contact. Each test
 * seeds campaigns and rules through the SendingData helpers and reads the tables back with rows()
 * or count().
 */
#include "hbQDSupport/engine/SingleSend.h"

#include "hbQDSupport/core/HbqdError.h"
#include "tests/support/SendingData.h"

namespace {

// The single send's database work, without its window.
class SingleSendRecipient : public SendingData
{
protected:
    // Saves a contact directly, bypassing saveRecipient, with a midnight contact date, and returns
    // the Account the contact carries after save().
    static QString addContact(const QString &email, const QDate &contactDate, const QString &notes)
    {
        qdclients contact;
        contact.Email = email;
        contact.ContactDate = QDateTime(contactDate, QTime(0, 0));
        contact.Notes = notes;
        save(contact);
        return contact.Account;
    }
    // ISO text matches what SQLite's date() returns in the queries below.
    static QString day(const QDate &date) { return date.toString(Qt::ISODate); }
};

} // namespace

TEST_F(SingleSendRecipient, ANewAddressBecomesAContactEnrolledByEveryRuleForTheFile)
{
    const QString c = addCampaign(QStringLiteral("C"), 0);
    const QString d = addCampaign(QStringLiteral("D"), 1);
    const QString e = addCampaign(QStringLiteral("E"), 2);
    // The rule "*.*" ties C to any file, D has two rules for this file and E's rule names another
    // file, so only C and D are expected.
    addRule(QStringLiteral("*.*"), c);
    addRule(QStringLiteral("/m/OFFER.TXT"), d);
    addRule(QStringLiteral("/m/offer.txt"), d); // a second rule for D enrols once
    addRule(QStringLiteral("/m/other.txt"), e);
    addRule(QStringLiteral("/m/offer.txt"), QString()); // a rule without a campaign enrols nowhere
    const QDate today = QDate::currentDate();

    const auto contact = SingleSend::saveRecipient(
        connection(), ids(),
        {QStringLiteral("o'neil@x.com"), today.addDays(3), QStringLiteral("met at the fair"), "/m/offer.txt"});
    ASSERT_TRUE(contact);
    // RecordAddedDate is today, while ContactDate is the chosen date three days ahead.
    EXPECT_EQ(rows(QStringLiteral("SELECT Account, EMail, date(RecordAddedDate), date(ContactDate), Notes "
                                  "FROM qdclients")),
              QStringList{contact->Account + "|o'neil@x.com|" + day(today) + "|" + day(today.addDays(3))
                          + "|met at the fair"});
    // Memberships take today as EffectiveDate, with one row per campaign even where two rules
    // named it.
    EXPECT_EQ(rows(QStringLiteral("SELECT c.CampaignName, date(m.EffectiveDate) FROM qdclientsmrktcmp AS m "
                                  "JOIN qdmrktcmp AS c ON c.RecID = m.CampaignRecID WHERE m.Account = ? "
                                  "ORDER BY c.CampaignName"),
                   {contact->Account}),
              (QStringList{"C|" + day(today), "D|" + day(today)}));
}

TEST_F(SingleSendRecipient, AnExistingContactTakesOnlyALaterDateAndANonBlankNoteAndKeepsItsMemberships)
{
    const QDate today = QDate::currentDate();
    const QString c = addCampaign(QStringLiteral("C"), 0);
    addRule(QStringLiteral("*.*"), c);
    struct Case {
        const char *name;
        QDate chosen;
        QString note;
        QString expected; // contact date | notes
    };
    // The stored contact date is five days ahead with note "old". A later date replaces it, an
    // equal date keeps it and an earlier one is ignored. A note replaces "old" only when it is not
    // blank; "  " and "" both keep it.
    const Case cases[] = {
        {"later date, blank note", today.addDays(9), "  ", day(today.addDays(9)) + "|old"},
        {"same date, new note", today.addDays(5), "new", day(today.addDays(5)) + "|new"},
        {"earlier date, no note", today.addDays(1), "", day(today.addDays(5)) + "|old"},
    };
    for (const Case &k : cases) {
        connection()->Execute(QStringLiteral("DELETE FROM qdclients"));
        connection()->Execute(QStringLiteral("DELETE FROM qdclientsmrktcmp"));
        const QString account = addContact(QStringLiteral("Ann@X.com"), today.addDays(5), QStringLiteral("old"));
        qdclientsmrktcmp member;
        member.Account = account;
        member.CampaignRecID = c;
        member.EffectiveDate = QDateTime(QDate(2020, 1, 2), QTime(0, 0));
        save(member);

        const auto contact =
            SingleSend::saveRecipient(connection(), ids(), {QStringLiteral("ann@x.com"), k.chosen, k.note, "/m/a.txt"});
        EXPECT_EQ(contact->Account, account) << k.name;
        EXPECT_EQ(rows(QStringLiteral("SELECT date(ContactDate), Notes FROM qdclients")), QStringList{k.expected})
            << k.name;
        EXPECT_EQ(rows(QStringLiteral("SELECT date(EffectiveDate) FROM qdclientsmrktcmp")),
                  QStringList{QStringLiteral("2020-01-02")})
            << k.name;
    }
}

TEST_F(SingleSendRecipient, AFailedMembershipWriteLeavesNoContactBehind)
{
    addRule(QStringLiteral("*.*"), addCampaign(QStringLiteral("C"), 0));
    // The trigger aborts every membership insert, so saveRecipient throws HbqdError, and qdclients
    // staying empty shows the contact was not kept either.
    connection()->Execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON qdclientsmrktcmp "
                                         "BEGIN SELECT RAISE(ABORT, 'no memberships today'); END"));
    EXPECT_THROW(SingleSend::saveRecipient(connection(), ids(),
                                           {QStringLiteral("new@x.com"), QDate::currentDate(), QString(), "/m/a.txt"}),
                 HbqdError);
    EXPECT_EQ(count(QStringLiteral("qdclients")), 0);
}
