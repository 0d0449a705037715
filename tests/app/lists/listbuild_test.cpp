#include "app/lists/ListBuild.h"
#include "app/lists/ListBuildSources.h"
#include "app/lists/ListMembership.h"
#include "app/shell/TreeNodeKeys.h"
#include "hbQDSupport/core/HbqdError.h"
#include "tests/app/lists/ListsFixture.h"

namespace {

using namespace ListBuildSources;

class ListBuilds : public ListsFixture
{
protected:
    int build(const QString &target, ListBuildAction action, const ListBuildSource &source)
    {
        return runListBuild(connection(), ids(), target, action, source);
    }
    static QStringList boxes(AddressBox box, const QString &value)
    {
        QStringList values(AddressBoxCount);
        values[box] = value;
        return values;
    }
};

TEST_F(ListBuilds, AppendAddsEachContactOnceAndKeepsOldMembersDates)
{
    const QString target = addCampaign(QStringLiteral("Target"));
    const QString ann = addContact(QStringLiteral("ann@x.example"));
    addContact(QStringLiteral("bob@x.example"));
    addMember(ann, target, QDateTime(QDate(2019, 7, 4), QTime(0, 0)));
    const ListBuildSource everyone = addressSource(MasterListKey, boxes(DotCom, QStringLiteral("x.example")));

    EXPECT_EQ(build(target, ListBuildAction::Append, everyone), 2);
    EXPECT_EQ(build(target, ListBuildAction::Append, everyone), 2); // counted again, added nothing
    EXPECT_EQ(datedMembersOf(target),
              (QStringList{QStringLiteral("ann@x.example|2019-07-04T00:00:00"),
                           QStringLiteral("bob@x.example|") + todayMidnight()}));

    // REPLACE leaves only what the source gives, dated today at midnight.
    EXPECT_EQ(build(target, ListBuildAction::Replace, addressSource(MasterListKey, boxes(Email, QStringLiteral("ann")))),
              1);
    EXPECT_EQ(datedMembersOf(target), QStringList{QStringLiteral("ann@x.example|") + todayMidnight()});
}

TEST_F(ListBuilds, AFailedReplaceLeavesTheTargetAsItWas)
{
    const QString target = addCampaign(QStringLiteral("Target"));
    addMember(addContact(QStringLiteral("ann@x.example")), target);
    const ListBuildSource broken{QStringLiteral("SELECT Account FROM nosuchtable;"), {}, {}};
    EXPECT_THROW(build(target, ListBuildAction::Replace, broken), HbqdError);
    EXPECT_EQ(membersOf(target), QStringList{QStringLiteral("ann@x.example")});
    EXPECT_EQ(connection()->TransactionDepth(), 0);
}

TEST_F(ListBuilds, AddressCriteria)
{
    addContact(QStringLiteral("ann@example.com"), [](qdclients &c) {
        c.Last = QStringLiteral("O'Brien");
        c.city = QStringLiteral("Boston");
        c.zip = QStringLiteral("02110");
    });
    addContact(QStringLiteral("bob@EXAMPLE.com"), [](qdclients &c) {
        c.Last = QStringLiteral("Obrist");
        c.city = QStringLiteral("Berlin");
        c.zip = QStringLiteral("10115");
    });
    addContact(QStringLiteral("cat@sub.example.com"), [](qdclients &c) { c.city = QStringLiteral("Boston"); });
    addContact(QStringLiteral("no-at-sign"), [](qdclients &c) { c.Company = QStringLiteral("50% Off"); });
    addContact(QStringLiteral("zoe@krakow.pl"), [](qdclients &c) {
        c.city = QStringLiteral("Kraków");
        c.Company = QStringLiteral("500 Ltd");
    });
    const QString spring = addCampaign(QStringLiteral("Spring"));
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT Account FROM qdclients WHERE Email = ?"), connection(),
            QVariantList{QStringLiteral("bob@EXAMPLE.com")});
    addMember(rs.Fields(0).toString(), spring);
    rs.Close();

