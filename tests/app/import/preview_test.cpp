/*
 * Checks the preview window that lists records before an import. AddLine adds a selected row and
 * updates the count label; menu actions delete rows, remove duplicates and set a column's value on
 * the selected rows; a header click sorts. The fixture binds and loads one window, and tests that
 * need a clean start for each case build their own. cell() and column() read the model's display
 * text, and selectOnly() drives the view's selection model, which the rows' own selection is shown
 * to follow. Each action that asks something runs under a DialogScript armed before it.
 */
#include "app/import/ImportHooks.h"
#include "app/import/ImportPreviewModel.h"
#include "app/import/ImportRows.h"
#include "app/import/frmImportPreview.h"
#include "common/ui/CommandTable.h"
#include "app/shell/TreeNodeKeys.h"
#include "common/core/DateValues.h"
#include "tests/app/import/ImportFixture.h"
#include "tests/support/DialogScript.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

// Only the address, last name and city are filled; every other field keeps what a fresh
// ImportRecord holds.
ImportRecord record(const QString &email, const QString &last = QString(), const QString &city = QString())
{
    ImportRecord r;
    r[ImportRecord::Email] = email;
    r[ImportRecord::Last] = last;
    r[ImportRecord::City] = city;
    return r;
}

class ImportPreview : public ImportFixture
{
protected:
    void SetUp() override
    {
        ImportFixture::SetUp();
        bind(preview);
        preview.LoadData();
    }
    void add(std::initializer_list<const char *> addresses)
    {
        for (const char *a : addresses)
            preview.AddLine(record(QLatin1String(a)));
        QCoreApplication::processEvents(); // the view is told of the rows
    }
    QString cell(int row, int column) const
    {
        // data() with no role reads the display text, so a long value comes back shortened, as a
        // cell shows it.
        return preview.model()->data(preview.model()->index(row, column)).toString();
    }
    QStringList column(int c) const
    {
        QStringList out;
        for (int row = 0; row < preview.model()->rowCount(); ++row)
            out << cell(row, c);
        return out;
    }
    bool viewSelects(int row) const { return preview.ListView1->selectionModel()->isRowSelected(row, {}); }
    // Selects exactly the given rows, as clicks on the list would.
    void selectOnly(std::initializer_list<int> rows)
    {
        // Each range runs from column 0 to the last column so that whole rows are selected, and
        // ClearAndSelect drops any earlier selection first.
        QItemSelection selection;
        for (int r : rows)
            selection.select(preview.model()->index(r, 0), preview.model()->index(r, ImportRows::ColumnCount - 1));
        preview.ListView1->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    }

    frmImportPreview preview;
};

} // namespace

TEST_F(ImportPreview, AddLineShowsTheAddressInLowerCaseSelectedAndCounted)
{
    // For column 0 the blanks around the address are dropped and its capitals lowered, while
    // column 16 keeps the title's blanks.
    ImportRecord r = record(QStringLiteral(" Bob@Example.COM "), QStringLiteral("Smith"));
    r[ImportRecord::First] = QStringLiteral("John");
    r[ImportRecord::Title] = QStringLiteral(" Dr ");
    preview.AddLine(r);
    EXPECT_EQ(preview.lblItemCount->text(), QStringLiteral("Count: 1"));
    QCoreApplication::processEvents();
    EXPECT_EQ(cell(0, 0), QStringLiteral("bob@example.com"));
    // Column 1 holds the effective date, which is today's date for a new row.
    EXPECT_EQ(cell(0, 1), DateValues::shortDateText(QDate::currentDate()));
    EXPECT_EQ(cell(0, 2), QStringLiteral("Smith"));
    EXPECT_EQ(cell(0, 3), QStringLiteral("John"));
    EXPECT_EQ(cell(0, 16), QStringLiteral(" Dr "));
    EXPECT_TRUE(preview.rows().isSelected(0));
    EXPECT_TRUE(viewSelects(0));
    // Keys are "k" followed by a running number.
    EXPECT_EQ(preview.rowKey(0), QStringLiteral("k1"));

    // Keys count every row added since load, removed ones included.
    DialogScript script;
    // The added row is selected, so Yes to the delete question removes it.
    script.yes();
    preview.mnuFile_Delete->trigger();
    EXPECT_EQ(preview.lblItemCount->text(), QStringLiteral("Count: 0"));
    add({"next@x.com"});
    EXPECT_EQ(preview.rowKey(0), QStringLiteral("k2"));
    EXPECT_TRUE(viewSelects(0));
}

