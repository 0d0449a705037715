/*
 * Checks reloadSelectedList on the main window after the database has been changed directly,
 * behind the window's back. Each case clears the tables and adds two contacts. It then selects a
 * node, changes the data and reloads, with no message box allowed. A campaign or the master list
 * shows its new row count and a "Count: n" status. The root keeps its rows and status. The
 * selected key stays the same every time, even when its campaign has been deleted.
 */
#include "app/shell/MainListRefresh.h"
#include "app/shell/MemberListModel.h"
#include "app/shell/TreeNodeKeys.h"
#include "tests/app/shell/MainWindowFixture.h"
#include "tests/support/DialogScript.h"

#include <functional>

namespace {

class MainListRefresh : public MainWindowFixture
{
};

// After a change behind the window's back, the reload shows the selected
// list as the database now has it; the root keeps the rows it had.
TEST_F(MainListRefresh, ReloadsWhicheverListIsSelected)
{
    struct Case {
        const char *name;
        std::function<QString()> select; // the key to select, after the setup it needs
        std::function<void(const QString &)> change;
        // The expected row count after the reload. A negative value marks the root case, where the
        // rows and status must stay as they were.
        int rowsAfter;
    };
    // Expected counts: master list 2 + 1 = 3, campaign ann + bob = 2, deleted campaign 0.
    const Case cases[] = {
        {"master list", [] { return MasterListKey; },
         [](const QString &) { addContact(QStringLiteral("new@x.example")); }, 3},
        {"a campaign",
         [] {
             const QString spring = addCampaign(QStringLiteral("Spring"));
             addMember(addContact(QStringLiteral("ann@x.example")), spring);
             return spring;
         },
         [](const QString &spring) { addMember(addContact(QStringLiteral("bob@x.example")), spring); }, 2},
        {"the root", [] { return RootNodeKey; },
         [](const QString &) { addContact(QStringLiteral("unseen@x.example")); }, -1},
        {"a campaign deleted meanwhile",
         [] {
             const QString gone = addCampaign(QStringLiteral("Gone"));
             addMember(addContact(QStringLiteral("cat@x.example")), gone);
             return gone;
         },
         [](const QString &gone) {
             ApplicationContext::DbConnection()->Execute(QStringLiteral("DELETE FROM qdclientsmrktcmp WHERE CampaignRecID = ?"),
                                                         {gone});
             ApplicationContext::DbConnection()->Execute(QStringLiteral("DELETE FROM qdmrktcmp WHERE RecID = ?"), {gone});
         },
         0},
    };
    for (const Case &c : cases) {
        // Every case starts from the same two contacts, with no campaigns and no members.
        ApplicationContext::DbConnection()->Execute(QStringLiteral("DELETE FROM qdclientsmrktcmp"));
        ApplicationContext::DbConnection()->Execute(QStringLiteral("DELETE FROM qdmrktcmp"));
        ApplicationContext::DbConnection()->Execute(QStringLiteral("DELETE FROM qdclients"));
        addContact(QStringLiteral("one@x.example"));
        addContact(QStringLiteral("two@x.example"));
        // The member list holds the master list's rows before every case.
        window->LoadMarketingCampaigns();
        window->SetCurrentNodeByKey(MasterListKey);
        // With two contacts, before is 2. It is the count the root case must keep.
        const int before = window->memberList()->rowCount();

        // select runs after the reset, so any campaign it adds is in the tree that is loaded next.
        const QString key = c.select();
        window->LoadMarketingCampaigns();
        window->SetCurrentNodeByKey(key);
        const int shown = window->memberList()->rowCount();
        // The change goes straight to the database, and the window is not told.
        c.change(key);
        // The status is taken before the reload to show that the root's status text is not
        // rewritten.
        const QString status = window->statusText();

        DialogScript script; // no box may come up
        reloadSelectedList(*window);
        if (c.rowsAfter < 0) {
            EXPECT_EQ(window->memberList()->rowCount(), before) << c.name;
            EXPECT_EQ(window->statusText(), status) << c.name;
        } else {
            EXPECT_EQ(window->memberList()->rowCount(), c.rowsAfter) << c.name << " (was " << shown << ")";
            EXPECT_EQ(window->statusText(), QStringLiteral("Count: %1").arg(c.rowsAfter)) << c.name;
        }
        // The selection survives the reload, even for a campaign that no longer exists.
        EXPECT_EQ(window->selectedKey(), key) << c.name;
    }
}

} // namespace
