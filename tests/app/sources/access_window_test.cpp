/*
 * Drives the Access import window on a generated Jet file, with DialogScript answering its message
 * boxes, file dialogs and preview in the order the window asks. Each test opens the window bound
 * to the fixture's database and opens contacts.mdb. It then picks a table and types source names
 * into the mapping grid, presses Continue, and reads the preview's rows. Around that it checks
 * open errors, the table list, locale-dependent texts, progress, a read failing midway, the value
 * size limit, Exit, the chooser's entry and browsing; a last test formats numbers directly.
 */
#include "app/import/ImportSources.h"
#include "app/sources/AccessTableImport.h"
#include "app/sources/DataSourceImports.h"
#include "app/sources/frmqdImportDB.h"
#include "common/core/Settings.h"
#include "tests/app/sources/SourceWindowFixture.h"
#include "tests/support/AccessTestFiles.h"
#include "tests/support/DialogScript.h"
#include "tests/support/QtPrinters.h"

#include <QLocale>
#include <QProgressBar>
#include <QPushButton>

namespace {

// Contacts as the mapping tests read them, beside the engine's catalog, a
// table flagged as the engine's own, user tables whose names hold "MSys",
// and a saved query.
const char *const Database = R"({"tables": [
 {"name": "Contacts", "columns": [
   {"name": "Mail", "type": "text"}, {"name": "Given", "type": "text"}, {"name": "Family", "type": "text"},
   {"name": "Visits", "type": "long"}, {"name": "Balance", "type": "double"}, {"name": "Since", "type": "date"},
   {"name": "Active", "type": "yesno"}],
  "rows": [["ann@example.com", " Ann ", "Lee", 3, 2.5, "2024-03-05", true],
           [null, "Bob", "Ray", null, null, null, false],
           ["   ", "Cy", "Dee", -7, -0.125, "2024-03-05 13:30:00", true],
           ["eve@example.com", null, null, 1, 1000000.5, "1899-12-30 08:15:00", false]]},
 {"name": "MSysAccessStorage", "system": true, "columns": [{"name": "Id", "type": "long"}]},
 {"name": "tblMSysCopy", "columns": [{"name": "Id", "type": "long"}]},
 {"name": "Orders", "columns": [{"name": "Item", "type": "text"}, {"name": "Buyer", "type": "text"}],
  "rows": [["Lamp", "zed@example.com"]]},
 {"name": "Empty", "columns": [{"name": "Mail", "type": "text"}]}],
 "objects": [{"name": "qryContacts", "type": 5}]})";

// Writes contacts.mdb under the temporary folder before each test and makes US English the default
// locale so number and date texts are fixed; TearDown restores it after tests that switch to
// German.
class AccessWindow : public SourceWindowFixture
{
protected:
    void SetUp() override
    {
        SourceWindowFixture::SetUp();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        path = dir.filePath(QStringLiteral("contacts.mdb"));
        writeJetDatabase(path, Database);
    }
    void TearDown() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // The window with the database open.
    std::unique_ptr<frmqdImportDB> opened(bool skipBlankEmails = false)
    {
        auto w = window<frmqdImportDB>(skipBlankEmails);
        w->txtDBFileName->setText(path);
        // The one prompt, answered OK, must be the success message, so a failed open shows up in
        // the calling test.
        DialogScript script;
        script.ok();
        w->CommandOpenDatabase->click();
        EXPECT_EQ(script.prompts(), QStringList{"Database Opened Successfully"});
        return w;
    }
    static QStringList tables(const frmqdImportDB &w)
    {
        QStringList names;
        for (int i = 0; i < w.cmbTableNames->count(); ++i)
            names << w.cmbTableNames->itemText(i);
        return names;
    }
    // Setting the index alone does not emit activated, which Qt sends only on a user's pick, so it
    // is emitted here to act as one.
    static void choose(frmqdImportDB &w, const QString &table)
    {
        const int index = w.cmbTableNames->findText(table);
        ASSERT_GE(index, 0) << table.toStdString();
        w.cmbTableNames->setCurrentIndex(index);
        emit w.cmbTableNames->activated(index);
    }
    static QStringList mapped(const frmqdImportDB &w)
    {
        QStringList sources;
        for (const QString &source : w.mappingStep->mapping().sources)
            sources << source;
        return sources;
    }
    // Continue answered Yes; the preview's rows.
    static QStringList run(frmqdImportDB &w)
    {
        QStringList rows;
        DialogScript script;
        // First the Continue question is answered Yes, then readPreview reads the preview and
        // closes it.
        script.yes().window(readPreview(rows));
        w.CommandSave->click();
        return rows;
    }
    // Targets 2 and 3 take Given and Family; the preview lists last before first, so Family shows
    // ahead of Given.
    void mapNames(frmqdImportDB &w)
    {
        choose(w, QStringLiteral("Contacts"));
        type(*w.mappingStep, 1, QStringLiteral("Mail"));
        type(*w.mappingStep, 2, QStringLiteral("Given"));
        type(*w.mappingStep, 3, QStringLiteral("Family"));
    }

