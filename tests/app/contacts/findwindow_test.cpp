/*
 * Drives the contact search window through the main window's Find command, over the program's
 * database. Searches fill the list and reshape its columns, a header click changes the order of
 * later searches, and closing only hides the window. The popup commands act on the selected rows,
 * or on all rows for Print. A delete made in the contact editor reruns an open search. The
 * FindWindow fixture wires the contact and catalog commands into the main window and sets a US
 * English locale for the run. After each test it clears the static send and print hooks. Its
 * helpers search through the controls, read a column, select rows by index and read header
 * captions and widths.
 */
#include "app/campaigns/CatalogCommands.h"
#include "app/contacts/ContactCommands.h"
#include "app/contacts/ContactListing.h"
#include "app/contacts/ContactSends.h"
#include "app/contacts/frmContact.h"
#include "app/contacts/frmqdFindItem.h"
#include "app/shell/MainContext.h"
#include "app/shell/MemberListModel.h"
#include "app/shell/TreeNodeKeys.h"
#include "common/ui/LinkLabel.h"
#include "common/ui/CompactList.h"
#include "common/ui/CompactRowsModel.h"
#include "hbQDSupport/db/Recordset.h"
#include "tests/app/shell/MainWindowFixture.h"
#include "tests/support/DialogScript.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QKeySequence>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>

using namespace ContactSearch;

