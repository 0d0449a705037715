/*
 * Drives the campaign copy window against the fixture's database. open() gives the window its
 * connection and ID generator, loads the list and waits until the window is shown. select() picks
 * a campaign by name and presses save. The tests check the listed columns and the sort order of
 * the messages handed back. They also check the cases that must leave the window open and
 * cancelled: no selection, or a campaign deleted after the list was loaded.
 */
#include "tests/app/campaigns/CampaignFixture.h"
#include "tests/support/DialogScript.h"
#include "common/ui/ReportList.h"
#include "app/campaigns/frmCampaignCopy.h"

#include <QLabel>
#include <QPushButton>

namespace {

class CampaignCopy : public CampaignFixture
{
protected:
    // The connection and ID generator must be set before LoadData, because loading reads the
    // campaign list through that connection. The wait for exposure makes sure later mouse clicks
    // reach a mapped window.
    std::unique_ptr<frmCampaignCopy> open()
    {
        auto copy = std::make_unique<frmCampaignCopy>();
        copy->setConnection(connection());
        copy->setIDGenerator(ids);
        copy->LoadData();
        copy->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(copy.get()));
        return copy;
    }

    // Matches the exact text of column 0 and fails the test unless one row matches. Save then
    // reads that campaign's messages.
    static void select(frmCampaignCopy &copy, const QString &name)
    {
        const auto found = copy.ListView1->findItems(name, Qt::MatchExactly, 0);
        ASSERT_EQ(found.size(), 1);
        copy.ListView1->setCurrentItem(found.first());
        QTest::mouseClick(copy.CommandSave, Qt::LeftButton);
    }
};

TEST_F(CampaignCopy, ListsEveryCampaignAndHandsBackItsMessagesInSequenceOrder)
{
    const QString weekly = addCampaign(QStringLiteral("Weekly"), 100, QStringLiteral("every Monday"));
    addCampaign(QStringLiteral("another"), 1);
    const QString a = addItem(weekly, 5, QStringLiteral("/w/five.txt"), QStringLiteral("five"));
    const QString b = addItem(weekly, 5, QStringLiteral("/w/five-too.txt"), QStringLiteral("five too"));
    addItem(weekly, 1, QStringLiteral("/w/one.txt"), QStringLiteral("one"));
    auto copy = open();
    EXPECT_EQ(copy->windowTitle(), QStringLiteral("Copy A Campaign"));
    EXPECT_EQ(copy->lblMsg->text(), QStringLiteral("*Only Copies Campaign Files"));
    // Two campaigns give two rows. Weekly is expected in the second, not in the order the
    // campaigns were added.
    ASSERT_EQ(copy->ListView1->topLevelItemCount(), 2);
    const QTreeWidgetItem *row = copy->ListView1->topLevelItem(1);
    EXPECT_EQ(row->text(0), QStringLiteral("Weekly"));
    // Column 1 shows the text for type 100, and column 2 shows the campaign's own description.
    EXPECT_EQ(row->text(1), QStringLiteral("Send Every Monday"));
    EXPECT_EQ(row->text(2), QStringLiteral("every Monday"));
    EXPECT_EQ(row->text(3), QStringLiteral("2024-03-01"));
    // Cancelled reads true from load until a pick succeeds.
    EXPECT_TRUE(copy->Cancelled());

    select(*copy, QStringLiteral("Weekly"));
    EXPECT_FALSE(copy->isVisible());
    EXPECT_FALSE(copy->Cancelled());
    // Equal intervals come in key order.
    const QStringList five = a < b ? QStringList{QStringLiteral("/w/five.txt"), QStringLiteral("/w/five-too.txt")}
                                   : QStringList{QStringLiteral("/w/five-too.txt"), QStringLiteral("/w/five.txt")};
    // The interval 1 message comes first, then the two interval 5 messages. Their keys come from
    // the ID generator, so the expected tie order is worked out from a and b rather than fixed.
    EXPECT_EQ(copy->SelFiles(), QStringList{QStringLiteral("/w/one.txt")} + five);
    // Descriptions run parallel to the files, so the first one belongs to the interval 1 file.
    EXPECT_EQ(copy->SelDescriptions().size(), 3);
    EXPECT_EQ(copy->SelDescriptions().first(), QStringLiteral("one"));
}

TEST_F(CampaignCopy, NothingFoundKeepsTheWindowOpenAndCancelled)
{
    addCampaign(QStringLiteral("Gone"));
    addCampaign(QStringLiteral("Empty"));
    auto copy = open();
    QTest::mouseClick(copy->CommandSave, Qt::LeftButton); // no row selected
    EXPECT_TRUE(copy->isVisible());
    EXPECT_TRUE(copy->Cancelled());

    // Removing the campaign row behind the loaded list means the pick finds nothing. The window
    // treats that like no selection.
    connection()->Execute(QStringLiteral("DELETE FROM qdmrktcmp WHERE CampaignName = 'Gone'"));
    select(*copy, QStringLiteral("Gone"));
    EXPECT_TRUE(copy->isVisible());
    EXPECT_TRUE(copy->Cancelled());
    // Cancel hides the window but leaves Cancelled true.
    QTest::mouseClick(copy->CommandCancel, Qt::LeftButton);
    EXPECT_FALSE(copy->isVisible());
    EXPECT_TRUE(copy->Cancelled());

    // A campaign without messages is a successful, empty answer.
    auto again = open();
    select(*again, QStringLiteral("Empty"));
    EXPECT_FALSE(again->Cancelled());
    EXPECT_TRUE(again->SelFiles().isEmpty());
    EXPECT_TRUE(again->SelDescriptions().isEmpty());
}

} // namespace