    QString path;
};

} // namespace

TEST_F(AccessWindow, ListsABlankEntryThenTheUserTablesWithoutEngineTablesOrQueries)
{
    auto w = opened();
    // The system-flagged table, tblMSysCopy for its name, and the saved query are all left out,
    // and nothing is selected after opening.
    EXPECT_EQ(tables(*w), (QStringList{"", "Contacts", "Orders", "Empty"}));
    EXPECT_EQ(w->cmbTableNames->currentIndex(), -1);
    EXPECT_TRUE(w->sourceOpen());
    EXPECT_EQ(w->txtUID->text(), QStringLiteral("Admin"));
    EXPECT_EQ(w->txtPWD->echoMode(), QLineEdit::Password);
    EXPECT_EQ(w->HelpCode(), QStringLiteral("frmqdimportdb"));
}

TEST_F(AccessWindow, WhatDoesNotOpenSaysErrorOpeningDatabaseAndClearsTheList)
{
    const QString text = file("notes.mdb", "not a database at all");
    // Blank and whitespace-only names, a missing file, a folder, a device and a text file each
    // give the same prompt, close the source and empty the list, though a database was open
    // before.
    const QStringList paths{QString(),  QStringLiteral("   "),       dir.filePath(QStringLiteral("missing.mdb")),
                            dir.path(), QStringLiteral("/dev/zero"), text};
    auto w = opened();
    for (const QString &bad : paths) {
        w->txtDBFileName->setText(bad);
        DialogScript script;
        script.ok();
        w->CommandOpenDatabase->click();
        EXPECT_EQ(script.prompts(), QStringList{"Error Opening Database."}) << bad.toStdString();
        EXPECT_FALSE(w->sourceOpen()) << bad.toStdString();
        EXPECT_EQ(w->cmbTableNames->count(), 0) << bad.toStdString();
    }
    DialogScript script;
    script.ok();
    w->CommandSave->click();
    EXPECT_EQ(script.prompts(), QStringList{"Cannot Perform Import.  Database Not Opened."});
}

TEST_F(AccessWindow, ContinueWithoutADatabaseOrATableSaysSo)
{
    auto w = window<frmqdImportDB>();
    {
        DialogScript script;
        script.ok();
        w->CommandSave->click();
        EXPECT_EQ(script.prompts(), QStringList{"Cannot Perform Import.  Database Not Opened."});
    }
    w = opened();
    DialogScript script;
    script.ok();
    w->CommandSave->click();
    EXPECT_EQ(script.prompts(), QStringList{"Cannot Perform Import.  No Table Selected."});
}

TEST_F(AccessWindow, MappedColumnsReachThePreviewAsReadWithLastAndFirstInTheirPlaces)
{
    auto w = opened();
    mapNames(*w);
    // address, last, first, middle, ... title; the preview trims the address.
    const QStringList all{
        "ann@example.com|Lee| Ann |||||||||||||",
        "|Ray|Bob|||||||||||||",
        "|Dee|Cy|||||||||||||",
        "eve@example.com|||||||||||||||",
    };
    // Row 2's null mail and row 3's blanks both end empty, while Given keeps its spaces.
    EXPECT_EQ(run(*w), all);
    // The window keeps its table and mapping: a second run reads the same.
    EXPECT_EQ(run(*w), all);

    // Skipping blank emails drops rows 2 and 3, one null and one blank only after trimming.
    auto skipping = opened(true);
    mapNames(*skipping);
    EXPECT_EQ(run(*skipping), (QStringList{all[0], all[3]}));
}

