/*
 * Tests the window that lists campaign runs and deletes them. Each test uses a temporary database
 * with the record schema. The tests store campaigns, runs and sent items through the record
 * classes, then drive the window by LoadData, row selection, header clicks and the Save button,
 * which reads "Delete". Queued DialogScript answers stand in for the user, and direct SQL counts
 * confirm what was removed. The cases cover the campaign filter, column texts, all-or-nothing
 * deletion, sorting that survives a reload, and load errors.
 */
#include "common/ApplicationContext.h"
#include "tests/support/DialogScript.h"
#include "hbQDSupport/records/RecordSchema.h"
#include "hbQDSupport/db/Recordset.h"
#include "common/ui/ReportList.h"
#include "tests/support/TempDatabase.h"
#include "app/campaigns/frmqdhistory.h"
#include "hbQDSupport/records/idgen.h"
#include "hbQDSupport/records/qdmrktcmp.h"
#include "hbQDSupport/records/qdmrktcmphistory.h"
#include "hbQDSupport/records/qdsentitems.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

// The window under test shares the fixture's connection and ID generator with every record the
// helpers save.
class History : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The schema must exist before the window or any record touches the database.
        RecordSchema::ensure(*database.connection());
        history.setConnection(database.connection());
        history.setIDGenerator(ids);
    }

    // Gives the record the shared connection and IDs, saves it, and returns the RecID it was
    // given.
    template <typename Record>
    QString save(Record &record)
    {
        record.setConnection(database.connection());
        record.IDGenerator = ids;
        EXPECT_TRUE(record.SaveData());
        return record.RecID;
    }
    QString addCampaign(const QString &name, qint32 type)
    {
        qdmrktcmp campaign;
        campaign.CampaignName = name;
        campaign.CampaignType = type;
        return save(campaign);
    }
    // Without an effective date, runs get 2024-03-04 at midnight, which is what column 3 shows for
    // them.
    QString addRun(const QString &campaign, const QDateTime &runDate, const QDate &effective = QDate(2024, 3, 4))
    {
        qdmrktcmphistory run;
        run.CampaignRecID = campaign;
        run.RunDate = runDate;
        run.EffectiveDate = QDateTime(effective, QTime(0, 0));
        return save(run);
    }
    // Stores count sent items for the run, with accounts ACCOUNT0 up to ACCOUNT(count-1) and no
    // campaign item.
    void addSentItems(const QString &campaign, const QString &run, int count)
    {
        for (int i = 0; i < count; ++i) {
            qdsentitems sent;
            sent.CampaignRecID = campaign;
            sent.HistoryRecID = run;
            sent.Account = QStringLiteral("ACCOUNT%1").arg(i);
            save(sent);
        }
    }
    // Reads the first field of the query's first row as an int, meant for COUNT(*) queries.
    int count(const QString &sql, const QVariantList &params = {}) const
    {
        db::Recordset rs;
        rs.Open(sql, database.connection(), params);
        return rs.Fields(0).toInt();
    }
    int sentItemsOf(const QString &run) const
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM qdsentitems WHERE HistoryRecID = ?"), {run});
    }
    // Collects column c of every top-level item in the current display order.
    QStringList column(int c) const
    {
        QStringList texts;
        for (int i = 0; i < history.ListView1->topLevelItemCount(); ++i)
            texts << history.ListView1->topLevelItem(i)->text(c);
        return texts;
    }
    void select(const QList<int> &rows)
    {
        for (int row : rows)
            history.ListView1->topLevelItem(row)->setSelected(true);
    }
    void clickHeader(int column)
    {
        QHeaderView *header = history.ListView1->header();
        // Clicks 5 pixels inside the section's left edge, at mid height, so the click hits that
        // header section.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
    }

    TempDatabase database;
    std::shared_ptr<idgen> ids = std::make_shared<idgen>();
    frmqdhistory history;
};

