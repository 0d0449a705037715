#include "tests/app/campaigns/CampaignFixture.h"
#include "tests/support/DialogScript.h"
#include "app/campaigns/frmCampaignSpecific.h"
#include "hbQDSupport/engine/qdCampaignProcessor.h"

#include <QDateEdit>
#include <QLabel>
#include <QPushButton>

namespace {

class CampaignSpecific : public CampaignFixture
{
protected:
    QString addMember(const QString &campaignKey, const QDate &effective, const QString &company = QString(),
                      const QString &first = QStringLiteral("Ann"), const QString &last = QStringLiteral("Lee"))
    {
        qdclients contact;
        contact.setConnection(connection());
        contact.IDGenerator = ids;
        contact.Email = QStringLiteral("ann@example.com");
        contact.Company = company;
        contact.First = first;
        contact.Last = last;
        EXPECT_TRUE(contact.SaveData());
        qdclientsmrktcmp membership;
        membership.setConnection(connection());
        membership.IDGenerator = ids;
        membership.Account = contact.Account;
        membership.CampaignRecID = campaignKey;
        membership.EffectiveDate = QDateTime(effective, QTime(0, 0));
        EXPECT_TRUE(membership.SaveData());
        return membership.RecID;
    }

    std::unique_ptr<frmCampaignSpecific> open(const QString &recID)
    {
        auto w = std::make_unique<frmCampaignSpecific>();
        w->setConnection(connection());
        w->setIDGenerator(ids);
        w->RecID = recID;
        w->LoadData();
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        return w;
    }

    QStringList memberships() const
    {
        return rows(QStringLiteral("SELECT RecID, EffectiveDate FROM qdclientsmrktcmp ORDER BY RecID"));
    }