TEST_F(AccessWindow, NumbersDatesAndYesNoReadAsTheLocaleWritesThem)
{
    // German writes a decimal comma, day.month.year dates, and True or False.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    auto w = opened();
    choose(*w, QStringLiteral("Contacts"));
    type(*w->mappingStep, 1, QStringLiteral("Mail"));
    type(*w->mappingStep, 5, QStringLiteral("Balance")); // COMPANY
    type(*w->mappingStep, 6, QStringLiteral("Since"));   // ADDRESS
    type(*w->mappingStep, 8, QStringLiteral("active"));  // CITY, the name in any case
    type(*w->mappingStep, 11, QStringLiteral("Visits")); // POSTAL
    const QStringList rows = run(*w);
    ASSERT_EQ(rows.size(), 4);
    auto fields = [&rows](int row) { return rows[row].split(u'|'); };
    // Fields 4 to 10 are targets 5 to 11: Balance, Since with its midnight time dropped, a blank,
    // Active, two blanks and Visits.
    EXPECT_EQ(fields(0).mid(4, 7), (QStringList{"2,5", "05.03.2024", "", "True", "", "", "3"}));
    EXPECT_EQ(fields(1).mid(4, 7), (QStringList{"", "", "", "False", "", "", ""}));
    // A time other than midnight is written after the date.
    EXPECT_EQ(fields(2)[5], QStringLiteral("05.03.2024 13:30:00"));
    EXPECT_EQ(fields(3)[4], QStringLiteral("1000000,5"));
    // For 1899-12-30 only the time is written.
    EXPECT_EQ(fields(3)[5], QStringLiteral("08:15:00"));
}

TEST_F(AccessWindow, ChoosingATableClearsEveryMappingTheBlankEntryChangesNothing)
{
    auto w = opened();
    mapNames(*w);
    EXPECT_EQ(mapped(*w).mid(0, 3), (QStringList{"Mail", "Given", "Family"}));
    // The blank entry keeps both the mapping and the offered list.
    choose(*w, QString());
    EXPECT_EQ(mapped(*w).mid(0, 3), (QStringList{"Mail", "Given", "Family"}));
    EXPECT_EQ(offered(*w->mappingStep).size(), 8); // the blank choice and seven columns

    // Picking any table, the current one included, clears all sixteen targets.
    choose(*w, QStringLiteral("Contacts")); // the same table again
    EXPECT_EQ(mapped(*w), QStringList(16, QString()));
    type(*w->mappingStep, 1, QStringLiteral("Mail"));
    choose(*w, QStringLiteral("Orders"));
    EXPECT_EQ(mapped(*w), QStringList(16, QString()));
    // Orders' columns are offered after the blank choice, with empty samples.
    EXPECT_EQ(offered(*w->mappingStep), (QStringList{"|", "Item|", "Buyer|"}));
}

// The typed name is checked only at Continue, against the columns of the chosen table.
TEST_F(AccessWindow, ANameThatIsNoColumnOfTheTableIsRefused)
{
    auto w = opened();
    choose(*w, QStringLiteral("Orders"));
    type(*w->mappingStep, 1, QStringLiteral("Mail"));
    DialogScript script;
    script.ok();
    w->CommandSave->click();
    EXPECT_EQ(script.prompts(), QStringList{"Cannot Perform Import.  \"Mail\" Is Not A Field Of Table \"Orders\"."});
}

TEST_F(AccessWindow, AnEmptyTableOpensAnEmptyPreviewWithoutShowingProgress)
{
    auto w = opened();
    choose(*w, QStringLiteral("Empty"));
    type(*w->mappingStep, 1, QStringLiteral("Mail"));
    EXPECT_EQ(run(*w), QStringList());
    // The progress bar stays hidden when the table has no rows.
    EXPECT_TRUE(w->ProgressBar1->isHidden());
}

