/*
 * Runs the campaign list commands of a real main window over a real database file through the
 * MainCommands fixture. seed() must run before start() so the window loads two campaigns that have
 * rows in each dependent table. rowsOf() counts one campaign's rows per table, and trigger() fires
 * an action by its object name from the window's command table. The tests check delete with its
 * confirmation, a delete that fails, refresh after a change written straight to the file, and the
 * refusal texts of the selection checks.
 */
#include "app/shell/CampaignSelectionChecks.h"
#include "common/ui/CommandTable.h"
#include "app/shell/MemberList.h"
#include "app/shell/MemberListModel.h"
#include "app/shell/TreeNodeKeys.h"
#include "app/shell/WebPane.h"
#include "hbQDSupport/db/Connection.h"
#include "tests/app/campaigns/MainCommandsFixture.h"
#include "tests/support/DialogScript.h"

#include <QAction>

namespace {

// The commands on the list selected in the campaign tree, on a real main
// window over a real file.
class CampaignListCommands : public MainCommands
{
protected:
    // Two campaigns with rows in every table that hangs on a campaign; Ann is
    // a member of both.
    void seed()
    {
        x = addCampaign(QStringLiteral("X"), 2);
        y = addCampaign(QStringLiteral("Y"), 2);
        ann = addContact(QStringLiteral("ann@x.example"));
        bob = addContact(QStringLiteral("bob@x.example"));
        // Each campaign gets an item, Ann's membership, a history run, a sent item tied to that
        // run and item, and a single message config. Bob joins only X, so X has two memberships.
        for (const QString &campaign : {x, y}) {
            const QString item = addItem(campaign, 1, QStringLiteral("m.txt"));
            addMembership(ann, campaign);
            const QString run = QStringLiteral("RUN-") + campaign;
            connection()->Execute(QStringLiteral("INSERT INTO qdmrktcmphistory (RecID, CampaignRecID) VALUES (?, ?)"),
                                  {run, campaign});
            connection()->Execute(QStringLiteral("INSERT INTO qdsentitems (RecID, Account, CampaignRecID, "
                                                 "CampaignItemRecID, HistoryRecID) VALUES (?, ?, ?, ?, ?)"),
                                  {QStringLiteral("SENT-") + campaign, ann, campaign, item, run});
            connection()->Execute(QStringLiteral("INSERT INTO qdsinglemessageconfig (RecID, CampaignRecID, "
                                                 "MessageFileName) VALUES (?, ?, ?)"),
                                  {QStringLiteral("CFG-") + campaign, campaign, QStringLiteral("*.*")});
        }
        addMembership(bob, x);
    }

    // The campaign's rows in each of the six tables.
    QList<int> rowsOf(const QString &campaign) const
    {
        // Counts come in a fixed order: items, memberships, message config, history, sent items,
        // and last the campaign row itself.
        QList<int> counts;
        for (const char *table : {"qdmrktcmpitems", "qdclientsmrktcmp", "qdsinglemessageconfig", "qdmrktcmphistory",
                                  "qdsentitems"})
            counts << count(QStringLiteral("SELECT RecID FROM %1 WHERE CampaignRecID = ?").arg(QLatin1String(table)),
                            {campaign});
        counts << count(QStringLiteral("SELECT RecID FROM qdmrktcmp WHERE RecID = ?"), {campaign});
        return counts;
    }

    void trigger(const char *command) { window->commands().action(QLatin1String(command))->trigger(); }