// A cell shows a long value's start (a megabyte laid out on every paint
// would stall the window); the row keeps it whole for the commit.
TEST_F(ImportPreview, ALongValueShowsItsStartAndIsKeptWhole)
{
    ImportRecord r = record(QStringLiteral("a@x.com"));
    // 400 × 1024 euro signs, which is 409,600 characters.
    const QString company = QString(u'\u20ac').repeated(400 * 1024); // three bytes each
    r[ImportRecord::Company] = company;
    preview.AddLine(r);
    QCoreApplication::processEvents();
    const int column = ImportRows::columnOf(ImportRecord::Company);
    // The cell shows 341 whole signs (1023 bytes in UTF-8) and then an ellipsis; cutting by bytes
    // alone could split a sign's three bytes.
    EXPECT_EQ(cell(0, column), QString(u'\u20ac').repeated(341) + QChar(0x2026)) << "cut between characters";
    // text() on the rows returns the value whole.
    EXPECT_EQ(preview.rows().text(0, column), company);
}

TEST_F(ImportPreview, RemoveDuplicateAddressesKeepsTheFirstOfEachAndSorts)
{
    struct Case {
        const char *name;
        std::initializer_list<const char *> rows;
        QStringList left;
    };
    const Case cases[] = {
        {"a shared address", {"b@x.com", "a@x.com", "B@X.com"}, {"a@x.com", "b@x.com"}},
        {"an empty address goes too", {"", "c@x.com"}, {"c@x.com"}},
        {"nothing twice", {"b@x.com", "a@x.com"}, {"a@x.com", "b@x.com"}},
    };
    for (const Case &c : cases) {
        // A fresh window for each case keeps rows from carrying over between cases.
        frmImportPreview w;
        bind(w);
        for (const char *a : c.rows)
            w.AddLine(record(QLatin1String(a)));
        DialogScript script;
        script.yes();
        w.mnuFile_RemoveDuplicates->trigger();
        QStringList left;
        for (int row = 0; row < w.model()->rowCount(); ++row)
            left << w.model()->index(row, 0).data().toString();
        EXPECT_EQ(left, c.left) << c.name;
        EXPECT_EQ(w.lblItemCount->text(), QStringLiteral("Count: %1").arg(c.left.size())) << c.name;
        // Yes answers the one confirmation each removal asks.
        EXPECT_EQ(script.prompts(), QStringList{QStringLiteral("Confirm Removing Duplicate Email Addresses?")});
    }
}