// UpdateProgress shows done as a whole percentage of total, rounded down: 1 of 3 is 33, 2 of 3 is
// 66, a total of 0 shows 0, and 5 of 3 is held at 100.
TEST_F(AccessWindow, ProgressIsRoundedDownAndNeverPastTheMaximum)
{
    auto w = window<frmqdImportDB>();
    struct Case {
        qint64 done, total;
        int shown;
    };
    for (const Case c : {Case{1, 3, 33}, Case{2, 3, 66}, Case{3, 3, 100}, Case{0, 0, 0}, Case{5, 3, 100}}) {
        w->UpdateProgress(c.done, c.total);
        EXPECT_EQ(w->ProgressBar1->value(), c.shown) << c.done << "/" << c.total;
        EXPECT_TRUE(w->ProgressBar1->isVisible() || !w->isVisible());
    }
}

TEST_F(AccessWindow, AReadFailingMidTableStopsTheRunNamingTheTable)
{
    const char *const Long = R"({"tables": [{"name": "People", "columns": [{"name": "Mail", "type": "text"}],
      "generate": {"count": 10000, "patterns": ["user{i}@example.com"]}}]})";
    writeJetDatabase(path, Long);
    auto w = opened();
    choose(*w, QStringLiteral("People"));
    type(*w->mappingStep, 1, QStringLiteral("Mail"));
    // The pages are zeroed after the open and the mapping, so only the read during the run meets
    // the damage.
    zeroFilePages(path, 30, 2);
    DialogScript script;
    // Yes answers Continue and OK answers the error; the second prompt names the table before the
    // reason.
    script.yes().ok();
    w->CommandSave->click();
    ASSERT_EQ(script.prompts().size(), 2);
    EXPECT_TRUE(script.prompts()[1].startsWith(QStringLiteral("Error Reading Table \"People\".  ")))
        << script.prompts()[1].toStdString();
    EXPECT_TRUE(w->ProgressBar1->isHidden());
}

// A memo is read whole up to the import's value limit (a memo past it
// would stop the run), and a memo no one maps never stops it.
TEST_F(AccessWindow, AMemoIsReadWholeUpToTheValueLimitAndOnlyAMappedOneStopsTheRun)
{
    // 102,400 bytes in UTF-8, the limit of 100 KB exactly; then 120,000.
    const QString exact = QString(u'\u00e9').repeated(51200);
    // 60,000 two-byte characters make 120,000 bytes, past 102,400.
    const QString longer = QString(u'\u00e9').repeated(60000);
    // Notes is longer than any limit tested here, but it is never mapped.
    const QByteArray notes(200000, 'n');
    writeJetDatabase(path, R"({"tables": [{"name": "Notes", "columns": [{"name": "Mail", "type": "text"},
      {"name": "Title", "type": "memo"}, {"name": "Notes", "type": "memo"}],
      "rows": [["a@x.com", ")" + QByteArray("\\u00e9").repeated(51200) + R"(", null],
               ["b@x.com", ")" + QByteArray("\\u00e9").repeated(60000) + R"(", ")" + notes + R"("]]}]})");
    // Blanks the setting when the test ends, even through a failed ASSERT.
    struct LimitSetting {
        ~LimitSetting() { Settings::ImportValueSizeLimitKB.setValue(QString()); }
    } restore;
    // Mail is target 1 and Title target 16, so fourteen empty fields lie between them, joined by
    // fifteen bars.
    const QString blanks(15, u'|');
    const QStringList whole{"a@x.com" + blanks + exact, "b@x.com" + blanks + longer};
    struct Case {
        const char *limitKB;
        QStringList rows;
        QString error;
    };
    // At 150 KB (153,600 bytes) both titles fit. At 100 KB the second title's 120,000 bytes do
    // not, so the run stops on row 2 and no preview opens.
    const Case cases[] = {
        {"", whole, {}},
        {"150", whole, {}}, // Notes, unmapped, is longer
        {"100", {}, "Error Reading Table \"Notes\".  Row 2, Column \"Title\" Holds A Value Longer Than The Limit Of 100 "
                    "KB Set By ImportValueSizeLimitKB."},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(Settings::ImportValueSizeLimitKB.setValue(QLatin1String(c.limitKB)));
        auto w = opened();
        choose(*w, QStringLiteral("Notes"));
        type(*w->mappingStep, 1, QStringLiteral("Mail"));
        type(*w->mappingStep, 16, QStringLiteral("Title"));
        QStringList rows;
        DialogScript script;
        // When an error is expected, the second prompt is a message answered OK rather than the
        // preview.
        if (c.error.isEmpty())
            script.yes().window(readPreview(rows));
        else
            script.yes().ok();
        w->CommandSave->click();
        EXPECT_EQ(rows, c.rows) << c.limitKB;
        EXPECT_EQ(script.prompts().value(1), c.error) << c.limitKB;
    }
}

