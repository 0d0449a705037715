#include "app/lists/ListCommands.h"
#include "app/lists/frmBldListAddressInfo.h"
#include "app/lists/frmBldListEffectiveDates.h"
#include "app/lists/frmqdRemove.h"
#include "app/shell/CommandTable.h"
#include "app/shell/MemberListModel.h"
#include "app/shell/TreeNodeKeys.h"
#include "common/ui/DataArray.h"
#include "common/ui/ReportList.h"
#include "app/shell/frmQDMain.h"
#include "tests/app/lists/ListsFixture.h"
#include "tests/support/DialogScript.h"

#include <QAction>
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

const QString RefusedTarget = QStringLiteral(
    "Cannot Perform Action.  This Action Is Not Available To The Currently Selected Campaign (List).");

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
        for (const char *command : {"mnuTools_AdvancedListOps", "mnuTools_AddressInfo", "mnuTools_EffectiveDates"}) {
            DialogScript script;
            script.ok();
            trigger(command);
            EXPECT_EQ(script.prompts(), QStringList{RefusedTarget}) << command << " on " << key.toStdString();
        }
    }
    // The custom-property builder is not there yet and says so.
    EXPECT_FALSE(window->commands().isAvailable(QStringLiteral("mnuTools_CustomProperties")));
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

} // namespace
