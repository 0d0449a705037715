/*
 * Tests qdmrktcmphistory's two loads of a campaign's latest run. The fixture creates the schema in
 * SetUp. run saves a history row with its own idgen and returns its RecID. history makes an
 * unsaved record on the same connection for the loads to fill.
 */
#include "hbQDSupport/db/Connection.h"
#include "hbQDSupport/core/HbqdError.h"
#include "hbQDSupport/records/RecordSchema.h"
#include "tests/support/TempDatabase.h"
#include "hbQDSupport/records/idgen.h"
#include "hbQDSupport/records/qdmrktcmphistory.h"

#include <gtest/gtest.h>

namespace {

QDateTime at(int day, int hour = 0)
{
    return QDateTime(QDate(2024, 3, day), QTime(hour, 0));
}

class LatestRun : public ::testing::Test
{
protected:
    void SetUp() override { RecordSchema::ensure(*db.connection()); }

    QString run(const QString &campaign, const QDateTime &effective, const QDateTime &ran)
    {
        qdmrktcmphistory h = history(campaign);
        h.IDGenerator = std::make_shared<idgen>();
        h.EffectiveDate = effective;
        h.RunDate = ran;
        EXPECT_TRUE(h.SaveData());
        return h.RecID;
    }

    qdmrktcmphistory history(const QString &campaign)
    {
        qdmrktcmphistory h;
        h.setConnection(db.connection());
        h.CampaignRecID = campaign;
        return h;
    }

    TempDatabase db;
};

TEST_F(LatestRun, PicksTheLatestByEachDateWithTheLastMadeRunWinningTies)
{
    // A later run of another campaign, which the loads must pass over.
    run("OTHER", at(30), at(30));
    run("C", at(5), at(1, 9));
    // By EffectiveDate the two day-5 runs tie, and the later RunDate (day 1 at 10:00) wins. By
    // RunDate, day 9 wins.
    const QString lateRun = run("C", at(2), at(9));
    const QString tieMadeLater = run("C", at(5), at(1, 10));

    qdmrktcmphistory h = history("C");
    h.LoadLatestByEffectiveDate();
    EXPECT_EQ(h.RecID, tieMadeLater) << "same EffectiveDate: the later RunDate wins";
    EXPECT_EQ(h.EffectiveDate, at(5));
    h.LoadLatestByRunDate();
    EXPECT_EQ(h.RecID, lateRun);

    // Equal on both dates: the run stored last wins.
    const QString twin = run("C", at(5), at(1, 10));
    h.LoadLatestByEffectiveDate();
    EXPECT_EQ(h.RecID, twin);
}

TEST_F(LatestRun, NoRunChangesNothingAndFailuresReachTheCaller)
{
    run("C", at(5), at(5));
    // A campaign id holding quotes matches no run, so both loads leave RecID as it was.
    qdmrktcmphistory h = history("x' OR '1'='1");
    h.RecID = "KEEP";
    h.LoadLatestByEffectiveDate();
    h.LoadLatestByRunDate();
    EXPECT_EQ(h.RecID, "KEEP");
    EXPECT_EQ(h.CampaignRecID, "x' OR '1'='1");

    qdmrktcmphistory closed;
    closed.CampaignRecID = "C";
    EXPECT_THROW(closed.LoadLatestByEffectiveDate(), HbqdError);
    // With no connection the load throws HbqdError, and Error stays false.
    EXPECT_FALSE(closed.Error);
}

} // namespace
