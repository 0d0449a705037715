#include "app/shell/CampaignTree.h"
#include "common/ui/CommandTable.h"
#include "app/shell/MemberList.h"
#include "app/shell/MemberListModel.h"
#include "app/shell/frmQDMain.h"
#include "app/shell/hbQDModule.h"
#include "common/ui/DialogSeam.h"
#include "tests/app/shell/ProgramFixture.h"

#include <QAction>
#include <QClipboard>
#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QDialog>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QTreeView>

namespace {

class CommandWalk : public ProgramFixture
{
protected:
    // The entries of a menu and its sub-menus (a sub-menu's own entry opens it).
    static void collect(QMenu *menu, QList<QAction *> &entries)
    {
        for (QAction *a : menu->actions()) {
            if (a->isSeparator())
                continue;
            if (a->menu())
                collect(a->menu(), entries);
            else
                entries << a;
        }
    }
    void selectFirstRowOnly()
    {
        window->ListView1->clearSelection();
        window->ListView1->setCurrentIndex(window->memberList()->index(0, 0));
    }
    static QWidgetList shownWindows()
    {
        QWidgetList shown;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible())
                shown << w;
        return shown;
    }
    int selectedRows() const { return window->ListView1->selectionModel()->selectedRows().size(); }
};

// Every entry a user can reach either does something (asks, opens a window
// or an address, changes the selection or the clipboard) or is disabled and
// says why.
TEST_F(CommandWalk, EveryEntryActsOrIsDisabledWithItsTooltip)
{
    QList<QAction *> entries;
    for (QMenu *menu : {window->mnuFile, window->mnuEdit, window->mnuTools, window->mnuSetup, window->mnuHelp})
        collect(menu, entries);
    // The popups apply as on a campaign with rows selected.
    QTest::mouseClick(window->TreeView1->viewport(), Qt::RightButton, {},
                      window->TreeView1->visualItemRect(window->TreeView1->currentItem()).center());
    window->mnuListOps->hide();
    QTest::mouseClick(window->ListView1->viewport(), Qt::RightButton, {}, QPoint(20, 5));
    window->mnuListMemberOps->hide();
    collect(window->mnuListOps, entries);
    collect(window->mnuListMemberOps, entries);
    entries << window->Toolbar1->actions();
    ASSERT_EQ(window->Toolbar1->actions().size(), 12);

    // No mail program here: the entry that starts one says so in a box.
    const QTemporaryDir noPrograms;
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(noPrograms.path()));
    QList<DialogSeam::Request> asked;
    const DialogSeam::Handler previous = DialogSeam::setHandler([&asked](const DialogSeam::Request &r) {
        asked << r; // No to every question, every window closed unanswered
        return DialogSeam::Reply{r.kind == DialogSeam::Kind::OpenUrl, {}};
    });
    QStringList acting;
    for (QAction *entry : std::as_const(entries)) {
        const QString name = entry->objectName();
        ASSERT_FALSE(name.isEmpty()) << entry->text().toStdString();
        if (!entry->isEnabled()) {
            EXPECT_FALSE(window->commands().isAvailable(name)) << name.toStdString();
            EXPECT_EQ(entry->toolTip(), window->commands().unavailableReason(name)) << name.toStdString();
            EXPECT_FALSE(entry->toolTip().isEmpty()) << name.toStdString();
            continue;
        }
        selectFirstRowOnly();
        asked.clear();
        const QString clipboardBefore = QGuiApplication::clipboard()->text();
        const QWidgetList windowsBefore = shownWindows();
        entry->trigger();
        // A modeless window shown counts, and is hidden again for the next entry.
        bool shownWindow = false;
        for (QWidget *w : shownWindows())
            if (!windowsBefore.contains(w)) {
                shownWindow = true;
                w->hide();
            }
        EXPECT_TRUE(!asked.isEmpty() || selectedRows() != 1 || QGuiApplication::clipboard()->text() != clipboardBefore
                    || shownWindow)
            << name.toStdString() << " did nothing";
        EXPECT_NE(entry->toolTip(), CommandTable::NotAvailableYet) << name.toStdString();
        acting << name;
    }
    DialogSeam::setHandler(previous);
    qputenv("PATH", path);
    EXPECT_FALSE(hbQDModule::ProcessEnded()); // Exit was answered No

    // What works today; the rest waits for its window.
    for (const char *name :
         {"filem_newcampaign", "mnuiFile_Exit", "mnuEdit_SelectAll", "mnuEdit_SelectNone", "mnuTools_CampaignHistory",
          "mnuHelp_Contents", "mnuHelp_CurrentScreen", "mnuListOps_newlist", "mnuListOps_CampaignHistory",
          "mnuListOps_Properties", "mnuListOps_Refresh", "mnuListOps_Delete", "mnuListOps_CampaignOperations",
          "mnuListMemberOps_selectall", "mnuListMemberOps_SelectNone",
          "mnuListMemberOps_CampaignSpecific", "mnuListMemberOps_Copy", "mnuListMemberOps_Cut",
          "mnuListMemberOps_Paste", "Toolbar1_Campaign", "Toolbar1_SelectAll", "Toolbar1_Help",
          "mnuFile_NewContact", "mnuListOps_newcontact", "mnuListMemberOps_NewContact", "mnuListMemberOps_Properties",
          "mnuListMemberOps_Delete", "mnuListMemberOps_DeleteAll", "mnuEdit_Delete", "mnuListMemberOps_SetEffectiveDates",
          "mnuListMemberOpsA_SetNextContact", "mnuListMemberOpsA_SetCity", "mnuListMemberOpsA_SetState",
          "mnuListMemberOpsA_SetCountry", "mnuListMemberOpsA_SetPostal", "Toolbar1_Contact", "mnuEdit_Find",
          "Toolbar1_Find", "mnuFile_PrintSetup", "mnuFile_Printa_campaignsummary", "mnuSetup_Font",
          "mnuSetup_DatabaseLocation", "mnuHelp_About", "mnuHelp_GettingStarted", "mnuHelp_TechnicalSupport",
          "mnuListMemberOps_SendPreset", "mnuSetup_SingleMessageConfig", "mnuSetup_TestMode", "mnuTools_SendBulk",
          "mnuTools_SendQuickText", "Toolbar1_Bulk", "mnuListMemberOps_SendBulk", "mnuListMemberOps_SendQuickText",
          "mnuListMemberOps_SendByDefault", "mnuTools_SendPreset", "Toolbar1_Single",
          "mnuSetup_CustomFields", "mnuFile_Import", "mnuListOps_import", "mnuListMemberOps_Import",
          "Toolbar1_Import", "mnuTools_ShowEditor", "mnuListMemberOps_SendByOutlook",
          "setupm_archiveoutlookmessages", "setup_archivemaintenance"})
        EXPECT_TRUE(acting.contains(QLatin1String(name))) << name;
}

