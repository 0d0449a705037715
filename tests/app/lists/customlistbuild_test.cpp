#include "app/lists/CustomListCriteria.h"
#include "app/lists/ListBuild.h"
#include "app/shell/TreeNodeKeys.h"
#include "tests/app/lists/ListsFixture.h"

namespace {

using namespace CustomListCriteria;
using namespace CustomValueCodec;

// Four properties and three contacts: ann with every value, bob with other
// values, cat with none.
class CustomListBuilds : public ListsFixture
{
protected:
    void SetUp() override
    {
        ListsFixture::SetUp();
        level = addProperty(QStringLiteral("Level"), TextField, PickOrEdit, {QStringLiteral("GOLD")});
        score = addProperty(QStringLiteral("Score"), Numeric);
        member = addProperty(QStringLiteral("Member"), YesNo);
        since = addProperty(QStringLiteral("Since"), DateOnly);
        ann = addContact(QStringLiteral("ann@x.example"));
        bob = addContact(QStringLiteral("bob@x.example"));
        addContact(QStringLiteral("cat@x.example"));
        setValue(ann, level, TextField, QStringLiteral("gold"));
        setValue(ann, score, Numeric, QStringLiteral("1.1"));
        setValue(ann, member, YesNo, QStringLiteral("YES"));
        setValue(ann, since, DateOnly, QStringLiteral("2024-03-05"));
        setValue(bob, level, TextField, QStringLiteral("Silver"));
        setValue(bob, score, Numeric, QStringLiteral("0"));
        setValue(bob, member, YesNo, QStringLiteral("NO"));
    }

    Criterion on(const QString &property, int fieldType, const char *text) const
    {
        return {QLatin1String(text), property, fieldType, QStringLiteral("Prop")};
    }

    QString level, score, member, since, ann, bob;
};

TEST_F(CustomListBuilds, CriteriaMatchByTheStoredType)
{
    const QStringList none;
    const QStringList annOnly{QStringLiteral("ann@x.example")};
    const QStringList bobOnly{QStringLiteral("bob@x.example")};
    const QStringList annBob{QStringLiteral("ann@x.example"), QStringLiteral("bob@x.example")};
    struct Case {
        const char *name;
        std::vector<Criterion> criteria;
        QStringList added;
    };
    const Case cases[] = {
        {"no criterion adds every contact",
         {},
         {QStringLiteral("ann@x.example"), QStringLiteral("bob@x.example"), QStringLiteral("cat@x.example")}},
        {"text ignores case", {on(level, TextField, "GOLD")}, annOnly},
        {"a leading blank counts", {on(level, TextField, " GOLD")}, none},
        {"[IS_BLANK] finds contacts without a row",
         {on(level, TextField, "[IS_BLANK]")},
         {QStringLiteral("cat@x.example")}},
        {"[IS_BLANK] on a date property",
         {on(since, DateOnly, "[IS_BLANK]")},
         {QStringLiteral("bob@x.example"), QStringLiteral("cat@x.example")}},
        {"[IS_NOT_BLANK]", {on(level, TextField, "[IS_NOT_BLANK]")}, annBob},
        {"the blank tests count letter case", {on(level, TextField, "[is_blank]")}, none},
        {"a fraction matches at single precision", {on(score, Numeric, "1.1")}, annOnly},
        {"no leading number reads as 0", {on(score, Numeric, "abc")}, bobOnly},
        {"a leading number before letters", {on(score, Numeric, "1.1kg")}, annOnly},
        {"YES matches stored yes", {on(member, YesNo, "YES")}, annOnly},
        {"yes in small letters reads as no", {on(member, YesNo, "yes")}, bobOnly},
        {"a date matches its day", {on(since, DateOnly, "2024-03-05")}, annOnly},
        {"every criterion must hold", {on(level, TextField, "gold"), on(member, YesNo, "NO")}, none},
    };
    for (const Case &c : cases) {
        const QString target = addCampaign(QStringLiteral("Target"));
        EXPECT_EQ(runListBuild(connection(), ids(), target, ListBuildAction::Append,
                               source(connection(), MasterListKey, c.criteria)),
                  3)
            << c.name;
        EXPECT_EQ(membersOf(target), c.added) << c.name;
    }

    // From a campaign only its members are read.
    const QString spring = addCampaign(QStringLiteral("Spring"));
    addMember(bob, spring);
    const QString target = addCampaign(QStringLiteral("Target"));
    EXPECT_EQ(runListBuild(connection(), ids(), target, ListBuildAction::Append,
                           source(connection(), spring, {on(level, TextField, "[IS_NOT_BLANK]")})),
              1);
    EXPECT_EQ(membersOf(target), bobOnly);
}

TEST_F(CustomListBuilds, PickListsAndUnreadableDates)
{
    using CustomPropertyQueries::CustomProperty;
    const QString empty = addProperty(QStringLiteral("Empty list"), TextField, PickOnly);
    const QStringList blanks{IsBlank, IsNotBlank};
    struct Case {
        const char *name;
        CustomProperty property;
        QStringList items;
    };
    const Case cases[] = {
        {"yes/no, whatever its list", {member, {}, YesNo, PickOnly}, {{}, QStringLiteral("YES"), QStringLiteral("NO")}},
        {"no list", {score, {}, Numeric, ListNotUsed}, QStringList{QString()} + blanks},
        {"a list's choices before the blank tests",
         {level, {}, TextField, PickOrEdit},
         QStringList{QString(), QStringLiteral("GOLD")} + blanks},
        {"a list without rows", {empty, {}, TextField, PickOnly}, QStringList{QString()} + blanks},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CustomListCriteria::pickList(connection(), c.property), c.items) << c.name;

    EXPECT_EQ(unreadableCriterion({on(since, DateOnly, "[IS_BLANK]"), on(level, TextField, "soon")}), QString());
    EXPECT_EQ(unreadableCriterion({on(since, DateOnly, "soon")}),
              QStringLiteral("Cannot Build List.  \"soon\" Is Not A Date Or Time For Prop."));
}

} // namespace