TEST_F(ImportPreview, SetColumnValueWritesTheSelectedRowsAsTyped)
{
    const QDate typedDay(2025, 2, 3);
    // The locale's short form, two-digit year and all, reads with the window.
    const QString twoDigitYear = QLocale().toString(typedDay, QLocale::ShortFormat);
    struct Case {
        const char *name;
        // A pointer to member lets each case name the menu action to trigger on w.
        QAction *frmImportPreview::*entry;
        std::optional<QString> typed;
        int column;
        QString shown; // in the two selected rows; the third keeps its text
    };
    // The columns are 8 for city, 5 for company, 11 for postal code and 1 for effective date. A
    // value is written as typed, blanks included, unless it is blanks only. A date typed in the
    // locale's short form shows in DateValues' short text; text that is no date is kept as typed.
    const Case cases[] = {
        {"a city between blanks", &frmImportPreview::mnuFile_SetCity, QStringLiteral("  Bergen  "), 8,
         QStringLiteral("  Bergen  ")},
        {"blanks only change nothing", &frmImportPreview::mnuFile_SetCity, QStringLiteral("   "), 8,
         QStringLiteral("Oslo")},
        {"a cancelled box changes nothing", &frmImportPreview::mnuFile_SetCompany, std::nullopt, 5, QString()},
        {"a postal code", &frmImportPreview::mnuFile_SetPostal, QStringLiteral("01234"), 11, QStringLiteral("01234")},
        {"a date with a two-digit year", &frmImportPreview::mnuFile_SetEffectiveDate, twoDigitYear, 1,
         DateValues::shortDateText(typedDay)},
        {"text that is no date stays", &frmImportPreview::mnuFile_SetEffectiveDate, QStringLiteral("soon"), 1,
         QStringLiteral("soon")},
    };
    for (const Case &c : cases) {
        frmImportPreview w;
        bind(w);
        for (const char *a : {"a@x.com", "b@x.com", "c@x.com"})
            w.AddLine(record(QLatin1String(a), QString(), QStringLiteral("Oslo")));
        QCoreApplication::processEvents();
        // Row 2 stays unselected, so whatever it shows before the action it must still show after.
        const QString before = w.model()->index(2, c.column).data().toString();
        // Selects rows 0 and 1, across every column.
        QItemSelection selection(w.model()->index(0, 0), w.model()->index(1, ImportRows::ColumnCount - 1));
        w.ListView1->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
        DialogScript script;
        if (c.typed)
            script.text(*c.typed);
        else
            script.cancel();
        (w.*c.entry)->trigger();
        // Exactly one input box opens, whether it is answered or cancelled.
        ASSERT_EQ(script.asked().size(), 1) << c.name;
        EXPECT_EQ(script.asked().first().title, QStringLiteral("Set Value")) << c.name;
        for (int row : {0, 1})
            EXPECT_EQ(w.model()->index(row, c.column).data().toString(), c.shown.isNull() ? before : c.shown) << c.name;
        EXPECT_EQ(w.model()->index(2, c.column).data().toString(), before) << c.name;
    }
}

TEST_F(ImportPreview, SelectionDeleteAndSortWorkOnTheRowsState)
{
    add({"c@x.com", "a@x.com", "b@x.com"});
    preview.mnuFile_SelectNone->trigger();
    EXPECT_EQ(preview.rows().selectedCount(), 0);
    EXPECT_FALSE(viewSelects(0));

    // A click's selection is the rows' selection.
    selectOnly({1});
    EXPECT_EQ(preview.rows().selectedCount(), 1);
    EXPECT_TRUE(preview.rows().isSelected(1));

    // Delete asks, and removes only the selected rows.
    {
        DialogScript script;
        script.no().yes();
        preview.mnuFile_Delete->trigger();
        EXPECT_EQ(preview.rows().size(), 3);
        preview.mnuFile_Delete->trigger();
        EXPECT_EQ(script.prompts(), QStringList(2, QStringLiteral("Confirm Deleting Selecting Items?")));
    }
    EXPECT_EQ(column(0), (QStringList{"c@x.com", "b@x.com"}));
    EXPECT_EQ(preview.lblItemCount->text(), QStringLiteral("Count: 2"));

    // A header click sorts ascending, and again ascending.
    preview.ListView1->horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(column(0), (QStringList{"b@x.com", "c@x.com"}));
    preview.ListView1->horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(column(0), (QStringList{"b@x.com", "c@x.com"}));

    preview.CommandSelectAll->click();
    EXPECT_EQ(preview.rows().selectedCount(), 2);
    EXPECT_TRUE(viewSelects(0) && viewSelects(1));
}