    QString x, y, ann, bob;
};

TEST_F(CampaignListCommands, DeleteCampaignRemovesItsRowsOfEveryTableAndKeepsTheContacts)
{
    seed();
    start();
    window->SetCurrentNodeByKey(x);
    // X has one row in each table except memberships, where Ann and Bob give 2.
    const QList<int> whole{1, 2, 1, 1, 1, 1};
    ASSERT_EQ(rowsOf(x), whole);

    DialogScript script;
    script.no();
    // Answering no must leave every count unchanged.
    trigger("mnuListOps_Delete");
    EXPECT_EQ(script.prompts(), QStringList{QStringLiteral("Confirm Deleting Campaign X?")});
    EXPECT_EQ(rowsOf(x), whole);

    script.yes();
    trigger("mnuListOps_Delete");
    // Only X's rows go, while Y keeps one of each. Both contacts stay in qdclients.
    EXPECT_EQ(rowsOf(x), (QList<int>{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(rowsOf(y), (QList<int>{1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(count(QStringLiteral("SELECT Account FROM qdclients")), 2);
    // After the delete the root is selected, the web pane shows and the member list is hidden.
    EXPECT_TRUE(window->IsRootNodeSelected());
    EXPECT_TRUE(window->wb1->isVisible());
    EXPECT_FALSE(window->ListView1->isVisible());
    // Only the master list and Y remain under the root.
    EXPECT_EQ(window->TreeView1->topLevelItem(0)->childCount(), 2); // the master list and Y

    window->SetCurrentNodeByKey(y);
    // Y's member list still shows Ann, whose membership of X was removed.
    ASSERT_EQ(window->memberList()->rowCount(), 1);
    EXPECT_EQ(window->memberList()->row(0).text(MemberListRow::Email), QStringLiteral("ann@x.example"));
}

TEST_F(CampaignListCommands, ADeleteThatFailsLeavesTheCampaignWholeAndSaysSo)
{
    seed();
    // The trigger aborts any delete of a campaign row.
    connection()->Execute(QStringLiteral("CREATE TRIGGER keep_campaigns BEFORE DELETE ON qdmrktcmp "
                                         "BEGIN SELECT RAISE(ABORT, 'campaign locked'); END;"));
    start();
    window->SetCurrentNodeByKey(x);
    DialogScript script;
    // Yes answers the confirmation and ok the error box, so two prompts are expected.
    script.yes().ok();
    trigger("mnuListOps_Delete");
    ASSERT_EQ(script.prompts().size(), 2);
    // Only the start is compared, because the database's reason follows the fixed text.
    EXPECT_TRUE(script.prompts()[1].startsWith(QStringLiteral("Error Deleting Campaign.  Nothing Has Been Deleted.")))
        << script.prompts()[1].toStdString();
    // Items, memberships, config, history and sent items all survive, not only the campaign row.
    // The selection stays on X.
    EXPECT_EQ(rowsOf(x), (QList<int>{1, 2, 1, 1, 1, 1}));
    EXPECT_EQ(window->selectedKey(), x);
}

TEST_F(CampaignListCommands, RefreshShowsAChangeMadeElsewhereAndKeepsTheSelection)
{
    seed();
    start();
    window->SetCurrentNodeByKey(x);
    // Another connection to the same file, as another copy of the program.
    connection()->Execute(QStringLiteral("UPDATE qdmrktcmp SET CampaignName = ? WHERE RecID = ?"),
                          {QStringLiteral("X renamed"), x});
    // The tree still shows the old name until the refresh command reloads it.
    EXPECT_EQ(selectedNodeText(), QStringLiteral("X"));
    trigger("mnuListOps_Refresh");
    EXPECT_EQ(selectedNodeText(), QStringLiteral("X renamed"));
    EXPECT_EQ(window->selectedKey(), x);
    EXPECT_TRUE(window->ListView1->isVisible());
    // The refresh reloads X's member list with both members and keeps it visible.
    EXPECT_EQ(window->memberList()->rowCount(), 2);
}

// The refusals in front of export and the list builders.
TEST_F(CampaignListCommands, TheSelectionChecksRefuseWithTheirTexts)
{
    seed();
    start();
    const QString exportText = QStringLiteral("Cannot Export Data.  A Valid Campaign (List) Has Not Been Selected.");
    const QString actionText = QStringLiteral(
        "Cannot Perform Action.  This Action Is Not Available To The Currently Selected Campaign (List).");
    struct Case {
        const char *name;
        QString node;
        // Each check takes the main window and returns whether the action may go on, showing its
        // refusal box when it may not.
        bool (*check)(const frmQDMain &);
        QString refusal; // empty: allowed without a box
    };
    // The root refuses both checks. The master list allows export but not the builders, and a
    // campaign allows both.
    const Case cases[] = {
        {"export on the root", RootNodeKey, canExportSelectedList, exportText},
        {"export on the master list", MasterListKey, canExportSelectedList, {}},
        {"export on a campaign", x, canExportSelectedList, {}},
        {"builder on the root", RootNodeKey, IsListActionAvailable, actionText},
        {"builder on the master list", MasterListKey, IsListActionAvailable, actionText},
        {"builder on a campaign", x, IsListActionAvailable, {}},
    };
    for (const Case &c : cases) {
        window->SetCurrentNodeByKey(c.node);
        DialogScript script;
        // ok is queued only when a refusal box is expected, so an unexpected box would show up in
        // prompts().
        if (!c.refusal.isEmpty())
            script.ok();
        EXPECT_EQ(c.check(*window), c.refusal.isEmpty()) << c.name;
        EXPECT_EQ(script.prompts(), c.refusal.isEmpty() ? QStringList() : QStringList{c.refusal}) << c.name;
    }

    DialogScript script;
    script.ok();
    // The argument is a count of custom fields: 0 refuses with the box and 1 passes without one,
    // so exactly one prompt is recorded.
    EXPECT_FALSE(canBuildOnCustomFields(0));
    EXPECT_TRUE(canBuildOnCustomFields(1));
    EXPECT_EQ(script.prompts(), QStringList{QStringLiteral(
                                    "Cannot Build List On Custom Fields.  No Custom Fields Defined.  Define Them In Setup.")});
}

} // namespace
