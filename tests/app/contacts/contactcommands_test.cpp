/*
 * Tests the contact commands wired into the main window: deletes on the master or a campaign list,
 * setting effective dates, city and next contact date on selected rows, opening the contact
 * editor, and adding a contact. The ContactCommands fixture seeds two campaigns and three contacts
 * with memberships and sent items, then reloads the campaign tree. Tests pick a list with show,
 * choose rows by email with select and trigger a named entry with run. DialogScript answers every
 * box or dialog, and the checks use COUNT queries on the database and listed on the member list.
 */
#include "app/contacts/ContactCommands.h"
#include "app/contacts/frmContact.h"
#include "app/contacts/frmqdImportCustom1.h"
#include "app/shell/MemberListModel.h"
#include "common/ui/DataArray.h"
#include "app/shell/TreeNodeKeys.h"
#include "hbQDSupport/records/qdsentitems.h"
#include "tests/app/shell/MainWindowFixture.h"
#include "tests/support/DialogScript.h"

#include <QAction>
#include <QDateEdit>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Compared verbatim with the prompt shown when deleting on the master list, spelling and double
// spaces included.
const QString MasterQuestion =
    QStringLiteral("This Will Delete The Selected Clients From ALL Lists And The Master List. This Process Is NOT "
                   "Reversable.  Confirm Deleting Selected Clients?");
const QString ListQuestion = QStringLiteral(
    "This Process Will Delete The Selected Members From This List Only.  Confirm Deleting Selected Members?");

// The main window with the contact commands connected, on three contacts:
// ann and bob in Spring, ann also in Autumn; each with a sent item per list.
class ContactCommands : public MainWindowFixture
{
protected:
    // ann ends with two memberships and two sent items, bob with one of each and cat with none, so
    // rowsOf gives 2,2,1, 1,1,1 and 0,0,1. The campaigns are loaded last so the tree holds both
    // new lists.
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        ConnectContactCommands(*window);
        spring = addCampaign(QStringLiteral("Spring"));
        autumn = addCampaign(QStringLiteral("Autumn"));
        ann = addContact(QStringLiteral("ann@x.example"));
        bob = addContact(QStringLiteral("bob@x.example"));
        cat = addContact(QStringLiteral("cat@x.example"));
        // Each pair gets both a membership row and a sent item for the same campaign.
        for (const auto &[account, campaign] : {std::pair{ann, spring}, std::pair{bob, spring}, std::pair{ann, autumn}}) {
            addMember(account, campaign);
            qdsentitems sent;
            sent.setConnection(ApplicationContext::DbConnection());
            sent.IDGenerator = ApplicationContext::RecordIdGenerator();
            sent.Account = account;
            sent.CampaignRecID = campaign;
            ASSERT_TRUE(sent.SaveData());
        }
        window->LoadMarketingCampaigns();
    }

    void show(const QString &key) { window->SetCurrentNodeByKey(key); }
    // Selects the rows with these addresses, and only those.
    void select(const QStringList &emails)
    {
        QItemSelectionModel *selection = window->ListView1->selectionModel();
        // Clearing first drops selections left from an earlier list or step.
        selection->clearSelection();
        MemberListModel *list = window->memberList();
        for (int r = 0; r < list->rowCount(); ++r)
            if (emails.contains(list->row(r).text(MemberListRow::Email)))
                selection->select(list->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Triggers the QAction, so a disabled entry does nothing, unlike commands().run, which calls
    // the command directly.
    void run(const char *command) { window->commands().action(QLatin1String(command))->trigger(); }
    QStringList listed() const
    {
        QStringList emails;
        for (int r = 0; r < window->memberList()->rowCount(); ++r)
            emails << window->memberList()->row(r).text(MemberListRow::Email);
        return emails;
    }
    // Returns the first column of the first row as text, so any single-value query works.
    static QString count(const QString &sql, const QVariantList &params = {})
    {
        db::Recordset rs;
        rs.Open(sql, ApplicationContext::DbConnection(), params, db::adOpenStatic);
        return rs.Fields(0).toString();
    }
    // Gives memberships, sent items and contact rows for one account as comma-separated counts,
    // e.g. 2,2,1 for ann after SetUp.
    static QString rowsOf(const QString &account)
    {
        QStringList counts;
        for (const char *table : {"qdclientsmrktcmp", "qdsentitems", "qdclients"})
            counts << count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Account = ?").arg(QLatin1String(table)),
                            {account});
        return counts.join(u',');
    }
    // Answers the value dialog: types or picks, then Set (and Yes) or Cancel.
    static std::function<void(QDialog *)> answer(std::function<void(frmqdImportCustom1 &)> enter, bool set = true)
    {
        // Casts the shown dialog to frmqdImportCustom1, so use it only where that dialog appears;
        // enter fills it, then Save or Cancel is clicked.
        return [enter, set](QDialog *d) {
            auto &dialog = *static_cast<frmqdImportCustom1 *>(d);
            enter(dialog);
            (set ? dialog.CommandSave : dialog.CommandCancel)->click();
        };
    }

    QString spring, autumn, ann, bob, cat;
};