namespace {

// The search window as the main window's Find command opens it, over the
// program's database, with the sends unconnected unless a test connects them.
class FindWindow : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // US English makes "1/5/2024" in the date searches read month first.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        ConnectContactCommands(*window);
        ConnectCatalogCommands(*window); // the listing Print makes
    }
    void TearDown() override
    {
        // The send and print hooks are static, so they are cleared here; otherwise a lambda
        // capturing a finished test's locals would outlive it.
        ContactSends::singleSend = {};
        ContactSends::recipientsSend = {};
        ContactListing::print = {};
        QLocale::setDefault(QLocale::c());
        MainWindowFixture::TearDown();
    }
    frmqdFindItem *find()
    {
        // Goes through the menu command, so the command's wiring is covered; loaded() returns the
        // window it opened or reused, as the close test shows.
        EXPECT_TRUE(window->commands().run(QStringLiteral("mnuEdit_Find")));
        return frmqdFindItem::loaded();
    }
    static void search(frmqdFindItem *w, const QString &type, const QString &value)
    {
        // Sets the mode and text, then clicks Search as a user would, so refusal prompts go
        // through DialogScript.
        w->cmbSearchType->setCurrentText(type);
        w->txt->setText(value);
        QTest::mouseClick(w->CommandSearch, Qt::LeftButton);
    }
    static QStringList shown(frmqdFindItem *w, Column column)
    {
        QStringList texts;
        for (int row = 0; row < w->rowCount(); ++row)
            texts << w->textOf(row, column);
        return texts;
    }
    static void select(frmqdFindItem *w, const QList<int> &indexes)
    {
        // Rows are selected through the view's selection model, which is what the commands read.
        w->ListView1->clearSelection();
        for (int i : indexes)
            w->ListView1->selectionModel()->select(w->rows()->index(i, 0),
                                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    static QString caption(frmqdFindItem *w, Column c)
    {
        return w->rows()->headerData(c, Qt::Horizontal).toString();
    }
    static int columnWidthTwips(frmqdFindItem *w, Column c)
    {
        // Widths in twips, pixels times 15; a hidden column counts as 0.
        return w->ListView1->isColumnHidden(c) ? 0 : w->ListView1->columnWidth(c) * 15;
    }
};

TEST_F(FindWindow, SearchesFillTheListAndShapeItsColumns)
{
    addContact(QStringLiteral("bob@x.com"), [](qdclients &c) {
        c.Last = QStringLiteral("Stone");
        c.ContactDate = QDateTime(QDate(2024, 1, 5), QTime(0, 0));
    });
    addContact(QStringLiteral("BOB2@y.com"), [](qdclients &c) { c.Last = QStringLiteral("Adams"); });
    QAction *command = window->commands().action(QStringLiteral("mnuEdit_Find"));
    EXPECT_TRUE(command->isEnabled());
    EXPECT_EQ(command->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
    frmqdFindItem *w = find();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Find A Contact"));
    EXPECT_TRUE(MainContext::FindWindowLoaded);
    // Before any search, SearchField and Account are hidden.
    EXPECT_TRUE(w->ListView1->isColumnHidden(SearchField));
    EXPECT_TRUE(w->ListView1->isColumnHidden(Account));

    // An Email search matches regardless of case, so "bo" finds both addresses.
    search(w, QStringLiteral("Email"), QStringLiteral("bo"));
    EXPECT_EQ(shown(w, SearchField), (QStringList{QStringLiteral("BOB2@y.com"), QStringLiteral("bob@x.com")}));
    EXPECT_EQ(caption(w, SearchField), QStringLiteral("Email Address"));
    // In Email mode SearchField shows the address at 2880 twips, and the EmailAddress column is
    // hidden, since it would repeat it.
    EXPECT_EQ(columnWidthTwips(w, SearchField), 2880);
    EXPECT_EQ(columnWidthTwips(w, EmailAddress), 0);
    EXPECT_EQ(w->LastSearchMode(), Email);

    DialogScript script;
    script.ok().ok();
    // Spaces only, and a non-date in Contact On mode, are each refused with a prompt; the list and
    // its caption stay as the last good search left them.
    search(w, QStringLiteral("Contact On"), QStringLiteral("   "));
    search(w, QStringLiteral("Contact On"), QStringLiteral("foo"));
    EXPECT_EQ(script.prompts(), (QStringList{QStringLiteral("Cannot Search.  No Search Value Specified."),
                                             QStringLiteral("Cannot Search.  Invalid Date Specified.")}));
    EXPECT_EQ(w->rowCount(), 2) << "the previous results stay";
    EXPECT_EQ(caption(w, SearchField), QStringLiteral("Email Address"));

    // A "from-to" date range; only bob's ContactDate, January 5, falls in it. SearchField narrows
    // to 1440 and ContactDate hides, because SearchField now shows the date.
    search(w, QStringLiteral("Contact On"), QStringLiteral("1/5/2024-1/7/2024"));
    EXPECT_EQ(shown(w, EmailAddress), QStringList{QStringLiteral("bob@x.com")});
    EXPECT_EQ(caption(w, SearchField), QStringLiteral("Contact On"));
    EXPECT_EQ(columnWidthTwips(w, SearchField), 1440);
    EXPECT_EQ(columnWidthTwips(w, EmailAddress), 2880);
    EXPECT_EQ(columnWidthTwips(w, ContactDate), 0);
    EXPECT_EQ(w->LastSearchMode(), ContactOn);

    // The percent sign is matched literally, not as a wildcard.
    search(w, QStringLiteral("Last"), QStringLiteral("%"));
    EXPECT_EQ(w->rowCount(), 0) << "a percent sign is a character like any other";
    search(w, QStringLiteral("Last"), QStringLiteral("ADA"));
    EXPECT_EQ(shown(w, SearchField), QStringList{QStringLiteral("Adams")});
    // Outside Contact On mode the ContactDate column shows again, at 1440.
    EXPECT_EQ(columnWidthTwips(w, ContactDate), 1440);
    EXPECT_EQ(caption(w, SearchField), QStringLiteral("Last Name"));
}

TEST_F(FindWindow, AHeaderClickSortsLaterSearchesAndClosingOnlyHides)
{
    addContact(QStringLiteral("a@z.com"), [](qdclients &c) { c.Last = QStringLiteral("Zed"); });
    addContact(QStringLiteral("b@y.com"), [](qdclients &c) { c.Last = QStringLiteral("Young"); });
    addContact(QStringLiteral("c@x.com"), [](qdclients &c) { c.Last = QStringLiteral("Zoe"); });
    frmqdFindItem *w = find();
    search(w, QStringLiteral("Last"), QStringLiteral("z"));
    EXPECT_EQ(shown(w, EmailAddress), (QStringList{QStringLiteral("a@z.com"), QStringLiteral("c@x.com")}));
    emit w->ListView1->header()->sectionClicked(Website);
    search(w, QStringLiteral("Last"), QStringLiteral("z"));
    EXPECT_EQ(shown(w, EmailAddress), (QStringList{QStringLiteral("c@x.com"), QStringLiteral("a@z.com")}));
    // A search in another mode in between does not undo that order.
    search(w, QStringLiteral("Email"), QStringLiteral("b"));
    search(w, QStringLiteral("Last"), QStringLiteral("z"));
    select(w, {0});
    w->mnuFile_Delete->trigger();

    // Closed, the window keeps the found contacts' keys only; shown again,
    // it reads their rows in the order the list had, the removed row gone.
    w->close();
    // Closing only hides the window: it reports Cancelled and drops its rows, but loaded() still
    // returns it and Find shows the same object.
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(w->Cancelled());
    EXPECT_EQ(w->rowCount(), 0);
    ApplicationContext::DbConnection()->Execute(QStringLiteral("UPDATE qdclients SET Last = 'Zander' WHERE Last = 'Zed'"));
    EXPECT_EQ(frmqdFindItem::loaded(), w);
    EXPECT_EQ(find(), w);
    EXPECT_TRUE(w->isVisible());
    // The rows are read back after showing, hence QTRY_COMPARE. Zed's row now shows its new Last
    // name, so rows are reread rather than kept. The search text stays, the progress bar hides and
    // Search is enabled again.
    QTRY_COMPARE(w->rowCount(), 1);
    EXPECT_EQ(shown(w, SearchField), QStringList{QStringLiteral("Zander")});
    EXPECT_EQ(w->txt->text(), QStringLiteral("z"));
    EXPECT_FALSE(w->pbar1->isVisible());
    EXPECT_TRUE(w->CommandSearch->isEnabled());
    // Deleting the window clears MainContext::FindWindowLoaded.
    delete w;
    EXPECT_FALSE(MainContext::FindWindowLoaded);
}

TEST_F(FindWindow, TheListCommandsWorkOnTheRowsAsShown)
{
    for (const char *email : {"a@x.com", "b@x.com", "c@x.com"})
        addContact(QLatin1String(email),
                   [email](qdclients &c) { c.Last = QStringLiteral("X") + QString::fromLatin1(email).toUpper(); });
    frmqdFindItem *w = find();
    DialogScript script;
    script.ok();
    // Opening with no rows selected prompts "Invalid Selection.".
    w->OpenFoundContact();
    EXPECT_EQ(script.prompts(), QStringList{QStringLiteral("Invalid Selection.")});

    // The popup shows only over rows.
    w->showPopup(QPoint(5, 5));
    EXPECT_FALSE(w->mnuFile->isVisible());
    search(w, QStringLiteral("Last"), QStringLiteral("x"));
    // After a search, the same spot mapped to global coordinates lies over a row, so the menu
    // shows; it is then hidden before the next steps.
    w->showPopup(w->mapToGlobal(QPoint(5, 5)));
    EXPECT_TRUE(w->mnuFile->isVisible());
    w->mnuFile->hide();

    // Sends address column 2, whatever the search showed first.
    select(w, {0, 1, 2});
    // The default send builds a mailto with the first selected address in To and the rest in bcc,
    // joined by semicolons.
    w->mnuFile_SendUsingDefault->trigger();
    EXPECT_EQ(script.openedUrls().value(0), QStringLiteral("mailto:a@x.com?bcc=b@x.com;c@x.com"));

    for (QAction *send : {w->mnuFile_SendSinglePreset, w->mnuFile_SendBulk, w->mnuFile_QuickText}) {
        // With no hooks connected in this test, the three sends that use them are disabled and
        // show NotAvailableYet; the mail-program send stays enabled under its own text.
        EXPECT_FALSE(send->isEnabled());
        EXPECT_EQ(send->toolTip(), CommandTable::NotAvailableYet);
    }
    EXPECT_TRUE(w->mnuFile_SendUsingOutlook->isEnabled());
    EXPECT_EQ(w->mnuFile_SendUsingOutlook->text(), QStringLiteral("Send Message Using Mail Program"));

    select(w, {1});
    // Delete removes the selected row from the list, and the remaining rows keep their order.
    w->mnuFile_Delete->trigger();
    EXPECT_EQ(shown(w, EmailAddress), (QStringList{QStringLiteral("a@x.com"), QStringLiteral("c@x.com")}));
    w->mnuFile_SelectNone->trigger();
    EXPECT_TRUE(w->selectedRows().isEmpty());
    w->mnuFile_SelectAll->trigger();
    EXPECT_EQ(w->selectedRows().size(), 2);

    // Print lists every row, selected or not.
    select(w, {});
    script.yes();
    // Print asks a question, answered yes, then opens an HTML report as the second URL. The report
    // lists both remaining rows and not the deleted one.
    w->mnuFile_Print->trigger();
    ASSERT_EQ(script.openedUrls().size(), 2);
    QFile report(QUrl(script.openedUrls().at(1)).toLocalFile());
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(report.readAll());
    EXPECT_TRUE(html.contains(QStringLiteral("Find Screen Listing (2 Items)"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("c@x.com")));
    EXPECT_FALSE(html.contains(QStringLiteral("b@x.com")));
}

TEST_F(FindWindow, ConnectedSendsTakeTheSelectedRowsValues)
{
    addContact(QStringLiteral("a@x.com"), [](qdclients &c) { c.Last = QStringLiteral("Ames"); c.zip = QStringLiteral("11"); });
    addContact(QStringLiteral("ab@x.com"), [](qdclients &c) { c.Last = QStringLiteral("Bell"); });
    QStringList singles;
    QList<QList<RecipientLine>> sent;
    QList<RecipientSendKind> kinds;
    // The connected hooks record what each send passes to them.
    ContactSends::singleSend = [&singles](QWidget *, const QString &email) { singles << email; };
    ContactSends::recipientsSend = [&](QWidget *, RecipientSendKind kind, const QList<RecipientLine> &r) {
        kinds << kind;
        sent << r;
    };
    frmqdFindItem *w = find();
    // A single send before any search still calls the hook, with an empty address.
    w->mnuFile_SendSinglePreset->trigger();
    search(w, QStringLiteral("Email"), QStringLiteral("A"));
    // Opening the popup after a search enables the sends that have hooks, as SendBulk shows.
    w->showPopup(w->mapToGlobal(QPoint(5, 5)));
    w->mnuFile->hide();
    EXPECT_TRUE(w->mnuFile_SendBulk->isEnabled());
    select(w, {1});
    w->mnuFile_SendSinglePreset->trigger();
    EXPECT_EQ(singles, (QStringList{QString(), QStringLiteral("ab@x.com")}));

    select(w, {0, 1});
    // Bulk passes one RecipientLine per selected row, carrying email, postal code and client (here
    // the Last name); QuickText with nothing selected passes an empty list.
    w->mnuFile_SendBulk->trigger();
    select(w, {});
    w->mnuFile_QuickText->trigger();
    EXPECT_EQ(kinds, (QList{RecipientSendKind::Bulk, RecipientSendKind::QuickText}));
    ASSERT_EQ(sent.size(), 2);
    ASSERT_EQ(sent[0].size(), 2);
    EXPECT_EQ(sent[0][0].email, QStringLiteral("a@x.com"));
    EXPECT_EQ(sent[0][0].postalCode, QStringLiteral("11"));
    EXPECT_EQ(sent[0][1].client, QStringLiteral("Bell"));
    EXPECT_TRUE(sent[1].isEmpty());
    // The progress bar is hidden again after the sends.
    EXPECT_FALSE(w->pbar1->isVisible());
}

// How many rows of the five tables that refer to contacts belong to the contact.
int rowsOf(const QString &account)
{
    int n = 0;
    // Sums COUNT(*) per table; one row per table makes 5 before a delete, and a full delete makes
    // 0.
    for (const char *table : {"qdclientsmrktcmp", "qdsentitems", "qdclientscustom", "qdolxref", "qdclients"}) {
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Account = ?").arg(QLatin1String(table)),
                ApplicationContext::DbConnection(), {account}, db::adOpenStatic);
        n += rs.Fields(0).toInt();
    }
    return n;
}

TEST_F(FindWindow, AnEditorsDeleteRenewsTheOpenSearch)
{
    const QString spring = addCampaign(QStringLiteral("Spring"));
    const QString ann = addContact(QStringLiteral("ann@x.com"));
    const QString ann2 = addContact(QStringLiteral("ann2@x.com"));
    addContact(QStringLiteral("ann3@x.com"));
    // The membership supplies the fifth row that rowsOf counts.
    addMember(ann, spring);
    // A row in each of the other tables that refer to contacts.
    for (const char *table : {"qdsentitems", "qdclientscustom", "qdolxref"})
        ApplicationContext::DbConnection()->Execute(
            QStringLiteral("INSERT INTO %1 (RecID, Account) VALUES (?, ?)").arg(QLatin1String(table)),
            {ApplicationContext::RecordIdGenerator()->GetNextRecordID(), ann});
    ASSERT_EQ(rowsOf(ann), 5);
    // Loading the campaigns and selecting the master list makes the member list show all three
    // contacts.
    window->LoadMarketingCampaigns();
    window->SetCurrentNodeByKey(MasterListKey);
    ASSERT_EQ(window->memberList()->rowCount(), 3);
    frmqdFindItem *w = find();
    search(w, QStringLiteral("Email"), QStringLiteral("ann"));
    // Hidden but still loaded, holding the three "ann" results.
    w->hide();

    // From the main window: the list is read again and so is the search.
    DialogScript script;
    // DialogScript drives the editor: it clicks Delete, and the next answer confirms.
    script.window([](QDialog *d) {
        QTest::mouseClick(qobject_cast<frmContact *>(d)->lblDelete, Qt::LeftButton);
    });
    script.yes();
    // Deleting from an editor opened in the main window removes the contact from all five tables,
    // reloads the member list (3 to 2) and reruns the open search.
    OpenContactEditor(*window, ann, MasterListKey);
    EXPECT_EQ(script.prompts().value(0),
              QStringLiteral("This Will Delete The Selected Clients From ALL Lists And The Master List. This Process "
                             "Is NOT Reversable.  Confirm Deleting Selected Clients?"));
    EXPECT_EQ(rowsOf(ann), 0);
    EXPECT_EQ(window->memberList()->rowCount(), 2);
    EXPECT_EQ(shown(w, EmailAddress), (QStringList{QStringLiteral("ann2@x.com"), QStringLiteral("ann3@x.com")}));

    // From the search window: opened on the selected row, without Save And New.
    find();
    select(w, {0});
    script.window([](QDialog *d) {
        auto *editor = qobject_cast<frmContact *>(d);
        ASSERT_TRUE(editor);
        EXPECT_EQ(editor->Mode, 2);
        EXPECT_FALSE(editor->CommandSaveAndNew->isEnabled());
        EXPECT_EQ(editor->txtEmail->text(), QStringLiteral("ann2@x.com"));
        QTest::mouseClick(editor->lblDelete, Qt::LeftButton);
    });
    script.yes();
    // Activating a row opens the editor on that row. Its delete reruns the search but leaves the
    // member list as it was.
    emit w->ListView1->activated(w->rows()->index(0, 0));
    EXPECT_EQ(rowsOf(ann2), 0);
    EXPECT_EQ(shown(w, EmailAddress), QStringList{QStringLiteral("ann3@x.com")});
    EXPECT_EQ(window->memberList()->rowCount(), 2) << "opened from the search window, the list is not reloaded";
}

// Find opened but never used: the editor's delete asks its question only.
TEST_F(FindWindow, AnEditorsDeleteBeforeAnySearchAddsNoSearchMessage)
{
    const QString zed = addContact(QStringLiteral("zed@x.com"));
    // Opened and hidden with no search made.
    find()->hide();
    DialogScript script;
    script.window([](QDialog *d) {
        QTest::mouseClick(qobject_cast<frmContact *>(d)->lblDelete, Qt::LeftButton);
    });
    script.yes();
    OpenContactEditor(*window, zed, MasterListKey);
    // Only the delete confirmation is asked; with no search to rerun, no search prompt follows.
    EXPECT_EQ(script.prompts().size(), 1) << script.prompts().join(u'|').toStdString();
    EXPECT_EQ(rowsOf(zed), 0);
}

} // namespace
