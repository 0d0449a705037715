#include "app/shell/MemberClipboard.h"
#include "app/shell/MemberClipboardCommands.h"
#include "app/shell/MemberListModel.h"
#include "app/shell/TreeNodeKeys.h"
#include "hbQDSupport/db/Recordset.h"
#include "tests/app/shell/MainWindowFixture.h"
#include "tests/support/DialogScript.h"

#include <QAction>
#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>

namespace {

struct Case {
    const char *name;
    QString text;
    std::optional<QStringList> addresses;
};

} // namespace

TEST(MemberClipboard, TheDocumentGoesOutAsWrittenAndComesBackByItsChildren)
{
    EXPECT_EQ(MemberClipboard::memberListXml({"a@x", "b@y", "c@z"}),
              QStringLiteral("<ROOT SRC=\"ZRK\"><EMAIL>a@x</EMAIL><EMAIL>b@y</EMAIL><EMAIL>c@z</EMAIL></ROOT>"));
    EXPECT_EQ(MemberClipboard::memberListXml({}), QStringLiteral("<ROOT SRC=\"ZRK\"/>"));
    const QList<Case> cases = {
        {"our own document", MemberClipboard::memberListXml({"o'hara@x.com", "a<b@x"}),
         QStringList({"o'hara@x.com", "a<b@x"})},
        {"any child names, a line end after", QStringLiteral("<R><X>a@x</X><EMAIL>b@y</EMAIL></R>\n"),
         QStringList({"a@x", "b@y"})},
        {"plain text", QStringLiteral("a@x.com"), std::nullopt},
        {"a child that is no element", QStringLiteral("<ROOT>a@x<EMAIL>b@y</EMAIL></ROOT>"), std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MemberClipboard::readMemberListXml(c.text), c.addresses) << c.name;
}

class MemberClipboardWindow : public MainWindowFixture
{
protected:
    void selectRows(const QList<int> &rows)
    {
        window->ListView1->clearSelection();
        for (int row : rows)
            window->ListView1->selectionModel()->select(window->memberList()->index(row, 0),
                                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    QTreeWidgetItem *node(const QString &key) const
    {
        for (QTreeWidgetItemIterator it(window->TreeView1); *it; ++it)
            if ((*it)->data(0, NodeKeyRole).toString() == key)
                return *it;
        return nullptr;
    }
    // Drops the data on a view's viewport at a point, as a drag ends there.
    // The application delivers a drop only to the target the platform's
    // drag has entered, which the offscreen platform never does; the view
    // gets it here from where its viewport's events come in.
    static bool drop(QAbstractItemView *view, const QPoint &at, const QMimeData &data)
    {
        struct ViewportEvents : QAbstractItemView {
            using QAbstractItemView::viewportEvent;
        };
        QDropEvent event(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        (view->*&ViewportEvents::viewportEvent)(&event);
        return event.isAccepted();
    }
    bool dropOnNode(const QString &key, const QMimeData &data)
    {
        QTreeWidgetItem *target = node(key);
        EXPECT_TRUE(target) << key.toStdString();
        return drop(window->TreeView1, window->TreeView1->visualItemRect(target).center(), data);
    }
    static QStringList membersOf(const QString &campaign)
    {
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT c.EMail FROM qdclientsmrktcmp m JOIN qdclients c ON c.Account = m.Account "
                               "WHERE m.CampaignRecID = ? ORDER BY c.EMail"),
                ApplicationContext::DbConnection(), QVariantList{campaign}, db::adOpenStatic);
        QStringList out;
        for (; !rs.Eof(); rs.MoveNext())
            out << rs.Fields(0).toString();
        return out;
    }
    QStringList shownAddresses() const
    {
        QStringList shown;
        for (int i = 0; i < window->memberList()->rowCount(); ++i)
            shown << window->memberList()->row(i).text(MemberListRow::Email);
        shown.sort();
        return shown;
    }
};

TEST_F(MemberClipboardWindow, CopyPutsTheSelectedAddressesInListOrder)
{
    for (const char *email : {"a@x", "b@y", "c@z", "d@w"})
        addContact(QLatin1String(email));
    window->SetCurrentNodeByKey(MasterListKey);
    window->memberList()->sort(MemberListRow::Email);
    selectRows({2, 0, 1});
    copyMembers(*window);
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("<ROOT SRC=\"ZRK\"><EMAIL>a@x</EMAIL><EMAIL>b@y</EMAIL><EMAIL>c@z</EMAIL></ROOT>"));
}

TEST_F(MemberClipboardWindow, MasterListAndForeignTextAreRefused)
{
    addContact(QStringLiteral("a@x"));
    const QString spring = addCampaign(QStringLiteral("Spring"));
    window->LoadMarketingCampaigns();
    window->SetCurrentNodeByKey(MasterListKey);
    DialogScript script;
    script.ok().ok().ok();
    cutMembers(*window);
    pasteMembers(*window);
    window->SetCurrentNodeByKey(spring);
    QGuiApplication::clipboard()->setText(QStringLiteral("a@x"));
    pasteMembers(*window);
    EXPECT_EQ(script.prompts(),
              QStringList({"Cannot Cut Master List.", "Cannot Paste Into Master List.  Please Use Import Feature Instead.",
                           "Cannot Paste Data.  Clipboard Data Not Compatible."}));
    EXPECT_EQ(window->memberList()->rowCount(), 0);
}

TEST_F(MemberClipboardWindow, CutThenPasteMovesMembersAndPasteAddsOnlyTheMissingOnes)
{
    const QString spring = addCampaign(QStringLiteral("Spring"));
    const QString autumn = addCampaign(QStringLiteral("Autumn"));
    const QString ann = addContact(QStringLiteral("ann@x"));
    const QString bob = addContact(QStringLiteral("bob@x"));
    addMember(ann, spring);
    addMember(bob, spring);
    addMember(ann, autumn);
    window->LoadMarketingCampaigns();

    window->SetCurrentNodeByKey(spring);
    selectRows({0, 1});
    cutMembers(*window);
    EXPECT_EQ(window->memberList()->rowCount(), 0);

    // Autumn already holds ann: only bob joins, and a new address makes its
    // contact first (a quote in it does no harm).
    const std::optional<QStringList> cut = MemberClipboard::readMemberListXml(QGuiApplication::clipboard()->text());
    ASSERT_TRUE(cut);
    QStringList carried = *cut;
    carried << QStringLiteral("o'hara@x.com");
    QGuiApplication::clipboard()->setText(MemberClipboard::memberListXml(carried));
    window->SetCurrentNodeByKey(autumn);
    pasteMembers(*window);
    EXPECT_EQ(shownAddresses(), QStringList({"ann@x", "bob@x", "o'hara@x.com"}));

    db::Recordset joined;
    joined.Open(QStringLiteral("SELECT c.EMail, m.EffectiveDate FROM qdclientsmrktcmp m JOIN qdclients c "
                               "ON c.Account = m.Account WHERE m.CampaignRecID = ? ORDER BY c.EMail;"),
                ApplicationContext::DbConnection(), QVariantList{autumn});
    QStringList rows;
    for (; !joined.Eof(); joined.MoveNext())
        rows << joined.Fields(0).toString() + QLatin1Char(' ') + joined.Fields(1).toString().left(10);
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    EXPECT_EQ(rows, QStringList({"ann@x 2024-05-06", "bob@x " + today, "o'hara@x.com " + today}));
    db::Recordset contacts;
    contacts.Open(QStringLiteral("SELECT COUNT(*) AS n FROM qdclients;"), ApplicationContext::DbConnection());
    EXPECT_EQ(contacts.Fields(0).toInt(), 3);
}

TEST_F(MemberClipboardWindow, PasteFindsAddressesInAnyCaseAndSaysWhenTheDatabaseRefuses)
{
    const QString spring = addCampaign(QStringLiteral("Spring"));
    addContact(QStringLiteral("zoë@kraków.pl"));
    window->LoadMarketingCampaigns();
    window->SetCurrentNodeByKey(spring);
    QGuiApplication::clipboard()->setText(MemberClipboard::memberListXml({QStringLiteral("ZOË@KRAKÓW.PL")}));
    pasteMembers(*window);
    EXPECT_EQ(shownAddresses(), QStringList{QStringLiteral("zoë@kraków.pl")}) << "no second contact";

    ApplicationContext::DbConnection()->Execute(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE INSERT ON qdclientsmrktcmp BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    const QString autumn = addCampaign(QStringLiteral("Autumn"));
    window->LoadMarketingCampaigns();
    window->SetCurrentNodeByKey(autumn);
    DialogScript script;
    script.ok();
    pasteMembers(*window);
    EXPECT_EQ(script.prompts(), QStringList{QStringLiteral("Cannot Paste Data.  Nothing Has Been Pasted.  refused")});
}

TEST_F(MemberClipboardWindow, MembersDraggedOntoANodeJoinItWhereTheRulesAllow)
{
    ConnectMemberClipboardCommands(*window);
    const QString spring = addCampaign(QStringLiteral("Spring"));
    const QString autumn = addCampaign(QStringLiteral("Autumn"));
    for (const char *email : {"ann@x", "bob@x", "cy@x"})
        addMember(addContact(QLatin1String(email)), spring);
    window->LoadMarketingCampaigns();
    window->SetCurrentNodeByKey(spring);
    window->memberList()->sort(MemberListRow::Email);
    selectRows({0, 1});
    std::unique_ptr<QMimeData> members(window->ListView1->memberDragData());

    QMimeData foreign;
    foreign.setText(QStringLiteral("ann@x"));
    EXPECT_FALSE(dropOnNode(autumn, foreign)) << "text from outside adds nothing";
    MemberList otherWindowsList;
    std::unique_ptr<QMimeData> elsewhere(otherWindowsList.memberDragData());
    dropOnNode(autumn, *elsewhere);
    EXPECT_TRUE(membersOf(autumn).isEmpty());

    DialogScript script;
    script.ok().ok();
    dropOnNode(MasterListKey, *members);
    dropOnNode(spring, *members);
    dropOnNode(RootNodeKey, *members);
    EXPECT_EQ(script.prompts(), QStringList({"Cannot Copy Selections Into Master List.",
                                             "Cannot Copy Selections.  Source and Target Lists Are The Same."}));
    EXPECT_TRUE(membersOf(autumn).isEmpty());

    EXPECT_TRUE(dropOnNode(autumn, *members));
    dropOnNode(autumn, *members); // members already: nothing twice
    EXPECT_EQ(membersOf(autumn), QStringList({"ann@x", "bob@x"}));
    EXPECT_EQ(window->selectedKey(), spring);
    EXPECT_EQ(window->ListView1->selectionModel()->selectedRows().size(), 2);
}

TEST_F(MemberClipboardWindow, TextDroppedOnTheListMakesContactsAndMembersOnce)
{
    ConnectMemberClipboardCommands(*window);
    const QString spring = addCampaign(QStringLiteral("Spring"));
    addMember(addContact(QStringLiteral("ann@x.com"), [](qdclients &c) { c.Company = QStringLiteral("Acme"); }),
              spring);
    const QString zed = addContact(QStringLiteral("zed@x.com"), [](qdclients &c) {
        c.ContactDate = QDateTime(QDate(2024, 2, 3), QTime(9, 30));
    });
    window->LoadMarketingCampaigns();
    window->SetCurrentNodeByKey(spring);
    QMimeData text;
    text.setText(QStringLiteral("Write to new@x.com, ZED@x.com and ann@x.com today"));
    EXPECT_TRUE(drop(window->ListView1, QPoint(5, 5), text));
    drop(window->ListView1, QPoint(5, 5), text); // a second drop adds nothing
    EXPECT_EQ(membersOf(spring), QStringList({"ann@x.com", "new@x.com", "zed@x.com"}));
    ASSERT_EQ(window->memberList()->rowCount(), 3);
    EXPECT_EQ(window->statusText(), QStringLiteral("Count: 3"));
    const MemberListRow &added = window->memberList()->row(2);
    EXPECT_EQ(added.text(MemberListRow::Email), QStringLiteral("zed@x.com"));
    EXPECT_EQ(added.text(MemberListRow::Account), zed);
    EXPECT_EQ(added.text(MemberListRow::Effective), QDate::currentDate().toString(Qt::ISODate));
    EXPECT_EQ(added.text(MemberListRow::Website), QStringLiteral("x.com"));
    EXPECT_EQ(added.text(MemberListRow::ContactOn), QStringLiteral("2024-02-03")) << "a known contact's date";
    EXPECT_EQ(window->memberList()->row(1).text(MemberListRow::ContactOn), QStringLiteral("None"));

    // On the master list only contacts made by the drop get a row.
    window->SetCurrentNodeByKey(MasterListKey);
    text.setText(QStringLiteral("zed@x.com other@y.org"));
    drop(window->ListView1, QPoint(5, 5), text);
    ASSERT_EQ(window->memberList()->rowCount(), 4);
    const MemberListRow &made = window->memberList()->row(3);
    EXPECT_EQ(made.text(MemberListRow::Email), QStringLiteral("other@y.org"));
    EXPECT_EQ(made.text(MemberListRow::Key), made.text(MemberListRow::Account));

    DialogScript script;
    script.ok();
    text.setText(QStringLiteral("no address here"));
    drop(window->ListView1, QPoint(5, 5), text);
    EXPECT_EQ(window->memberList()->rowCount(), 4);
}

TEST_F(MemberClipboardWindow, CutCopyAndPasteSayWhyTheyAreOffWhileTheRootIsSelected)
{
    ConnectMemberClipboardCommands(*window);
    const QString spring = addCampaign(QStringLiteral("Spring"));
    window->LoadMarketingCampaigns();
    window->SetRootNodeAsCurrent();
    for (const char *name : {"mnuEdit_Cut", "mnuEdit_Copy", "mnuEdit_Paste"}) {
        const QAction *entry = window->commands().action(QLatin1String(name));
        EXPECT_FALSE(entry->isEnabled()) << name;
        EXPECT_FALSE(entry->toolTip().isEmpty()) << name;
        EXPECT_NE(entry->toolTip(), CommandTable::NotAvailableYet) << name;
    }
    // On a list without members only Paste has something to act on.
    window->SetCurrentNodeByKey(spring);
    EXPECT_TRUE(window->commands().action(QStringLiteral("mnuEdit_Paste"))->isEnabled());
    for (const char *name : {"mnuEdit_Cut", "mnuEdit_Copy"}) {
        const QAction *entry = window->commands().action(QLatin1String(name));
        EXPECT_FALSE(entry->isEnabled()) << name;
        EXPECT_EQ(entry->toolTip(), QStringLiteral("The list has no members.")) << name;
    }
}