    struct Case {
        const char *name;
        QString source;
        QStringList boxes;
        int read;
        QStringList added;
    };
    const auto two = [](AddressBox a, const char *va, AddressBox b, const char *vb) {
        QStringList values(AddressBoxCount);
        values[a] = QLatin1String(va);
        values[b] = QLatin1String(vb);
        return values;
    };
    const Case cases[] = {
        {"domain only reads every contact, sub-domains and no at sign fail", MasterListKey,
         boxes(DotCom, QStringLiteral("  Example.COM ")), 5,
         {QStringLiteral("ann@example.com"), QStringLiteral("bob@EXAMPLE.com")}},
        {"a quote in a value is a character", MasterListKey, boxes(Last, QStringLiteral("O'B")), 1,
         {QStringLiteral("ann@example.com")}},
        {"prefix ignores case", MasterListKey, boxes(Last, QStringLiteral("ob")), 1,
         {QStringLiteral("bob@EXAMPLE.com")}},
        {"two boxes must both hold", MasterListKey, two(City, "Bo", Postal, "021"), 1,
         {QStringLiteral("ann@example.com")}},
        {"typed wildcards are text", MasterListKey, boxes(Company, QStringLiteral("5_%")), 0, {}},
        {"a percent sign finds itself", MasterListKey, boxes(Company, QStringLiteral("50%")), 1,
         {QStringLiteral("no-at-sign")}},
        {"every letter ignores case", MasterListKey, boxes(City, QStringLiteral("KRAKÓW")), 1,
         {QStringLiteral("zoe@krakow.pl")}},
        {"email is the start of the address", MasterListKey, boxes(Email, QStringLiteral("cat@")), 1,
         {QStringLiteral("cat@sub.example.com")}},
        {"a campaign source reads its members only", spring, boxes(DotCom, QStringLiteral("example.com")), 1,
         {QStringLiteral("bob@EXAMPLE.com")}},
    };
    for (const Case &c : cases) {
        const QString target = addCampaign(QStringLiteral("Target"));
        EXPECT_EQ(build(target, ListBuildAction::Append, addressSource(c.source, c.boxes)), c.read) << c.name;
        EXPECT_EQ(membersOf(target), c.added) << c.name;
    }
    EXPECT_FALSE(hasAddressCriterion(QStringList(AddressBoxCount, QStringLiteral("   "))));
    EXPECT_TRUE(hasAddressCriterion(boxes(DotCom, QStringLiteral("x"))));
}

TEST_F(ListBuilds, DateRangeIncludesTheWholeLastDay)
{
    const auto added = [](const char *email, const QDateTime &when) {
        return addContact(QLatin1String(email), [when](qdclients &c) { c.RecordAddedDate = when; });
    };
    added("late@x.example", QDateTime(QDate(2024, 3, 5), QTime(23, 59)));
    added("early@x.example", QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    const QString next = added("next@x.example", QDateTime(QDate(2024, 3, 6), QTime(0, 0)));
    const QString before = added("before@x.example", QDateTime(QDate(2024, 3, 4), QTime(23, 59, 59)));
    addContact(QStringLiteral("never@x.example"), [](qdclients &c) { c.RecordAddedDate = QDateTime(); });

    const QDate day(2024, 3, 5);
    const QString target = addCampaign(QStringLiteral("Target"));
    EXPECT_EQ(build(target, ListBuildAction::Append, dateRangeSource(MasterListKey, day, day)), 2);
    EXPECT_EQ(membersOf(target), (QStringList{QStringLiteral("early@x.example"), QStringLiteral("late@x.example")}));

    // From a campaign, the membership's date there decides.
    const QString spring = addCampaign(QStringLiteral("Spring"));
    addMember(next, spring, QDateTime(QDate(2024, 3, 5), QTime(12, 0)));
    addMember(before, spring, QDateTime(QDate(2024, 3, 7), QTime(0, 0)));
    const QString fromSpring = addCampaign(QStringLiteral("From spring"));
    EXPECT_EQ(build(fromSpring, ListBuildAction::Append, dateRangeSource(spring, day, day)), 1);
    EXPECT_EQ(datedMembersOf(fromSpring), QStringList{QStringLiteral("next@x.example|") + todayMidnight()});

    // A first day after the last selects nothing.
    EXPECT_EQ(build(target, ListBuildAction::Replace, dateRangeSource(MasterListKey, day, day.addDays(-1))), 0);
    EXPECT_TRUE(membersOf(target).isEmpty());
}

} // namespace
