/*
 * Tests main-window commands that open campaign windows: New list, campaign Properties, the title
 * link and member Campaign Specific. Each test stores data, calls start() to build the main
 * window, selects a node or row, and queues DialogScript handlers that inspect and close each
 * window opened. The results are checked in the tree's selection, in prompts, or in the stored
 * rows.
 */
#include "app/campaigns/CampaignCommands.h"
#include "tests/app/campaigns/MainCommandsFixture.h"
#include "tests/support/DialogScript.h"
#include "common/ui/LinkLabel.h"
#include "app/shell/MemberListModel.h"
#include "app/shell/TreeNodeKeys.h"
#include "app/campaigns/frmCampaignDefinition.h"
#include "app/campaigns/frmCampaignSpecific.h"
#include "app/shell/CampaignTree.h"
#include "common/ui/CommandTable.h"
#include "app/shell/MemberList.h"
#include "app/shell/frmQDMain.h"

#include <QAction>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QTreeWidget>

namespace {

// The new-list command opens an empty definition. Saving "Beta" and answering Yes to the question
// that follows rebuilds the tree with Beta selected.
TEST_F(MainCommands, ASavedNewCampaignIsSelectedInTheRebuiltTree)
{
    addCampaign(QStringLiteral("Alpha"));
    start();
    DialogScript script;
    script
        .window([](QDialog *d) {
            auto *definition = static_cast<frmCampaignDefinition *>(d);
            EXPECT_TRUE(definition->RecID.isEmpty());
            definition->txtTitle->setText(QStringLiteral("Beta"));
            QTest::mouseClick(definition->CommandSave, Qt::LeftButton);
        })
        .yes();
    window->commands().action(QStringLiteral("mnuListOps_newlist"))->trigger();
    EXPECT_EQ(selectedNodeText(), QStringLiteral("Beta"));
    EXPECT_TRUE(window->ListView1->isVisible()); // the node-click ran: the list shows
    // The first top-level node then holds three children.
    EXPECT_EQ(window->TreeView1->topLevelItem(0)->childCount(), 3);
}

TEST_F(MainCommands, CampaignPropertiesAndTheTitleLinkOpenTheSelectedCampaign)
{
    const QString alpha = addCampaign(QStringLiteral("Alpha"), 2);
    start();
    window->SetCurrentNodeByKey(alpha);
    DialogScript script;
    // Both ways in must open the selected campaign; its type 2 shows the history link.
    const auto showsAlpha = [alpha](QDialog *d) {
        auto *definition = static_cast<frmCampaignDefinition *>(d);
        EXPECT_EQ(definition->RecID, alpha);
        EXPECT_EQ(definition->txtTitle->text(), QStringLiteral("Alpha"));
        EXPECT_TRUE(definition->lblHistory->isVisibleTo(definition));
        QTest::mouseClick(definition->CommandCancel, Qt::LeftButton);
    };
    // One handler is queued for each of the two openings.
    script.window(showsAlpha).window(showsAlpha);
    window->commands().action(QStringLiteral("mnuListOps_Properties"))->trigger();
    emit window->titleLinkClicked();
    EXPECT_EQ(script.asked().size(), 2);

    // On the master list the definition is refused.
    window->SetCurrentNodeByKey(MasterListKey);
    script.ok();
    window->ShowCurrentCampaign();
    EXPECT_EQ(script.prompts(), QStringList{QStringLiteral(
                                    "Cannot Show Campaign Properties.  Selected Item Is Not An Email Campaign.")});
}

TEST_F(MainCommands, MemberCampaignPropertiesOpensTheCurrentRowsMembership)
{
    const QString alpha = addCampaign(QStringLiteral("Alpha"));
    qdclients contact;
    contact.setConnection(connection());
    contact.IDGenerator = ids;
    contact.Email = QStringLiteral("zed@example.com");
    ASSERT_TRUE(contact.SaveData());
    qdclientsmrktcmp membership;
    membership.setConnection(connection());
    membership.IDGenerator = ids;
    membership.Account = contact.Account;
    membership.CampaignRecID = alpha;
    membership.EffectiveDate = QDateTime(QDate(2024, 5, 1), QTime(0, 0));
    ASSERT_TRUE(membership.SaveData());
    start();
    window->SetCurrentNodeByKey(alpha);
    ASSERT_EQ(window->memberList()->rowCount(), 1);
    // The command works on the current row of the member list, so that row is set first.
    window->ListView1->setCurrentIndex(window->memberList()->index(0, 0));

    DialogScript script;
    script.window([](QDialog *d) {
        auto *properties = static_cast<frmCampaignSpecific *>(d);
        EXPECT_EQ(properties->lblMemberName->text(), QStringLiteral("zed@example.com"));
        EXPECT_EQ(properties->lblCampaignName->text(), QStringLiteral("Alpha"));
        EXPECT_EQ(properties->CurrentListItem.row(), 0);
        // The new effective date is saved and read back as ISO text at midnight.
        properties->dtEffectiveDate->setDate(QDate(2024, 6, 2));
        QTest::mouseClick(properties->CommandSave, Qt::LeftButton);
    });
    window->commands().action(QStringLiteral("mnuListMemberOps_CampaignSpecific"))->trigger();
    EXPECT_EQ(rows(QStringLiteral("SELECT EffectiveDate FROM qdclientsmrktcmp WHERE RecID = ?"), {membership.RecID}),
              QStringList{QStringLiteral("2024-06-02T00:00:00.000")});
}

} // namespace
