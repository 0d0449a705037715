#include "app/shell/MemberClipboard.h"
#include "app/shell/MemberClipboardCommands.h"
#include "app/shell/MemberListModel.h"
#include "app/shell/TreeNodeKeys.h"
#include "hbQDSupport/db/Recordset.h"
#include "tests/app/shell/MainWindowFixture.h"
#include "tests/support/DialogScript.h"

#include <QClipboard>
#include <QGuiApplication>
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
