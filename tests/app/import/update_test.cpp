/*
 * Checks update mode (mode 2), in which preview rows overwrite stored contacts found by email
 * address. SetUp stores Ann with every compared field and fixed dates, and Bob through addContact.
 * It then puts the fixture's preview in update mode before loading it. Tests either add rows to
 * that preview or run a delimited-file wizard through mapInUpdateMode, whose finish opens its own
 * preview. contact() reads a stored contact back as one line so it can be compared before and
 * after, and every question and nested window is answered by a DialogScript armed before the click
 * that opens it.
 */
#include "app/import/FieldMappingStep.h"
#include "app/import/ImportCommands.h"
#include "common/ui/DataArray.h"
#include "common/ui/DataGrid.h"
#include "app/import/ImportPreviewModel.h"
#include "app/import/ImportRows.h"
#include "app/import/frmImportPreview.h"
#include "app/import/frmqdImportCustCommaDel.h"
#include "app/import/frmqdImportCustTabDel.h"
#include "app/import/frmqdUpdate.h"
#include "common/ui/CommandTable.h"
#include "app/shell/frmQDMain.h"
#include "tests/app/import/ImportFixture.h"
#include "tests/support/DialogScript.h"
#include "tests/support/TestFiles.h"
#include "app/import/ImportSources.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Fills the address, first name, company and main phone; every other field stays empty.
ImportRecord row(const QString &email, const QString &first = QString(), const QString &company = QString(),
                 const QString &mainPhone = QString())
{
    ImportRecord r;
    r[ImportRecord::Email] = email;
    r[ImportRecord::First] = first;
    r[ImportRecord::Company] = company;
    r[ImportRecord::MainPhone] = mainPhone;
    return r;
}

class ContactUpdate : public ImportFixture
{
protected:
    void SetUp() override
    {
        ImportFixture::SetUp();
        auto contact = newRecord<qdclients>();
        contact.Email = QStringLiteral("Ann@X.com");
        contact.Company = QStringLiteral("Acme");
        contact.HomePhone = QStringLiteral("555");
        contact.First = QStringLiteral("Anne");
        contact.city = QStringLiteral("Paris");
        // The dates are fixed so a test can show that an update leaves them as they were.
        contact.RecordAddedDate = QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5));
        contact.RecordEditedDate = QDateTime(QDate(2021, 6, 7), QTime(8, 9, 10));
        ASSERT_TRUE(contact.SaveData());
        ann = contact.Account;
        bob = addContact(QStringLiteral("bob@x.com"), QStringLiteral("Brown"));
        bind(preview);
        // The mode is set before LoadData.
        preview.setMode(2);
        preview.LoadData();
    }
    // Leaves only the given rows selected, as clicks on the list would.
    void selectOnly(std::initializer_list<int> rows)
    {
        // Rows added just before must reach the view before its selection model can select them.
        QCoreApplication::processEvents();
        QItemSelection selection;
        for (int r : rows)
            selection.select(preview.model()->index(r, 0), preview.model()->index(r, ImportRows::ColumnCount - 1));
        preview.ListView1->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    }
    QString contact(const QString &account) const
    {
        // The values come back in this order. The expected strings join them with | and show both
        // dates as the day only.
        return query(QStringLiteral("SELECT Email, Last, First, Company, City, HomePhone, WorkPhone, RecordAddedDate, "
                                    "RecordEditedDate FROM qdclients WHERE Account = ?"),
                     {account})
            .value(0);
    }

    // A wizard in update mode, on its mapping step for the file, with each
    // target row (1 EMAIL ... 16 TITLE) fed by its field number.
    void mapInUpdateMode(DelimitedWizard &w, const QString &path, std::initializer_list<std::pair<int, int>> map)
    {
        // Forward moves the shown wizard from the file step to the mapping step. There, grid row
        // target, column 1, takes the field's name.
        bind(w);
        w.setMode(2);
        w.show();
        w.txtFileName->setText(path);
        w.CommandForward->click();
        for (const auto &[target, field] : map)
            w.mappingStep->TDBGrid1->array()->setValue(target, 1, delimitedFieldName(field));
    }

    frmImportPreview preview;
    QString ann, bob;
};

// Ann as SetUp stored her, with Last and WorkPhone empty.
const QString AnnBefore = QStringLiteral("Ann@X.com||Anne|Acme|Paris|555||2020-01-02|2021-06-07");

} // namespace