// No leaves ann's rows as they were. Yes removes every row for ann and cat and keeps bob's, and
// the list and status count are refreshed.
TEST_F(ContactCommands, DeleteOnTheMasterListDeletesTheSelectedContactsEverywhere)
{
    show(MasterListKey);
    select({QStringLiteral("ann@x.example"), QStringLiteral("cat@x.example")});
    {
        DialogScript script;
        script.no();
        run("mnuListMemberOps_Delete");
        EXPECT_EQ(script.prompts(), QStringList{MasterQuestion});
        EXPECT_EQ(rowsOf(ann), QStringLiteral("2,2,1"));
    }
    DialogScript script;
    script.yes();
    run("mnuEdit_Delete"); // the Edit menu's Delete is the same command
    EXPECT_EQ(rowsOf(ann), QStringLiteral("0,0,0"));
    EXPECT_EQ(rowsOf(cat), QStringLiteral("0,0,0"));
    EXPECT_EQ(rowsOf(bob), QStringLiteral("1,1,1"));
    EXPECT_EQ(listed(), QStringList{QStringLiteral("bob@x.example")});
    EXPECT_EQ(window->statusText(), QStringLiteral("Count: 1"));
}

// Only ann's Spring membership and Spring sent item go; her Autumn rows and contact row stay.
TEST_F(ContactCommands, DeleteOnACampaignListRemovesOnlyThoseMemberships)
{
    show(spring);
    select({QStringLiteral("ann@x.example")});
    DialogScript script;
    script.yes();
    run("mnuListMemberOps_Delete");
    EXPECT_EQ(script.prompts(), QStringList{ListQuestion});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM qdclientsmrktcmp WHERE Account = ? AND CampaignRecID = ?"),
                    {ann, spring}),
              QStringLiteral("0"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM qdsentitems WHERE Account = ? AND CampaignRecID = ?"),
                    {ann, spring}),
              QStringLiteral("0"));
    EXPECT_EQ(rowsOf(ann), QStringLiteral("1,1,1")); // Autumn's rows and the contact stay
    EXPECT_EQ(rowsOf(bob), QStringLiteral("1,1,1"));
    EXPECT_EQ(listed(), QStringList{QStringLiteral("bob@x.example")});
}