    // The messages a sequential-offset run on the day queues, by description.
    QStringList dueOn(const QString &campaignKey, const QDate &day)
    {
        qdCampaignProcessor run;
        run.setConnection(connection());
        run.IDGenerator = ids;
        run.CampaignRecID = campaignKey;
        run.CurrentDate = QDateTime(day, QTime(0, 0));
        run.LoadData();
        run.Process();
        QStringList due;
        for (qint32 n = 1; n <= run.Messages().Count(); ++n)
            due << run.Message(n).MessageFileName;
        return due;
    }
};

TEST(MemberName, CompanyThenNamesThenAddress)
{
    struct Case {
        const char *company, *first, *middle, *last, *email, *expected;
    };
    const Case cases[] = {
        {"Acme", "Ann", "B", "Lee", "a@x", "Acme"},
        {" ", "Ann", "", "Lee", "a@x", "Ann Lee"},
        {"", "  Ann", "B", "  Lee", "a@x", "Ann B Lee"},
        {"", "", "", "Lee", "a@x", "Lee"},
        {"", "Ann", "", "", "a@x", "Ann "},
        {"", "", " ", "", "a@x", "a@x"},
        {"", "", "", "", "", ""},
    };
    for (const Case &c : cases) {
        qdclients contact;
        contact.Company = QString::fromUtf8(c.company);
        contact.First = QString::fromUtf8(c.first);
        contact.Middle = QString::fromUtf8(c.middle);
        contact.Last = QString::fromUtf8(c.last);
        contact.Email = QString::fromUtf8(c.email);
        EXPECT_EQ(MemberDisplayName(contact), QString::fromUtf8(c.expected)) << c.expected;
    }
}

TEST_F(CampaignSpecific, SavedEffectiveDateIsWhatTheNextRunUses)
{
    const QString campaign = addCampaign(QStringLiteral("Welcome"), 1);
    addItem(campaign, 0, QStringLiteral("/m/day0.txt"));
    addItem(campaign, 10, QStringLiteral("/m/day10.txt"));
    const QString member = addMember(campaign, QDate(2024, 3, 1));
    const QDate runDay(2024, 3, 5);

    auto w = open(member);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Campaign Properties"));
    EXPECT_EQ(w->lblMemberName->text(), QStringLiteral("Ann Lee"));
    EXPECT_EQ(w->lblCampaignName->text(), QStringLiteral("Welcome"));
    EXPECT_EQ(w->dtEffectiveDate->date(), QDate(2024, 3, 1));

    // Exit drops a changed date.
    w->dtEffectiveDate->setDate(QDate(2024, 2, 20));
    QTest::mouseClick(w->CommandCancel, Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(dueOn(campaign, runDay), QStringList{QStringLiteral("/m/day0.txt")});

    w = open(member);
    w->dtEffectiveDate->setDate(QDate(2024, 2, 20));
    QTest::mouseClick(w->CommandSave, Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(memberships(), QStringList{member + QStringLiteral("|2024-02-20T00:00:00.000")});
    EXPECT_EQ(dueOn(campaign, runDay), (QStringList{QStringLiteral("/m/day0.txt"), QStringLiteral("/m/day10.txt")}));
}

TEST_F(CampaignSpecific, AMembershipThatIsGoneIsNotWrittenAgain)
{
    const QString campaign = addCampaign(QStringLiteral("List"));
    const QString member = addMember(campaign, QDate(2024, 3, 1), QStringLiteral("Acme"));
    auto w = open(member);
    EXPECT_EQ(w->lblMemberName->text(), QStringLiteral("Acme"));
    connection()->Execute(QStringLiteral("DELETE FROM qdclientsmrktcmp"));

    DialogScript script;
    script.ok();
    QTest::mouseClick(w->CommandSave, Qt::LeftButton);
    EXPECT_EQ(script.prompts(),
              QStringList{QStringLiteral("Cannot Save.  This Member Is No Longer In The Campaign.")});
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(memberships().isEmpty());

    // A key that matches nothing opens with empty labels and the zero date.
    auto unknown = open(QStringLiteral("no'such"));
    EXPECT_EQ(unknown->lblMemberName->text(), QString());
    EXPECT_EQ(unknown->lblCampaignName->text(), QString());
    EXPECT_EQ(unknown->dtEffectiveDate->date(), QDate(1899, 12, 30));
    script.ok();
    QTest::mouseClick(unknown->CommandSave, Qt::LeftButton);
    EXPECT_TRUE(memberships().isEmpty());
}

TEST_F(CampaignSpecific, AFailedSaveIsReportedAndTheDateStays)
{
    const QString campaign = addCampaign(QStringLiteral("List"));
    const QString member = addMember(campaign, QDate(2024, 3, 1));
    auto w = open(member);
    connection()->Execute(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON qdclientsmrktcmp "
                                         "BEGIN SELECT RAISE(ABORT, 'no'); END"));
    w->dtEffectiveDate->setDate(QDate(2025, 1, 1));
    DialogScript script;
    script.ok();
    QTest::mouseClick(w->CommandSave, Qt::LeftButton);
    ASSERT_EQ(script.prompts().size(), 1);
    EXPECT_TRUE(script.prompts()[0].startsWith(QStringLiteral("Error Saving Campaign Properties.  ")));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(memberships(), QStringList{member + QStringLiteral("|2024-03-01T00:00:00.000")});
}

} // namespace

namespace {

// A member without an effective date shows none; saved unchanged it still
// has none (never the zero date, which every later run would count as due).
TEST_F(CampaignSpecific, AMissingEffectiveDateStaysMissing)
{
    const QString campaign = addCampaign(QStringLiteral("Welcome"), 1);
    addItem(campaign, 0, QStringLiteral("/m/day0.txt"));
    const QString member = addMember(campaign, QDate(2024, 3, 1));
    connection()->Execute(QStringLiteral("UPDATE qdclientsmrktcmp SET EffectiveDate = NULL"));

    auto w = open(member);
    EXPECT_EQ(w->dtEffectiveDate->text().trimmed(), QString());
    QTest::mouseClick(w->CommandSave, Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(rows(QStringLiteral("SELECT EffectiveDate IS NULL FROM qdclientsmrktcmp")), QStringList{QStringLiteral("1")});
    EXPECT_TRUE(dueOn(campaign, QDate(2024, 3, 5)).isEmpty());

    // A date the user sets is stored.
    w = open(member);
    w->dtEffectiveDate->setDate(QDate(2024, 3, 2));
    QTest::mouseClick(w->CommandSave, Qt::LeftButton);
    EXPECT_EQ(memberships(), QStringList{member + QStringLiteral("|2024-03-02T00:00:00.000")});
}

} // namespace