TEST_F(ImportPreview, TheTargetListPreselectsItsKey)
{
    // Spring's key is kept so it can be looked up in lower case; Autumn is added after it.
    const QString spring = addCampaign(QStringLiteral("Spring"));
    addCampaign(QStringLiteral("Autumn"));
    struct Case {
        const char *name;
        QString key;
        QString shown;
    };
    const Case cases[] = {
        {"the master list", QStringLiteral("a12345"), QStringLiteral("MasterList")},
        {"a campaign, whatever the case", spring.toLower(), QStringLiteral("Spring")},
        {"no such list", QStringLiteral("nothing"), QString()},
    };
    for (const Case &c : cases) {
        frmImportPreview w;
        bind(w);
        w.CampaignRecID = c.key;
        w.LoadData();
        // There are three entries: the master list and the two campaigns. Autumn, added second,
        // comes at index 1, ahead of Spring.
        EXPECT_EQ(w.cmbImportTo->count(), 3) << c.name;
        EXPECT_EQ(w.cmbImportTo->itemText(1), QStringLiteral("Autumn")) << c.name;
        // The key "a12345" selects MasterList, a campaign key matches whatever its case, and an
        // unknown key leaves no entry current.
        EXPECT_EQ(w.cmbImportTo->currentText(), c.shown) << c.name;
    }
}

TEST_F(ImportPreview, UpdateModeShowsItsOwnWindowAndUndatedRows)
{
    // Mode 2 is update mode. It is set before the row is added, so the new row gets no date.
    preview.setMode(2);
    add({"a@x.com"});
    EXPECT_EQ(cell(0, 1), QString());
    EXPECT_EQ(preview.windowTitle(), QStringLiteral("Update Contacts"));
    EXPECT_EQ(preview.CommandSave->text(), QStringLiteral("Update"));
    // The import target list, its label, New and the custom-import box are all hidden in this
    // mode.
    for (QWidget *w : {static_cast<QWidget *>(preview.cmbImportTo), static_cast<QWidget *>(preview.lblImportTo),
                       static_cast<QWidget *>(preview.CommandNew), static_cast<QWidget *>(preview.chkImportCustom)})
        EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
    EXPECT_FALSE(preview.mnuFile_CustomProperties->isEnabled());
    EXPECT_TRUE(preview.CommandSave->isEnabled());
}

TEST_F(ImportPreview, NewOpensTheCampaignDefinitionAndListsWhatItSaved)
{
    // Until the campaigns' folder gives the campaign definition, New waits.
    EXPECT_FALSE(preview.CommandNew->isEnabled());
    EXPECT_EQ(preview.CommandNew->toolTip(), CommandTable::NotAvailableYet);

    // The window receives itself as owner and the shared connection. Adding a campaign inside the
    // hook gives the window a newly saved campaign to list afterwards.
    ImportHooks::newCampaign = [this](QWidget *owner, const DialogData &data) {
        EXPECT_EQ(owner->objectName(), QStringLiteral("frmImportPreview"));
        EXPECT_EQ(data.connection, connection());
        addCampaign(QStringLiteral("Made Meanwhile"));
    };
    // w is built and loaded after the hook is set, so its New is enabled, while the fixture's
    // window, loaded earlier, keeps its state.
    frmImportPreview w;
    bind(w);
    w.CampaignRecID = MasterListKey;
    w.LoadData();
    ASSERT_TRUE(w.CommandNew->isEnabled());
    w.CommandNew->click();
    // Cleared so that no later test finds the hook.
    ImportHooks::newCampaign = {};
    // Only w refilled its list. The fixture's window still shows the master list alone, while w
    // adds the new campaign and keeps MasterList current.
    EXPECT_EQ(preview.cmbImportTo->count(), 1);
    EXPECT_EQ(w.cmbImportTo->count(), 2);
    EXPECT_EQ(w.cmbImportTo->itemText(1), QStringLiteral("Made Meanwhile"));
    EXPECT_EQ(w.cmbImportTo->currentText(), QStringLiteral("MasterList"));
}