TEST_F(ContactUpdate, SelectedRowsOverwriteNamesAndAddressesButNeverPhonesOrDates)
{
    preview.AddLine(row(QStringLiteral("ann@x.com"), QStringLiteral("Ann"), QString(), QStringLiteral("999")));
    preview.AddLine(row(QStringLiteral("nobody@x.com"), QStringLiteral("Zed")));
    preview.AddLine(row(QStringLiteral("bob@x.com"), QStringLiteral("Bob")));
    // Row 1's address matches no contact and Bob's row is left unselected, so one contact is
    // updated.
    selectOnly({0, 1});
    {
        DialogScript script;
        // Yes confirms the update, and No declines leaving the window.
        script.yes().no();
        preview.CommandSave->click();
        EXPECT_EQ(script.prompts(),
                  (QStringList{"Confirm Updating Contacts?",
                               "Update Process Complete. 1 Contacts Updated.  Do You Wish To Exit?"}));
    }
    // Every written cell as it stood, an empty one emptying the column.
    EXPECT_EQ(contact(ann), QStringLiteral("Ann@X.com||Ann|||555||2020-01-02|2021-06-07"));
    EXPECT_EQ(contact(bob), QStringLiteral("bob@x.com|Brown||||||1899-12-30|1899-12-30"));
    // The update added no contact and no row to qdclientsmrktcmp.
    EXPECT_EQ(rowsOf("qdclients"), 2);
    EXPECT_EQ(rowsOf("qdclientsmrktcmp"), 0);
    EXPECT_TRUE(preview.ProgressBar1->isHidden());
    EXPECT_EQ(preview.rows().size(), 3); // No keeps the rows and their selection
    EXPECT_TRUE(preview.rows().isSelected(0));
    EXPECT_FALSE(preview.rows().isSelected(2));

    // No to the first question changes nothing; Yes to the last closes.
    selectOnly({2});
    {
        DialogScript script;
        // No to the confirmation leaves Bob as he was.
        script.no();
        preview.CommandSave->click();
    }
    EXPECT_EQ(contact(bob), QStringLiteral("bob@x.com|Brown||||||1899-12-30|1899-12-30"));
    // Shown so that its closing can be seen afterwards.
    preview.show();
    {
        DialogScript script;
        // Yes confirms, then Yes to leaving closes the window.
        script.yes().yes();
        preview.CommandSave->click();
    }
    // Bob's row now writes First "Bob", and Last is emptied because the row had none.
    EXPECT_EQ(contact(bob), QStringLiteral("bob@x.com||Bob|||||1899-12-30|1899-12-30"));
    EXPECT_FALSE(preview.isVisible());
}

TEST_F(ContactUpdate, TheCountIsOfContactsChangedAndAFailureChangesNothing)
{
    // A second contact shares Ann's address, written with different case.
    addContact(QStringLiteral("ANN@x.com"), QStringLiteral("Twin")); // two contacts share the address
    preview.AddLine(row(QStringLiteral("ann@x.com"), QStringLiteral("One")));
    preview.AddLine(row(QStringLiteral("ann@x.com"), QStringLiteral("Two")));
    preview.AddLine(row(QString(), QStringLiteral("Nobody")));
    preview.AddLine(row(QStringLiteral("o'brien@x.com"), QStringLiteral("Quote")));
    {
        DialogScript script;
        script.yes().no();
        preview.CommandSave->click();
        EXPECT_EQ(script.prompts().value(1),
                  QStringLiteral("Update Process Complete. 1 Contacts Updated.  Do You Wish To Exit?"));
    }
    // The count is 1: the first contact holds "Two", the later ann row's value. The twin, stored
    // later, keeps an empty first name, and the blank and quoted addresses match nothing.
    EXPECT_EQ(query(QStringLiteral("SELECT First FROM qdclients WHERE Email = 'ann@x.com' ORDER BY rowid")),
              (QStringList{"Two", ""}));

    // A write the database refuses rolls every row back.
    connection()->Execute(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON qdclients WHEN NEW.First = 'Bad' "
                                         "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END;"));
    ImportRecord bad = row(QStringLiteral("bob@x.com"), QStringLiteral("Bad"));
    // Rows added with AddLine are selected, so the save covers all five rows, and the refused one
    // rolls the rest back.
    preview.AddLine(bad);
    {
        DialogScript script;
        // Yes confirms, and OK dismisses the failure box, whose text ends with the database's
        // message.
        script.yes().ok();
        preview.CommandSave->click();
        EXPECT_EQ(script.prompts().value(1), QStringLiteral("Cannot Update Contacts.  refused by the test"));
    }
    EXPECT_EQ(query(QStringLiteral("SELECT First FROM qdclients WHERE Email = 'ann@x.com' ORDER BY rowid")),
              (QStringList{"Two", ""}));
    EXPECT_EQ(contact(bob), QStringLiteral("bob@x.com|Brown||||||1899-12-30|1899-12-30"));
    // The rows stay in the preview, and the progress bar is hidden again.
    EXPECT_EQ(preview.rows().size(), 5);
    EXPECT_TRUE(preview.ProgressBar1->isHidden());
}