// A blank or all-space CampaignRecID lists every run. An unknown id, or one holding quotes, lists
// none, so the value is matched only as a literal.
TEST_F(History, ListsTheRunsOfOneCampaignOrOfEveryCampaignOldestFirst)
{
    EXPECT_EQ(history.windowTitle(), QStringLiteral("Process Run History"));
    EXPECT_EQ(history.HelpCode(), QStringLiteral("frmqdhistory"));
    EXPECT_EQ(history.findChild<QLabel *>(QStringLiteral("lblInstructions"))->text(),
              QStringLiteral("This feature displays all histories"));
    EXPECT_EQ(history.CommandSave->text(), QStringLiteral("&Delete"));
    EXPECT_EQ(history.CommandCancel->text(), QStringLiteral("E&xit"));
    EXPECT_EQ(history.width(), 770);

    const QString spring = addCampaign(QStringLiteral("Spring"), 1);
    const QString autumn = addCampaign(QStringLiteral("Autumn"), 400);
    addRun(spring, QDateTime(QDate(2024, 3, 5), QTime(14, 7)));
    addRun(autumn, QDateTime(QDate(2024, 3, 1), QTime(9, 30)), QDate(2024, 2, 29));
    // A run of a campaign that was never stored shows a blank name.
    addRun(QStringLiteral("GONE"), QDateTime(QDate(2024, 3, 9), QTime(0, 5)));

    struct Case {
        QString campaign;
        QStringList names;
    };
    for (const Case &c : {Case{QString(), {QStringLiteral("Autumn"), QStringLiteral("Spring"), QString()}},
                          Case{QStringLiteral("   "), {QStringLiteral("Autumn"), QStringLiteral("Spring"), QString()}},
                          Case{spring, {QStringLiteral("Spring")}}, Case{QStringLiteral("NOSUCHCAMPAIGN"), {}},
                          Case{QStringLiteral("x' OR '1'='1"), {}}}) {
        history.CampaignRecID = c.campaign;
        history.LoadData();
        EXPECT_EQ(column(1), c.names) << c.campaign.toStdString();
    }

    history.CampaignRecID.clear();
    history.LoadData();
    // Runs come oldest first by run date, shown with a 12-hour clock and AM/PM.
    EXPECT_EQ(column(0), (QStringList{QStringLiteral("2024-03-01 09:30 AM"), QStringLiteral("2024-03-05 02:07 PM"),
                                      QStringLiteral("2024-03-09 12:05 AM")}));
    // A run whose campaign is gone shows the type of code 0.
    EXPECT_EQ(column(2), (QStringList{QStringLiteral("Send Every Day"), QStringLiteral("Sequential Offset Campaign"),
                                      QStringLiteral("Standard List")}));
    // Spring's run and the orphan run use the default effective date.
    EXPECT_EQ(column(3), (QStringList{QStringLiteral("2024-02-29"), QStringLiteral("2024-03-04"),
                                      QStringLiteral("2024-03-04")}));
    EXPECT_FALSE(history.ListView1->topLevelItem(0)->icon(0).isNull());
}

TEST_F(History, DeletingRunsDeletesTheirSentItemsAndNoOthers)
{
    const QString spring = addCampaign(QStringLiteral("Spring"), 1);
    const QString first = addRun(spring, QDateTime(QDate(2024, 3, 1), QTime(9, 0)));
    const QString second = addRun(spring, QDateTime(QDate(2024, 3, 2), QTime(9, 0)));
    const QString third = addRun(spring, QDateTime(QDate(2024, 3, 3), QTime(9, 0)));
    addSentItems(spring, first, 3);
    addSentItems(spring, second, 2);
    // Sent items go with their run whatever campaign they name.
    addSentItems(QStringLiteral("OTHERCAMPAIGN"), third, 1); // whatever campaign a sent item names
    // A sent item with no run must survive any delete.
    addSentItems(spring, QString(), 1);
    history.CampaignRecID = spring;
    history.LoadData();

    DialogScript script;
    // Three answers, one for each of the three Delete clicks below.
    script.no().yes().yes();
    // Rows 0 and 2 are the first and third runs, since the list is oldest first.
    select({0, 2});
    QTest::mouseClick(history.CommandSave, Qt::LeftButton); // No: nothing happens
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM qdmrktcmphistory")), 3);

    QTest::mouseClick(history.CommandSave, Qt::LeftButton);
    EXPECT_EQ(column(0), QStringList{QStringLiteral("2024-03-02 09:00 AM")});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM qdmrktcmphistory")), 1);
    EXPECT_EQ(sentItemsOf(first), 0);
    EXPECT_EQ(sentItemsOf(third), 0);
    EXPECT_EQ(sentItemsOf(second), 2);
    // Three left: the second run's two plus the one with no run.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM qdsentitems")), 3);

    // With nothing selected the question still comes, and nothing goes.
    history.ListView1->clearSelection();
    QTest::mouseClick(history.CommandSave, Qt::LeftButton);
    EXPECT_EQ(column(0).size(), 1);
    // Each click, including the one with nothing selected, asks the same question.
    EXPECT_EQ(script.prompts(), QStringList(3, QStringLiteral("Confirm Deleting The Selected Campaign Histories?")));
}