// After switching to the root, the hidden list keeps its rows and selection, yet the entries are
// disabled. Run directly, the commands find no row: Delete still asks but deletes nothing, and
// Properties reports Invalid Selection.
TEST_F(ContactCommands, WithTheRootSelectedMemberCommandsActOnNoHiddenRow)
{
    show(spring);
    select({QStringLiteral("ann@x.example"), QStringLiteral("bob@x.example")});
    window->ListView1->setCurrentIndex(window->memberList()->index(0, 0));
    show(RootNodeKey);
    ASSERT_TRUE(window->ListView1->isHidden());
    ASSERT_EQ(window->memberList()->rowCount(), 2) << "the hidden list keeps its rows";

    // The menu bar's and the toolbar's entries are off; those with a handler
    // here say why (the others wait for their handlers).
    for (const char *name : {"mnuEdit_Delete", "mnuEdit_Copy", "mnuEdit_Cut", "mnuEdit_Paste", "mnuEdit_SelectAll",
                             "mnuEdit_SelectNone", "Toolbar1_SelectAll"}) {
        const QAction *entry = window->commands().action(QLatin1String(name));
        ASSERT_TRUE(entry) << name;
        EXPECT_FALSE(entry->isEnabled()) << name;
        // Only entries with a handler here give a reason in their tooltip.
        if (window->commands().isAvailable(QLatin1String(name))) {
            EXPECT_TRUE(entry->toolTip().startsWith(QStringLiteral("Not available for the root"))) << name;
        }
    }
    EXPECT_TRUE(window->commands().action(QStringLiteral("mnuEdit_Delete"))->toolTip().startsWith(
        QStringLiteral("Not available for the root")));
    {
        DialogScript script; // any box fails the test
        // The entry is disabled, so the trigger does nothing and no box appears.
        run("mnuEdit_Delete");
    }
    // The command itself, as a key would reach it, finds no row to act on.
    {
        DialogScript script;
        script.yes();
        // Called as a key would call it, bypassing the disabled entry.
        window->commands().run(QStringLiteral("mnuListMemberOps_Delete"));
        EXPECT_EQ(script.prompts(), QStringList{ListQuestion});
    }
    {
        DialogScript script;
        script.ok();
        window->commands().run(QStringLiteral("mnuListMemberOps_Properties"));
        EXPECT_EQ(script.prompts(), QStringList{QStringLiteral("Invalid Selection.")});
    }
    // Counts are unchanged after both commands.
    EXPECT_EQ(rowsOf(ann), QStringLiteral("2,2,1"));
    EXPECT_EQ(rowsOf(bob), QStringLiteral("1,1,1"));

    show(spring);
    // Back on a list, the entry is enabled again.
    EXPECT_TRUE(window->commands().action(QStringLiteral("mnuEdit_Delete"))->isEnabled());
}

TEST_F(ContactCommands, DeleteAllOnACampaignListDeletesTheContacts)
{
    show(spring);
    select({QStringLiteral("ann@x.example")});
    DialogScript script;
    script.yes();
    // DeleteAll on a campaign list deletes the selected contacts everywhere, not just their Spring
    // memberships.
    run("mnuListMemberOps_DeleteAll");
    EXPECT_EQ(script.prompts(),
              QStringList{QStringLiteral("WARNING! This Will Delete The Selected Clients From ALL Lists And The Master "
                                         "List. This Process Is NOT Reversable.  DO YOU WISH TO CONTINUE?")});
    EXPECT_EQ(rowsOf(ann), QStringLiteral("0,0,0"));
    EXPECT_EQ(listed(), QStringList{QStringLiteral("bob@x.example")});
}

// On a campaign list the date goes to the membership's EffectiveDate; on the master list it goes
// to the contact's RecordAddedDate.
TEST_F(ContactCommands, SetEffectiveDatesWritesMembershipsOrTheDateAdded)
{
    const QDate date(2005, 1, 2);
    struct Case {
        const char *name;
        QString list;
        QString sql; // the date of ann's row the command changes
        QVariantList params;
    };
    const Case cases[] = {
        {"campaign list", spring,
         QStringLiteral("SELECT date(EffectiveDate) FROM qdclientsmrktcmp WHERE Account = ? AND CampaignRecID = ?"),
         {ann, spring}},
        {"master list", MasterListKey, QStringLiteral("SELECT date(RecordAddedDate) FROM qdclients WHERE Account = ?"),
         {ann}},
    };
    for (const Case &c : cases) {
        show(c.list);
        select({QStringLiteral("ann@x.example")});
        DialogScript script;
        // The dialog must show its date picker; Set is clicked, then Yes confirms.
        script.window(answer([date](frmqdImportCustom1 &d) {
                  EXPECT_TRUE(d.DTPicker1->isVisibleTo(&d));
                  d.DTPicker1->setDate(date);
              }))
            .yes();
        run("mnuListMemberOps_SetEffectiveDates");
        EXPECT_EQ(count(c.sql, c.params), QStringLiteral("2005-01-02")) << c.name;
    }
    // Autumn's membership was not selected.
    EXPECT_EQ(count(QStringLiteral("SELECT date(EffectiveDate) FROM qdclientsmrktcmp WHERE CampaignRecID = ?"), {autumn}),
              QStringLiteral("2024-05-06"));
}