TEST_F(ContactUpdate, TheUpdateChooserOpensEachWizardInUpdateModeFromTheMainWindow)
{
    frmQDMain window;
    window.setConnection(connection());
    window.setIDGenerator(ids);
    // Connects the import commands to the main window's command table, where the update entry is
    // then found by name.
    ConnectImportCommands(window);
    QAction *entry = window.commands().action(QStringLiteral("mnuTools_Updates"));
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->isEnabled());
    EXPECT_EQ(entry->text(), QStringLiteral("Contact (List) Updates"));

    QStringList seen;
    // Records each wizard's name, title, mode and CampaignRecID, then rejects it so that no update
    // runs.
    const auto closeUnfinished = [&seen](QDialog *d) {
        auto *w = static_cast<DelimitedWizard *>(d);
        seen << w->objectName() + u'|' + w->windowTitle() + u'|' + QString::number(w->Mode()) + u'|' + w->CampaignRecID;
        w->reject();
    };
    QStringList chooser;
    DialogScript script;
    // The chooser lists the two delimited sources with their codes. Save opens the chosen wizard,
    // while the chooser stays open and keeps its choice, so both wizards are reached from one
    // chooser before it is rejected.
    script.window([&](QDialog *d) {
        auto &c = *static_cast<frmqdUpdate *>(d);
        for (int i = 0; i < c.cmbUpdateType->count(); ++i)
            chooser << c.cmbUpdateType->itemText(i) + u'=' + c.cmbUpdateType->itemData(i).toString();
        chooser << c.windowTitle() + u'|' + c.cmbUpdateType->currentText();
        c.cmbUpdateType->setCurrentIndex(1);
        c.CommandSave->click();
        chooser << c.cmbUpdateType->currentText();
        c.cmbUpdateType->setCurrentIndex(0);
        c.CommandSave->click();
        chooser << QString::number(c.isVisible());
        c.reject();
    });
    // The two wizard windows are answered in the order they open: tab first, then comma.
    script.window(closeUnfinished).window(closeUnfinished);
    entry->trigger();
    // Each source code is registered again with an empty value after the chooser has closed.
    for (int code : {ImportSources::CommaDelimited, ImportSources::TabDelimited, ImportSources::AddressFiles,
                     ImportSources::MessageFiles})
        ImportSources::registerSource(code, {});
    EXPECT_EQ(chooser, (QStringList{"Comma Delimited File=1", "Tab Delimited File=2",
                                    "Update Contact Info|Comma Delimited File", "Tab Delimited File", "1"}));
    // Both wizards open in mode 2 with an empty CampaignRecID.
    EXPECT_EQ(seen, (QStringList{"frmqdImportCustTabDel|Update With Tab Delimited File|2|",
                                 "frmqdImportCustCommaDel|Update With Comma Delimited File|2|"}));
    // Both wizards were rejected, so Ann is unchanged.
    EXPECT_EQ(contact(ann), AnnBefore);
}

TEST_F(ContactUpdate, ATabFileUpdatesThroughTheWizardAndThePreview)
{
    QTemporaryDir dir;
    // A header line, Ann's row with different case, and a row with no address, all with LF line
    // ends.
    const QString path =
        writeTestFile(QDir(dir.path()), QStringLiteral("u.txt"), "EMAIL\tCITY\tPHONE\nANN@x.com\tLyon\t111\n\tRome\t\n");
    frmqdImportCustTabDel w;
    // Row 1 (EMAIL) takes field 1, row 8 (CITY) takes field 2, and row 12 takes PHONE, field 3.
    mapInUpdateMode(w, path, {{1, 1}, {8, 2}, {12, 3}});
    DialogScript script;
    // Yes answers the wizard's question before the preview. The handler then drives that preview,
    // and the inner script answers its confirm and exit questions with Yes, closing it.
    script.yes().window([](QDialog *d) {
        auto &p = *static_cast<frmImportPreview *>(d);
        EXPECT_EQ(p.rows().size(), 2); // the row without an address is not dropped in update mode
        EXPECT_EQ(p.CommandSave->text(), QStringLiteral("Update"));
        EXPECT_EQ(p.lblUpdateColumns->text(), QStringLiteral("Columns Updated: City")) << "phones are never written";
        DialogScript inner;
        inner.yes().yes();
        p.CommandSave->click();
    });
    w.CommandFinish->click();
    // FIRST, LAST and COMPANY were not mapped: they keep their stored values.
    EXPECT_EQ(contact(ann), QStringLiteral("Ann@X.com||Anne|Acme|Lyon|555||2020-01-02|2021-06-07"));
}

