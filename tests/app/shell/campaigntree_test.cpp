#include "tests/support/DialogScript.h"
#include "app/shell/MainContext.h"
#include "tests/app/shell/MainWindowFixture.h"
#include "app/shell/MemberListModel.h"
#include "app/shell/PictureBox.h"
#include "app/shell/TreeNodeKeys.h"
#include "app/shell/WebPane.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QTreeView>
#include <QTreeWidget>

class CampaignTreeWindow : public MainWindowFixture
{
protected:
    QTreeWidgetItem *root() const { return window->TreeView1->topLevelItem(0); }
    // The texts of the root's children, in tree order.
    QStringList lists() const
    {
        QStringList texts;
        for (int i = 0; i < root()->childCount(); ++i)
            texts << root()->child(i)->text(0);
        return texts;
    }
    QTreeWidgetItem *node(const QString &text) const
    {
        const auto found = window->TreeView1->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    void click(QTreeWidgetItem *item, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(window->TreeView1->viewport(), button, {},
                          window->TreeView1->visualItemRect(item).center());
    }
    QString selectedKey() const { return window->TreeView1->currentItem()->data(0, NodeKeyRole).toString(); }
    bool showsWebPane() const
    {
        return window->wb1->isVisible() && !window->ListView1->isVisible() && !window->picTitle->isVisible();
    }
    static void addContacts(int count)
    {
        auto connection = ApplicationContext::DbConnection();
        db::Transaction transaction(*connection);
        for (int i = 0; i < count; ++i)
            connection->Execute(QStringLiteral("INSERT INTO qdclients (Account, EMail) VALUES (?, ?)"),
                                {QStringLiteral("K%1").arg(i), QStringLiteral("c%1@x.example").arg(i)});
        transaction.commit();
    }
};

TEST_F(CampaignTreeWindow, ShowsTheMasterListThenTheCampaignsByNameWithoutRegardToCase)
{
    EXPECT_EQ(root()->text(0), QStringLiteral("Email Campaigns"));
    EXPECT_EQ(root()->data(0, NodeKeyRole).toString(), RootNodeKey);
    EXPECT_TRUE(root()->isExpanded());
    EXPECT_EQ(lists(), QStringList{QStringLiteral("Master List")});
    EXPECT_EQ(root()->child(0)->data(0, NodeKeyRole).toString(), MasterListKey);
    EXPECT_TRUE(window->IsRootNodeSelected());
    EXPECT_TRUE(showsWebPane());

    const QString b = addCampaign(QStringLiteral("b"), 1);
    addCampaign(QStringLiteral("A"), 0);
    addCampaign(QStringLiteral("c"), 2);
    window->LoadMarketingCampaigns();
    EXPECT_EQ(window->TreeView1->topLevelItemCount(), 1);
    EXPECT_EQ(lists(), (QStringList{QStringLiteral("Master List"), QStringLiteral("A"), QStringLiteral("b (Inactive)"),
                                    QStringLiteral("c")}));
    EXPECT_EQ(node(QStringLiteral("b (Inactive)"))->data(0, NodeKeyRole).toString(), b);
}

TEST_F(CampaignTreeWindow, ClickingAListShowsItsMembersAndTheRootShowsTheWebPane)
{
    const QString spring = addCampaign(QStringLiteral("Spring"), 0, 1);
    const QString ann = addContact(QStringLiteral("ann@x.example"));
    addContact(QStringLiteral("bob@x.example"));
    addMember(ann, spring);
    window->LoadMarketingCampaigns();
    window->SetRootNodeAsCurrent();

    click(node(QStringLiteral("Spring")));
    EXPECT_EQ(selectedKey(), spring);
    EXPECT_TRUE(window->ListView1->isVisible());
    EXPECT_TRUE(window->picTitle->isVisible());
    EXPECT_FALSE(window->wb1->isVisible());
    EXPECT_EQ(window->lblRightPanel->printedText(), QStringLiteral("Members Of Spring"));
    EXPECT_EQ(window->picTitle->printedText(), QStringLiteral("Spring   (Sequential Offset Campaign)"));
    EXPECT_EQ(window->memberList()->rowCount(), 1);
    EXPECT_TRUE(window->TreeView1->isEnabled());
    EXPECT_FALSE(window->MemberListLoading());

    click(node(QStringLiteral("Master List")));
    EXPECT_EQ(window->memberList()->rowCount(), 2);
    EXPECT_EQ(window->lblRightPanel->printedText(), QStringLiteral("Members Of Master List"));

    // The root hides the list with its rows and leaves a page the user went to alone.
    QTemporaryDir pages;
    const QString home = pages.filePath(QStringLiteral("home.html"));
    const QString elsewhere = pages.filePath(QStringLiteral("elsewhere.html"));
    for (const QString &page : {home, elsewhere}) {
        QFile file(page);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<p>page</p>");
    }
    MainContext::HomePageUrl = QUrl::fromLocalFile(home).toString();
    click(root());
    EXPECT_TRUE(showsWebPane());
    EXPECT_EQ(window->lblRightPanel->printedText(), QString());
    EXPECT_EQ(window->memberList()->rowCount(), 2);
    EXPECT_EQ(window->wb1->address(), QUrl::fromLocalFile(home));
    window->wb1->navigate(QUrl::fromLocalFile(elsewhere).toString());
    click(root());
    EXPECT_EQ(window->wb1->address(), QUrl::fromLocalFile(elsewhere));
}

TEST_F(CampaignTreeWindow, AMasterListOf2000AtInitialisationAsksBeforeLoading)
{
    addContacts(1999);
    window->Init();
    click(node(QStringLiteral("Master List"))); // no question
    EXPECT_EQ(window->memberList()->rowCount(), 1999);

    ApplicationContext::DbConnection()->Execute(QStringLiteral("INSERT INTO qdclients (Account) VALUES ('last')"));
    click(root());
    click(node(QStringLiteral("Master List"))); // counted at initialisation only: still no question
    EXPECT_FALSE(window->MasterListIsLarge());

    window->Init();
    EXPECT_TRUE(window->MasterListIsLarge());
    DialogScript script;
    script.no().yes();
    click(node(QStringLiteral("Master List")));
    EXPECT_TRUE(window->IsRootNodeSelected());
    EXPECT_TRUE(showsWebPane());
    window->SetCurrentNodeByKey(MasterListKey);
    EXPECT_TRUE(window->IsMasterListSelected());
    EXPECT_EQ(window->memberList()->rowCount(), 2000);
    EXPECT_EQ(script.prompts(),
              QStringList(2, QStringLiteral("Loading This List Could Take A While; Especially If You Have A Large List "
                                            "Of Names. Do You Wish To Continue?")));
}

TEST_F(CampaignTreeWindow, SelectingByKeyLoadsThatListAndAKeyNoLongerThereSelectsTheRoot)
{
    const QString spring = addCampaign(QStringLiteral("Spring"));
    addMember(addContact(QStringLiteral("ann@x.example")), spring);
    window->LoadMarketingCampaigns();
    window->SetCurrentNodeByKey(spring.toLower());
    EXPECT_EQ(selectedKey(), spring);
    EXPECT_EQ(window->memberList()->rowCount(), 1);
    EXPECT_FALSE(showsWebPane());

    window->SetCurrentNodeByKey(QStringLiteral("DELETEDBYANOTHERCOPY"));
    EXPECT_TRUE(window->IsRootNodeSelected());
    EXPECT_TRUE(showsWebPane());
}

TEST_F(CampaignTreeWindow, TheListPopupBelongsToTheSelectedNode)
{
    makeEveryCommandAvailable();
    addCampaign(QStringLiteral("Spring"));
    window->LoadMarketingCampaigns();
    window->SetRootNodeAsCurrent();
    click(root(), Qt::RightButton);
    EXPECT_FALSE(window->mnuListOps->isVisible());

    const auto enabled = [this] {
        QStringList names;
        for (QAction *a : window->mnuListOps->actions())
            if (!a->isSeparator() && a->isEnabled())
                names << a->objectName();
        return names;
    };
    window->SetCurrentNodeByKey(MasterListKey);
    click(node(QStringLiteral("Spring")), Qt::RightButton); // another node: the selected one's popup
    EXPECT_TRUE(window->IsMasterListSelected());
    ASSERT_TRUE(window->mnuListOps->isVisible());
    EXPECT_EQ(enabled(), (QStringList{QStringLiteral("mnuListOps_newlist"), QStringLiteral("mnuListOps_newcontact"),
                                      QStringLiteral("mnuListOps_import"), QStringLiteral("mnuListOps_export"),
                                      QStringLiteral("mnuListOps_Print")}));
    window->mnuListOps->hide();

    click(node(QStringLiteral("Spring")));
    click(node(QStringLiteral("Spring")), Qt::RightButton);
    ASSERT_TRUE(window->mnuListOps->isVisible());
    EXPECT_EQ(enabled().size(), 15);
    window->mnuListOps->hide();
}

TEST_F(CampaignTreeWindow, ShowCurrentCampaignOpensOnlyACampaign)
{
    const QString spring = addCampaign(QStringLiteral("Spring"));
    window->LoadMarketingCampaigns();
    QSignalSpy opened(window.get(), &frmQDMain::campaignDefinitionRequested);
    DialogScript script;
    script.ok().ok();
    for (const QString &key : {MasterListKey, RootNodeKey}) {
        window->SetCurrentNodeByKey(key);
        window->ShowCurrentCampaign();
    }
    EXPECT_EQ(opened.count(), 0);
    EXPECT_EQ(script.prompts(),
              QStringList(2, QStringLiteral("Cannot Show Campaign Properties.  Selected Item Is Not An Email Campaign.")));
    window->SetCurrentNodeByKey(spring);
    window->ShowCurrentCampaign();
    ASSERT_EQ(opened.count(), 1);
    EXPECT_EQ(opened.first().first().toString(), spring);
}

TEST_F(CampaignTreeWindow, AnUnreadableDatabaseLeavesTheFixedNodesAndAnEmptyListAfterAnErrorBox)
{
    addCampaign(QStringLiteral("Spring"));
    addContact(QStringLiteral("ann@x.example"));
    window->SetCurrentNodeByKey(MasterListKey);
    ASSERT_EQ(window->memberList()->rowCount(), 1);

    ApplicationContext::DbConnection()->Close(); // as after a reopen that failed
    DialogScript script;
    script.ok().ok();
    window->LoadMarketingCampaigns();
    EXPECT_EQ(lists(), QStringList{QStringLiteral("Master List")});
    window->SetCurrentNodeByKey(MasterListKey);
    EXPECT_EQ(window->memberList()->rowCount(), 0);
    EXPECT_EQ(window->statusText(), QStringLiteral("Count: 0"));
    ASSERT_EQ(script.asked().size(), 2);
    EXPECT_TRUE(script.asked()[0].text.startsWith(QStringLiteral("Error Loading Campaigns.  ")));
    EXPECT_TRUE(script.asked()[1].text.startsWith(QStringLiteral("Error Loading Members.  ")));
}