// The shortcuts sit on their entries, so a disabled entry takes its key
// with it; a double click on a row runs Member Properties.
TEST_F(CommandWalk, ShortcutsAndTheDoubleClickFollowTheirCommands)
{
    struct Case {
        const char *name;
        QKeySequence key;
    };
    const Case cases[] = {
        {"mnuTools_SendPreset", QKeySequence(Qt::Key_F1)},
        {"mnuTools_SendBulk", QKeySequence(Qt::Key_F2)},
        {"mnuListMemberOps_SendPreset", QKeySequence(Qt::ALT | Qt::Key_Q)},
        {"mnuEdit_Find", QKeySequence(Qt::CTRL | Qt::Key_F)},
    };
    CommandTable &commands = window->commands();
    for (const Case &c : cases) {
        QAction *entry = commands.action(QLatin1String(c.name));
        ASSERT_TRUE(entry) << c.name;
        EXPECT_EQ(entry->shortcut(), c.key) << c.name;
        EXPECT_TRUE(entry->isEnabled()) << c.name;
    }

    // Member Properties has its handler (the contact editor); a test handler
    // in its place counts the double click.
    const QString properties = QStringLiteral("mnuListMemberOps_Properties");
    int runs = 0;
    commands.handle(properties, [&runs] { ++runs; });
    EXPECT_TRUE(window->ListView1->viewport()->toolTip().isEmpty());
    EXPECT_TRUE(commands.action(properties)->isEnabled());
    QCoreApplication::processEvents();
    const QRect rowRect = window->ListView1->visualRect(window->memberList()->index(0, 0));
    QTest::mouseClick(window->ListView1->viewport(), Qt::LeftButton, {}, rowRect.center());
    QTest::mouseDClick(window->ListView1->viewport(), Qt::LeftButton, {}, rowRect.center());
    EXPECT_EQ(runs, 1);
}

// The member popup's preset send opens the single send on the address of
// the member list's current row; F1 opens it on no address.
TEST_F(CommandWalk, ThePresetSendOpensTheSingleSendOnTheSelectedMember)
{
    window->ListView1->setCurrentIndex(window->memberList()->index(2, 0));
    QStringList shown;
    const DialogSeam::Handler previous = DialogSeam::setHandler([&shown](const DialogSeam::Request &r) {
        if (r.kind != DialogSeam::Kind::Window)
            return DialogSeam::Reply{};
        const auto *email = r.dialog->findChild<QLineEdit *>(QStringLiteral("txtEmail"));
        shown << r.text + (email ? u':' + email->text() : QString());
        return DialogSeam::Reply{};
    });
    window->ListView1->selectionModel()->select(window->memberList()->index(2, 0),
                                                QItemSelectionModel::Select | QItemSelectionModel::Rows);
    window->commands().run(QStringLiteral("mnuListMemberOps_SendPreset"));
    window->commands().run(QStringLiteral("mnuSetup_SingleMessageConfig"));
    // F1 starts from no address whatever row is current, and unselects the members.
    QTest::keyClick(window.get(), Qt::Key_F1);
    DialogSeam::setHandler(previous);
    EXPECT_EQ(shown, (QStringList{"frmSingleSend:cy@x.example", "frmSingleSendConfig", "frmSingleSend:"}));
    EXPECT_EQ(selectedRows(), 0);
}

} // namespace