TEST_F(AccessWindow, ExitClosesTheDatabase)
{
    auto w = opened();
    // CommandCancel is the Exit button; pressing it closes the open source.
    w->CommandCancel->click();
    EXPECT_FALSE(w->sourceOpen());
}

TEST_F(AccessWindow, TheChoosersAccessEntryOpensTheWindowWithTheChoosersKeys)
{
    // Registering fills the chooser's list; the Access entry's openWindow must carry the request's
    // campaign and blank-email flag into the window it shows.
    registerDataSourceWindows();
    const ImportSources::Source *source = ImportSources::find(ImportSources::AccessDatabase);
    ASSERT_TRUE(source && source->openWindow);
    ImportSources::Request request;
    request.data = {connection(), ids};
    request.campaignRecID = QStringLiteral("A12345");
    request.skipBlankEmails = true;
    DialogScript script;
    script.window([](QDialog *dialog) {
        auto *window = qobject_cast<frmqdImportDB *>(dialog);
        ASSERT_TRUE(window);
        EXPECT_EQ(window->CampaignRecID, QStringLiteral("A12345"));
        EXPECT_TRUE(window->SkipBlankEmails);
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Import Database"));
        dialog->close();
    });
    source->openWindow(request);
}

TEST_F(AccessWindow, BrowsingStartsWhereTheBoxesPointAndCancelLeavesThem)
{
    auto w = window<frmqdImportDB>();
    w->txtDBFileName->setText(QStringLiteral("/data/shop/contacts.mdb"));
    DialogScript script;
    // Answers the three file dialogs in order: cancel, the workgroup file, then the generated
    // database.
    script.cancel().file(QStringLiteral("/data/shop/secure.mdw")).file(path);
    w->CommandBrowseDBFileName->click(); // cancelled
    w->CommandBrowseSecurityFileName->click();
    w->CommandBrowseDBFileName->click();
    ASSERT_EQ(script.asked().size(), 3);
    EXPECT_EQ(script.asked()[0].value, QStringLiteral("/data/shop/contacts.mdb"));
    EXPECT_EQ(script.asked()[0].filter, QStringLiteral("Access Database Files (*.mdb);;All Files (*)"));
    // A blank workgroup box starts in the database's folder.
    EXPECT_EQ(script.asked()[1].value, QStringLiteral("/data/shop"));
    EXPECT_EQ(script.asked()[1].filter, QStringLiteral("Workgroup Files (*.mdw);;All Files (*)"));
    // Each picked file lands in its box; the cancelled first browse left the database box alone
    // until the third replaced it.
    EXPECT_EQ(w->txtSecurityFileName->text(), QStringLiteral("/data/shop/secure.mdw"));
    EXPECT_EQ(w->txtDBFileName->text(), path);
}

TEST(AccessValueTexts, NumbersReadAsTheLocaleWritesThemWithFifteenDigits)
{
    // Real values are written with the locale's decimal mark and at most fifteen significant
    // digits, dropping trailing zeros; a small value stays in exponent form with a capital E.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    struct Case {
        const char *stored;
        const char *shown;
    };
    const Case cases[] = {
        {"2.5", "2,5"},         {"-0.125", "-0,125"},
        {"123.4500", "123,45"}, // currency comes with four places
        {"42", "42"},           {"0.3333333333333333", "0,333333333333333"},
        {"1e-07", "1E-07"},
    };
    const AccessTableImport::ValueTexts texts;
    for (const Case &c : cases) {
        AccessRow row;
        row.resize(1);
        row.set(0, QLatin1String(c.stored));
        EXPECT_EQ(texts.text(row, 0, AccessColumn::Kind::Real), QLatin1String(c.shown)) << c.stored;
    }
    // Restored here because this test has no fixture TearDown; a failing EXPECT does not skip this
    // line.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}
