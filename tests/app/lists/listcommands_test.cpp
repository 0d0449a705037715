#include "app/contacts/CustomPropertyCommands.h"
#include "app/contacts/frmqdSetMultipleProperties.h"
#include "app/lists/ListCommands.h"
#include "app/lists/frmBldListAddressInfo.h"
#include "app/lists/frmBldListCustom.h"
#include "app/lists/frmBldListEffectiveDates.h"
#include "app/lists/frmqdRemove.h"
#include "common/ui/CommandTable.h"
#include "app/shell/MemberList.h"
#include "app/shell/MemberListModel.h"
#include "app/shell/TreeNodeKeys.h"
#include "common/ui/DataArray.h"
#include "common/ui/ReportList.h"
#include "app/shell/frmQDMain.h"
#include "common/ui/DataGrid.h"
#include "common/ui/GridDropDown.h"
#include "tests/app/lists/ListsFixture.h"
#include "tests/support/DialogScript.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

namespace {

// The main window with the list tools connected to its commands, on a
// database of a few contacts and lists.
class ListWindows : public ListsFixture
{
protected:
    void SetUp() override
    {
        ListsFixture::SetUp();
        window = std::make_unique<frmQDMain>();
        window->setConnection(connection());
        window->setIDGenerator(ids());
        ConnectListCommands(*window);
    }
    void TearDown() override
    {
        window.reset();
        ListsFixture::TearDown();
    }
    void start()
    {
        window->Init();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void trigger(const char *command) { window->commands().action(QLatin1String(command))->trigger(); }

    static QStringList entries(const QComboBox *box)
    {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }

    std::unique_ptr<frmQDMain> window;
};

const QString RefusedTarget =
    QStringLiteral("Cannot Perform Action.  This Action Is Not Available To The Currently Selected Campaign (List).");

TEST_F(ListWindows, AddressBuildFromTheMenuFillsTheSelectedListAndShowsIt)
{
    addContact(QStringLiteral("ann@example.com"));
    addContact(QStringLiteral("bob@Example.com"));
    addContact(QStringLiteral("cat@sub.example.com"));
    const QString target = addCampaign(QStringLiteral("Target"));
    addCampaign(QStringLiteral("Other"));
    start();
    window->SetCurrentNodeByKey(target);
    ASSERT_EQ(window->memberList()->rowCount(), 0);

    DialogScript script;
    script
        .window([](QDialog *d) {
            auto *tool = static_cast<frmBldListAddressInfo *>(d);
            EXPECT_EQ(tool->HelpCode(), QStringLiteral("frmbldlistaddressinfo"));
            EXPECT_EQ(tool->findChild<QLabel *>(QStringLiteral("lblTargetList"))->text(), QStringLiteral("Target"));
            // The target is never its own source; MasterList and APPEND come first.
            EXPECT_EQ(entries(tool->cmbSource), (QStringList{QStringLiteral("MasterList"), QStringLiteral("Other")}));
            EXPECT_EQ(tool->cmbSource->currentIndex(), 0);
            EXPECT_EQ(entries(tool->cmbAction), (QStringList{QStringLiteral("APPEND"), QStringLiteral("REPLACE")}));
            EXPECT_EQ(tool->cmbAction->currentText(), QStringLiteral("APPEND"));

            for (QLineEdit *box : tool->txt)
                box->setText(QStringLiteral("  "));
            QTest::mouseClick(tool->CommandSave, Qt::LeftButton); // refused: nothing asked
            tool->txt[6]->setText(QStringLiteral("Example.COM"));
            QTest::mouseClick(tool->CommandSave, Qt::LeftButton);
            EXPECT_FALSE(tool->ProgressBar1->isVisible());
            EXPECT_EQ(tool->txt[6]->text(), QStringLiteral("Example.COM")); // the choices stay
            QTest::mouseClick(tool->CommandCancel, Qt::LeftButton);
        })
        .ok()
        .yes()
        .ok();
    trigger("mnuListOps_AddressInfo");
    EXPECT_EQ(script.prompts(), (QStringList{QStringLiteral("Cannot Continue Process.  No Parameters Specified."),
                                             QStringLiteral("Confirm Running Process?"),
                                             QStringLiteral("Process Complete.  3 Records Processed.")}));
    EXPECT_EQ(membersOf(target), (QStringList{QStringLiteral("ann@example.com"), QStringLiteral("bob@Example.com")}));
    EXPECT_EQ(window->memberList()->rowCount(), 2); // the main window already shows them
}

TEST_F(ListWindows, ToolsEntriesRefuseTheRootAndTheMasterList)
{
    addCampaign(QStringLiteral("Target"));
    start();
    for (const QString &key : {RootNodeKey, MasterListKey}) {
        window->SetCurrentNodeByKey(key);
        for (const char *command : {"mnuTools_AdvancedListOps", "mnuTools_AddressInfo", "mnuTools_EffectiveDates",
                                    "mnuTools_CustomProperties"}) {
            DialogScript script;
            script.ok();
            trigger(command);
            EXPECT_EQ(script.prompts(), QStringList{RefusedTarget}) << command << " on " << key.toStdString();
        }
    }
}

TEST_F(ListWindows, DateBuildOnADayFromAnotherList)
{
    const QString spring = addCampaign(QStringLiteral("Spring"));
    const QString target = addCampaign(QStringLiteral("Target"));
    addMember(addContact(QStringLiteral("in@x.example")), spring, QDateTime(QDate(2024, 3, 5), QTime(18, 0)));
    addMember(addContact(QStringLiteral("out@x.example")), spring, QDateTime(QDate(2024, 3, 6), QTime(0, 0)));
    start();
    window->SetCurrentNodeByKey(target);

    DialogScript script;
    script
        .window([](QDialog *d) {
            auto *tool = static_cast<frmBldListEffectiveDates *>(d);
            EXPECT_EQ(tool->windowTitle(), QStringLiteral("Add Members Using Effective Dates"));
            tool->cmbSource->setCurrentIndex(tool->cmbSource->findText(QStringLiteral("Spring")));
            tool->DTPicker1->setDate(QDate(2024, 3, 5));
            tool->DTPicker2->setDate(QDate(2024, 3, 5));
            QTest::mouseClick(tool->CommandSave, Qt::LeftButton);
            QTest::mouseClick(tool->CommandCancel, Qt::LeftButton);
        })
        .yes()
        .ok();
    trigger("mnuTools_EffectiveDates");
    EXPECT_EQ(script.prompts().last(), QStringLiteral("Process Complete.  1 Records Processed."));
    EXPECT_EQ(datedMembersOf(target), QStringList{QStringLiteral("in@x.example|") + todayMidnight()});
}

TEST_F(ListWindows, RemovalsOpenFromTheRootThroughTheToolbarAndWorkOnTheSharedDatabase)
{
    const QString spring = addCampaign(QStringLiteral("Spring"));
    const QString bob = addContact(QStringLiteral("bob@x.com"));
    addMember(bob, spring);
    start();
    window->SetRootNodeAsCurrent();

    DialogScript script;
    script
        .window([spring](QDialog *d) {
            auto *tool = static_cast<frmqdRemove *>(d);
            EXPECT_EQ(tool->HelpCode(), QStringLiteral("frmqdremove"));
            EXPECT_EQ(tool->CurrentNode.Key, RootNodeKey);
            tool->AddressArray()->setValue(1, 0, QStringLiteral("bob@x.com"));
            for (int i = 0; i < tool->ListView1->topLevelItemCount(); ++i) {
                QTreeWidgetItem *row = tool->ListView1->topLevelItem(i);
                row->setSelected(ReportList::keyOf(row) == spring);
            }
            QTest::mouseClick(tool->CommandSave, Qt::LeftButton);
            QTest::mouseClick(tool->CommandCancel, Qt::LeftButton);
        })
        .yes()
        .no();
    window->commands().action(QStringLiteral("Toolbar1_Removals"))->trigger();
    EXPECT_EQ(script.prompts().last(),
              QStringLiteral("Removal Process Complete.  1 Addresses Processed.  Do You Wish To Clear The List?"));
    EXPECT_TRUE(membersOf(spring).isEmpty());
}

TEST_F(ListWindows, CustomBuilderNeedsAPropertyAndBuildsOnTheGridsCriteria)
{
    const QString target = addCampaign(QStringLiteral("Target"));
    const QString ann = addContact(QStringLiteral("ann@x.example"));
    addContact(QStringLiteral("bob@x.example"));
    start();
    window->SetCurrentNodeByKey(target);
    {
        DialogScript script;
        script.ok(); // no window follows
        trigger("mnuListOps_AddUsingCustom");
        EXPECT_EQ(script.prompts(),
                  QStringList{QStringLiteral(
                      "Cannot Build List On Custom Fields.  No Custom Fields Defined.  Define Them In Setup.")});
    }

    const QString level = addProperty(QStringLiteral("Level"), CustomValueCodec::TextField, CustomValueCodec::PickOnly,
                                      {QStringLiteral("GOLD"), QStringLiteral("SILVER")});
    addProperty(QStringLiteral("Member"), CustomValueCodec::YesNo);
    setValue(ann, level, CustomValueCodec::TextField, QStringLiteral("gold"));
    DialogScript script;
    script
        .window([](QDialog *d) {
            auto *tool = static_cast<frmBldListCustom *>(d);
            EXPECT_EQ(tool->windowTitle(), QStringLiteral("Build List Using Custom Properties"));
            EXPECT_EQ(tool->HelpCode(), QStringLiteral("frmbldlistcustom"));
            ASSERT_EQ(tool->CustomFieldCount(), 2);
            const DataArray &rows = *tool->TDBGrid1->array();
            EXPECT_EQ(rows.value(1, frmBldListCustom::FieldName).toString(), QStringLiteral("Level (Text)"));
            EXPECT_EQ(rows.value(2, frmBldListCustom::FieldName).toString(), QStringLiteral("Member (Yes/No)"));
            EXPECT_TRUE(tool->TDBGrid1->isColumnHidden(frmBldListCustom::CustomRecID));

            // The drop-down follows the current row.
            const auto choices = [tool] {
                QStringList out;
                const DataArray &items = *tool->TDBDropDown1->array();
                for (int r = 1; r <= items.rowCount(); ++r)
                    out << items.value(r, 0).toString();
                return out;
            };
            tool->TDBGrid1->setBookmark(1);
            EXPECT_EQ(choices(), (QStringList{QString(), QStringLiteral("GOLD"), QStringLiteral("SILVER"),
                                              QStringLiteral("[IS_BLANK]"), QStringLiteral("[IS_NOT_BLANK]")}));
            tool->TDBGrid1->setBookmark(2);
            EXPECT_EQ(choices(), (QStringList{QString(), QStringLiteral("YES"), QStringLiteral("NO")}));

            // Blanks alone ask nothing; a declined question changes nothing.
            tool->TDBGrid1->array()->setValue(1, frmBldListCustom::Value, QStringLiteral("GOLD"));
            tool->TDBGrid1->array()->setValue(2, frmBldListCustom::Value, QStringLiteral("   "));
            QTest::mouseClick(tool->CommandSave, Qt::LeftButton);
            QTest::mouseClick(tool->CommandSave, Qt::LeftButton);
            QTest::mouseClick(tool->CommandCancel, Qt::LeftButton);
        })
        .no()
        .yes()
        .ok();
    trigger("mnuTools_CustomProperties");
    EXPECT_EQ(script.prompts(),
              (QStringList{QStringLiteral("Confirm Building List?"), QStringLiteral("Confirm Building List?"),
                           QStringLiteral("Process Complete.  2 Records Processed.")}));
    EXPECT_EQ(membersOf(target), QStringList{QStringLiteral("ann@x.example")});
}

TEST_F(ListWindows, SetPropertiesTakesTheSelectedMembersOnly)
{
    const QString tier = addProperty(QStringLiteral("Tier"), CustomValueCodec::TextField, CustomValueCodec::PickOnly,
                                     {QStringLiteral("Gold")});
    const QString target = addCampaign(QStringLiteral("Target"));
    for (const char *email : {"a@x.example", "b@x.example", "c@x.example", "d@x.example"})
        addMember(addContact(QLatin1String(email)), target);
    ConnectCustomPropertyCommands(*window);
    start();
    window->SetCurrentNodeByKey(target);
    ASSERT_EQ(window->memberList()->rowCount(), 4);
    QStringList selected;
    for (int r : {0, 2, 3}) {
        window->ListView1->selectionModel()->select(window->memberList()->index(r, 0),
                                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
        selected << window->memberList()->row(r).text(MemberListRow::Account);
    }
    selected.sort();

    DialogScript script;
    script
        .window([](QDialog *d) {
            auto *w = qobject_cast<frmqdSetMultipleProperties *>(d);
            ASSERT_NE(w, nullptr);
            ASSERT_EQ(w->TDBGrid1->array()->rowCount(), 3);
            for (int r = 1; r <= 3; ++r)
                w->TDBGrid1->array()->setValue(r, 3, QStringLiteral("Gold"));
            QTest::mouseClick(w->CommandSave, Qt::LeftButton);
        })
        .yes();
    trigger("mnuListMemberOps_SetProperties");
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT Account FROM qdclientscustom WHERE CustomRecID = ? AND TextValue = 'Gold' "
                           "ORDER BY Account;"),
            connection(), QVariantList{tier}, db::adOpenStatic);
    QStringList saved;
    for (; !rs.Eof(); rs.MoveNext())
        saved << rs.Fields(0).toString();
    EXPECT_EQ(saved, selected);
}

} // namespace