// Cancel leaves every City blank. Set with Yes writes Oslo to ann and bob only: ordered by email,
// the cities read Oslo, Oslo and cat's empty value, hence the trailing comma.
TEST_F(ContactCommands, SetCitySetsTheSelectedContactsAndCancelChangesNothing)
{
    show(MasterListKey);
    select({QStringLiteral("ann@x.example"), QStringLiteral("bob@x.example")});
    {
        DialogScript script;
        script.window(answer([](frmqdImportCustom1 &d) { d.txtTextValue->setText(QStringLiteral("Bergen")); }, false));
        run("mnuListMemberOpsA_SetCity");
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM qdclients WHERE City <> ''")), QStringLiteral("0"));
    }
    DialogScript script;
    script.window(answer([](frmqdImportCustom1 &d) { d.txtTextValue->setText(QStringLiteral("Oslo")); })).yes();
    run("mnuListMemberOpsA_SetCity");
    EXPECT_EQ(script.prompts(), QStringList{QStringLiteral("Confirm Setting Value(s)?")});
    EXPECT_EQ(count(QStringLiteral("SELECT group_concat(City) FROM (SELECT City FROM qdclients ORDER BY EMail)")),
              QStringLiteral("Oslo,Oslo,"));
    // The row on show is updated too, without reloading the list.
    const int bobRow = window->memberList()->findKey(bob);
    EXPECT_EQ(window->memberList()->row(bobRow).text(MemberListRow::City), QStringLiteral("Oslo"));
}

TEST_F(ContactCommands, SetNextContactDateSetsTheContactsDate)
{
    show(spring);
    select({QStringLiteral("bob@x.example")});
    DialogScript script;
    // Set is clicked, then Yes confirms the new date for bob alone.
    script.window(answer([](frmqdImportCustom1 &d) { d.DTPicker1->setDate(QDate(2031, 3, 4)); })).yes();
    run("mnuListMemberOpsA_SetNextContact");
    EXPECT_EQ(count(QStringLiteral("SELECT date(ContactDate) FROM qdclients WHERE Account = ?"), {bob}),
              QStringLiteral("2031-03-04"));
}

// With no current index the command reports Invalid Selection; with bob's row current, the editor
// opens for bob in Spring.
TEST_F(ContactCommands, MemberPropertiesOpensTheEditorForTheCurrentRow)
{
    show(spring);
    {
        window->ListView1->setCurrentIndex(QModelIndex());
        DialogScript script;
        script.ok();
        window->commands().run(QStringLiteral("mnuListMemberOps_Properties"));
        EXPECT_EQ(script.prompts(), QStringList{QStringLiteral("Invalid Selection.")});
    }
    const int bobRow = window->memberList()->findAccount(bob);
    window->ListView1->setCurrentIndex(window->memberList()->index(bobRow, 0));
    DialogScript script;
    script.window([this](QDialog *d) {
        auto *editor = static_cast<frmContact *>(d);
        EXPECT_EQ(editor->Account, bob);
        EXPECT_EQ(editor->CampaignRecID, spring);
        EXPECT_EQ(editor->txtEmail->text(), QStringLiteral("bob@x.example"));
        editor->CommandCancel->click();
    });
    window->commands().run(QStringLiteral("mnuListMemberOps_Properties"));
}

// Even with Spring on show, the contact added from the toolbar has no campaign and does not join
// the list, which still shows ann and bob.
TEST_F(ContactCommands, NewContactFromTheFileMenuJoinsNoList)
{
    show(spring);
    DialogScript script;
    script
        .window([](QDialog *d) {
            auto *editor = static_cast<frmContact *>(d);
            EXPECT_TRUE(editor->CampaignRecID.isEmpty());
            EXPECT_TRUE(editor->MembershipArray()->value(1, 0).toString().isEmpty());
            editor->txtEmail->setText(QStringLiteral("dan@x.example"));
            editor->CommandSave->click();
        })
        .yes();
    run("Toolbar1_Contact");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM qdclients WHERE EMail = 'dan@x.example'")), QStringLiteral("1"));
    EXPECT_EQ(listed().size(), 2); // not a member of the list on show
}

} // namespace