TEST_F(History, AFailedDeleteIsReportedAndDeletesNothing)
{
    const QString spring = addCampaign(QStringLiteral("Spring"), 1);
    const QString first = addRun(spring, QDateTime(QDate(2024, 3, 1), QTime(9, 0)));
    const QString second = addRun(spring, QDateTime(QDate(2024, 3, 2), QTime(9, 0)));
    addSentItems(spring, first, 2);
    addSentItems(spring, second, 2);
    // Another program holding on to the second run.
    database.connection()->Execute(
        QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON qdmrktcmphistory WHEN old.RecID = '%1' "
                       "BEGIN SELECT RAISE(ABORT, 'run in use'); END")
            .arg(second));
    history.LoadData();
    select({0, 1});

    DialogScript script;
    script.yes().ok();
    QTest::mouseClick(history.CommandSave, Qt::LeftButton);
    ASSERT_EQ(script.prompts().size(), 2);
    // The message is a fixed lead-in followed by the database's own error text.
    EXPECT_TRUE(script.prompts()[1].startsWith(
        QStringLiteral("Error Deleting Campaign Histories.  Nothing Has Been Deleted.  ")));
    EXPECT_TRUE(script.prompts()[1].contains(QStringLiteral("run in use")));
    EXPECT_EQ(column(0).size(), 2);
    // The first run's sent items stay even though its own delete did not fail: the whole delete is
    // undone.
    EXPECT_EQ(sentItemsOf(first), 2);
    EXPECT_EQ(sentItemsOf(second), 2);
}

TEST_F(History, AColumnSortsByItsShownTextAscendingAndStaysAfterAReload)
{
    const QString beta = addCampaign(QStringLiteral("beta"), 0);
    const QString alpha = addCampaign(QStringLiteral("Alpha"), 0);
    addRun(beta, QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
    addRun(alpha, QDateTime(QDate(2024, 3, 5), QTime(14, 0)));
    history.LoadData();

    clickHeader(0);
    // Sorting is by shown text: "02:00 PM" sorts before "09:00 AM" although it is later in the
    // day.
    EXPECT_EQ(column(0), (QStringList{QStringLiteral("2024-03-05 02:00 PM"), QStringLiteral("2024-03-05 09:00 AM")}));
    clickHeader(1);
    // A second click on the same column keeps ascending order.
    clickHeader(1); // the same way again
    EXPECT_EQ(column(1), (QStringList{QStringLiteral("Alpha"), QStringLiteral("beta")}));
    // The chosen sort is kept after a reload.
    history.LoadData();
    EXPECT_EQ(column(1), (QStringList{QStringLiteral("Alpha"), QStringLiteral("beta")}));
}

TEST_F(History, AnUnreadableDatabaseShowsAnErrorAndAnEmptyList)
{
    addRun(addCampaign(QStringLiteral("Spring"), 0), QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
    history.LoadData();
    ASSERT_EQ(column(0).size(), 1);
    // With the connection closed the next load fails; the list is emptied and one error is shown.
    database.connection()->Close();
    DialogScript script;
    script.ok();
    history.LoadData();
    EXPECT_EQ(column(0).size(), 0);
    ASSERT_EQ(script.prompts().size(), 1);
    EXPECT_TRUE(script.prompts()[0].startsWith(QStringLiteral("Error Loading Campaign Histories.  ")));
}