TEST_F(ContactUpdate, ACommaFileMappingSomeColumnsLeavesTheOthersAsStored)
{
    // Stores a contact with the same name and address but the given company, and returns its
    // account.
    const auto stored = [this](const QString &email, const QString &company) {
        auto c = newRecord<qdclients>();
        c.Email = email;
        c.First = QStringLiteral("Dan");
        c.Last = QStringLiteral("Wright");
        c.Company = company;
        c.Address = QStringLiteral("14 River Rd");
        c.city = QStringLiteral("Salem");
        c.state = QStringLiteral("MA");
        c.zip = QStringLiteral("01970");
        EXPECT_TRUE(c.SaveData());
        return c.Account;
    };
    const QString dan = stored(QStringLiteral("dan@x.com"), QStringLiteral("Old Co"));
    const QString eve = stored(QStringLiteral("eve@x.com"), QStringLiteral("Eve Co"));
    const auto read = [this](const QString &account) {
        return query(QStringLiteral("SELECT First, Last, Company, Address, City, State, Zip FROM qdclients "
                                    "WHERE Account = ?"),
                     {account})
            .value(0);
    };
    QTemporaryDir dir;
    // Dan's row brings a new company, while Eve's company cell is empty but mapped.
    const QString path = writeTestFile(QDir(dir.path()), QStringLiteral("u.csv"),
                                       "Email,Company,City\r\n\"dan@x.com\",\"Plumbing Inc\",\"Lynn\"\r\n\"eve@x.com\",\"\",\"Lowell\"\r\n");
    frmqdImportCustCommaDel w;
    mapInUpdateMode(w, path, {{1, 1}, {5, 2}, {8, 3}}); // EMAIL, COMPANY, CITY
    QString shown;
    DialogScript script;
    script.yes().window([&](QDialog *d) {
        auto &p = *static_cast<frmImportPreview *>(d);
        shown = p.lblUpdateColumns->text();
        EXPECT_TRUE(p.lblUpdateColumns->isVisibleTo(&p));
        DialogScript inner;
        // No to leaving keeps the preview open for the second save.
        inner.yes().no();
        p.CommandSave->click();
        EXPECT_EQ(read(dan), QStringLiteral("Dan|Wright|Plumbing Inc|14 River Rd|Lynn|MA|01970"));
        EXPECT_EQ(read(eve), QStringLiteral("Dan|Wright||14 River Rd|Lowell|MA|01970")) << "a mapped empty cell empties";

        // A value the user sets in the preview is written too, mapped or not;
        // an unmapped column only on the rows it was set on.
        p.ListView1->clearSelection();
        p.ListView1->selectRow(0);
        // NH answers the Set Value box, and the two Yes answer the next save's confirm and exit
        // questions.
        inner.text(QStringLiteral("NH")).yes().yes();
        p.SetColumnValue(ImportRows::columnOf(ImportRecord::State));
        // State joins the updated columns, marked as written only where it was set.
        EXPECT_EQ(p.lblUpdateColumns->text(), QStringLiteral("Columns Updated: Company, City, State (Where Set)"));
        // All rows are saved again. Eve's row never had a state set, so her stored MA stays.
        p.ListView1->selectAll();
        p.CommandSave->click();
    });
    w.CommandFinish->click();
    // Captured before any value was set, so State is not listed.
    EXPECT_EQ(shown, QStringLiteral("Columns Updated: Company, City"));
    EXPECT_EQ(read(dan), QStringLiteral("Dan|Wright|Plumbing Inc|14 River Rd|Lynn|NH|01970"));
    EXPECT_EQ(read(eve), QStringLiteral("Dan|Wright||14 River Rd|Lowell|MA|01970")) << "not set on this row";
}
