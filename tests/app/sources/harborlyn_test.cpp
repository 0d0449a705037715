#include "app/import/ImportSources.h"
#include "app/import/frmqdImport.h"
#include "app/sources/HarborlynLists.h"
#include "app/sources/access/MdbDatabase.h"
#include "app/sources/access/SqliteTableDatabase.h"
#include "hbQDSupport/core/Settings.h"
#include "tests/app/sources/SourceWindowFixture.h"
#include "tests/support/AccessTestFiles.h"
#include "tests/support/DialogScript.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

namespace {

// The Harborlyn System's tables as that product keeps them; yes/no columns
// hold Jet's -1 for yes, and 1 as another engine might.
const char *const HarborlynTables = R"(
CREATE TABLE Clients (Account TEXT, Email TEXT, Company TEXT, First TEXT, Last TEXT, Middle TEXT, Address TEXT,
  PO TEXT, city TEXT, state TEXT, Country TEXT, zip TEXT, HomePhone TEXT, WorkPhone TEXT, CellPhone TEXT,
  FaxPhone TEXT, Title TEXT, EmailList YESNO, MailingList YESNO, HotSheetList YESNO, LastMinuteList YESNO);
INSERT INTO Clients VALUES
  ('C1', 'john@x.com', 'Acme', 'John', 'Smith', 'Q', '1 Main', 'PO 5', 'Town', 'ST', 'US', '12345',
   '5551234567', '555-1234', '5551234', NULL, 'Mr', -1, 0, 0, 0),
  ('C2', NULL, 'Null Ltd', 'Nell', 'Null', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
   0, -1, 0, 0),
  ('C3', '   ', NULL, 'Bea', 'Blank', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
   NULL, 0, -1, 0),
  ('c4', ' ann@x.com ', NULL, 'Ann', 'Lee', NULL, NULL, NULL, NULL, NULL, NULL, NULL, '55', NULL, NULL, NULL, NULL,
   1, 0, 0, -1);
CREATE TABLE vdr (Email TEXT, VendorName TEXT, Address TEXT, POBox TEXT, city TEXT, state TEXT, Country TEXT,
  zip TEXT, Phone1 TEXT, Phone2 TEXT, Phone3 TEXT, Phone4 TEXT);
INSERT INTO vdr VALUES ('sales@supply.com', 'Supply Co', '9 Dock', 'Box 1', 'Port', 'PR', 'US', '99999',
  '8005550100', NULL, NULL, '8005550199');
CREATE TABLE Agents (Last TEXT, First TEXT, Middle TEXT, Email TEXT, Address TEXT, POBox TEXT, city TEXT,
  state TEXT, Country TEXT, zip TEXT, Phone1 TEXT, Phone2 TEXT, Phone3 TEXT, Phone4 TEXT);
INSERT INTO Agents VALUES ('Ray', 'Bob', 'T', 'bob@agency.com', '2 High', NULL, 'City', 'CT', 'US', '11111',
  NULL, '2125550100', NULL, NULL);
CREATE TABLE QualifiedLists (RecID TEXT, Description TEXT);
INSERT INTO QualifiedLists VALUES ('K''1', 'Golfers'), ('K2', 'Sailors'), ('K3', NULL);
CREATE TABLE ClientQualifiedLists (Account TEXT, ListRecID TEXT);
INSERT INTO ClientQualifiedLists VALUES ('C1', 'k''1'), ('C4', 'K''1'), ('C2', 'K2'), ('C9', 'K''1');
)";

// Zeroes a Jet file's last page, as a disk fault would.
bool loseLastPage(const QString &file)
{
    QFile damaged(file);
    return damaged.open(QIODevice::ReadWrite) && damaged.seek(damaged.size() - 4096)
        && damaged.write(QByteArray(4096, '\0')) == 4096;
}

constexpr int ListKeyRole = Qt::UserRole + 1;

const QString John = "john@x.com|Smith|John|Q|Acme|1 Main|PO 5|Town|ST|US|12345|(555) 123-4567|555-1234|(555) 123-4||Mr";
const QString Nell = "|Null|Nell||Null Ltd|||||||||||";
const QString Bea = "|Blank|Bea|||||||||||||";
// The preview takes the address trimmed.
const QString Ann = "ann@x.com|Lee|Ann|||||||||(55) -||||";

class HarborlynSources : public SourceWindowFixture
{
protected:
    void SetUp() override
    {
        SourceWindowFixture::SetUp();
        database = dir.filePath(QStringLiteral("hrblyn34.mdb"));
        writeSqliteTables(database, HarborlynTables);
        Settings::HarborlynDataPath.setValue(database);
        HarborlynLists::registerHarborlynSources(SqliteTableDatabase::open);
    }
    void TearDown() override
    {
        for (int code : {100, 101, 102, 103, 104, 105, 106, 110})
            ImportSources::registerSource(code, {});
        ImportSources::registerHarborlynUserLists({});
        Settings::HarborlynDataPath.setValue(QString());
    }

    std::unique_ptr<frmqdImport> chooser()
    {
        auto w = std::make_unique<frmqdImport>();
        bind(*w);
        w->CurrentNode = QStringLiteral("A12345");
        w->LoadData();
        return w;
    }
    // Continue on the entry with that text, answering Yes to the question;
    // the preview's rows, or none when no preview was shown.
    QStringList run(const QString &entry, bool skipBlank = false, QStringList *prompts = nullptr)
    {
        auto w = chooser();
        w->cmbImportType->setCurrentIndex(w->cmbImportType->findText(entry));
        EXPECT_GE(w->cmbImportType->currentIndex(), 0) << entry.toStdString();
        w->chkSkipBlankEmailAddresses->setChecked(skipBlank);
        QStringList rows;
        DialogScript script;
        script.yes().window(readPreview(rows));
        w->CommandSave->click();
        if (prompts)
            *prompts = script.prompts();
        return rows;
    }

    QString database;
};

TEST(HarborlynPhoneNumbers, NumericTextIsCutIntoTheAreaCodeShape)
{
    const struct {
        const char *phone;
        const char *shown;
    } cases[] = {
        {"5551234567", "(555) 123-4567"},
        {"5551234", "(555) 123-4"},
        {"55", "(55) -"},
        {"555-1234", "555-1234"},           // already formatted: not numeric
        {"555 1234", "555 1234"},
        {"(555) 123-4567", "(555) 123-4567"},
        {" 5551234567", "( 55) 512-34567"}, // cut in the text as given, blanks counted
        {"", ""},
        {"ext. 12", "ext. 12"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(HarborlynLists::FormatPhoneNumber(QLatin1String(c.phone)), QLatin1String(c.shown)) << c.phone;
}

TEST_F(HarborlynSources, TheChooserListsTheUserListsWithTheirKeys)
{
    auto w = chooser();
    const int first = w->cmbImportType->findText(QStringLiteral("Harborlyn User List - Golfers"));
    ASSERT_EQ(first, w->cmbImportType->findText(QStringLiteral("Harborlyn System - Last Minute List")) + 1);
    const QStringList texts{"Harborlyn User List - Golfers", "Harborlyn User List - Sailors", "Harborlyn User List - "};
    for (int i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(w->cmbImportType->itemText(first + i), texts[i]);
        EXPECT_EQ(w->cmbImportType->itemData(first + i).toInt(), ImportSources::HarborlynUserList);
    }
    EXPECT_EQ(w->cmbImportType->itemData(first, ListKeyRole).toString(), QStringLiteral("K'1"));
    EXPECT_EQ(w->cmbImportType->itemText(first + 3), QStringLiteral("Custom Developed Import Feature"));
}

TEST_F(HarborlynSources, EachListGivesExactlyItsRows)
{
    const struct {
        const char *entry;
        QStringList rows;
    } cases[] = {
        {"Harborlyn System - All Clients", {John, Nell, Bea, Ann}},
        {"Harborlyn System - Email List", {John, Ann}}, // yes stored as -1 or 1; 0 and Null are no
        {"Harborlyn System - Mailing List", {Nell}},
        {"Harborlyn System - HotSheet List", {Bea}},
        {"Harborlyn System - Last Minute List", {Ann}},
        {"Harborlyn System - Vendors List",
         {"sales@supply.com||||Supply Co|9 Dock|Box 1|Port|PR|US|99999|(800) 555-0100|||(800) 555-0199|"}},
        {"Harborlyn System - Agents List", {"bob@agency.com|Ray|Bob|T||2 High||City|CT|US|11111||(212) 555-0100|||"}},
        // The clients the list names, keys compared without regard to case,
        // a quote in the key changing nothing; a key naming no client adds none.
        {"Harborlyn User List - Golfers", {John, Ann}},
        {"Harborlyn User List - Sailors", {Nell}},
        {"Harborlyn User List - ", {}},
    };
    for (const auto &c : cases) {
        QStringList prompts;
        EXPECT_EQ(run(QLatin1String(c.entry), false, &prompts), c.rows) << c.entry;
        EXPECT_EQ(prompts, QStringList{"Confirm Importing List?"}) << c.entry;
    }
}

TEST_F(HarborlynSources, BlankAddressesAreSkippedOnlyWhenAsked)
{
    EXPECT_EQ(run(QStringLiteral("Harborlyn System - All Clients"), true), (QStringList{John, Ann}));
    EXPECT_EQ(run(QStringLiteral("Harborlyn System - All Clients"), false).size(), 4);

    // The reader hands each address on as stored; judging it is the preview's.
    AccessDatabase::OpenFailure failure;
    const std::unique_ptr<ImportReader> reader = HarborlynLists::LoadHarborlynClients(
        SqliteTableDatabase::open(database, failure), ImportSources::HarborlynAllClients, QString(), false);
    ASSERT_TRUE(reader->open());
    QStringList addresses;
    while (const std::optional<ImportRecord> record = reader->next())
        addresses << (*record)[ImportRecord::Email];
    EXPECT_EQ(addresses, (QStringList{"john@x.com", "", "   ", " ann@x.com "}));
    EXPECT_EQ(reader->errorText(), QString());
}

TEST_F(HarborlynSources, ADatabaseThatDoesNotOpenIsSaidWithItsPathAndNothingIsRead)
{
    const QString missing = dir.filePath(QStringLiteral("moved/hrblyn34.mdb"));
    Settings::HarborlynDataPath.setValue(missing);
    auto w = chooser();
    // The fixed lists stay; the user lists are left out.
    EXPECT_EQ(w->cmbImportType->findText(QStringLiteral("Harborlyn User List - Golfers")), -1);
    w->cmbImportType->setCurrentIndex(w->cmbImportType->findText(QStringLiteral("Harborlyn System - Email List")));
    {
        DialogScript script;
        script.yes().ok();
        w->CommandSave->click();
        EXPECT_EQ(script.prompts(), (QStringList{"Confirm Importing List?",
                                                 "Error Opening Harborlyn Database: \r\n\r\n" + missing
                                                     + "\r\n\r\nEnsure Location Is Correct."}));
    }
    DialogScript script;
    script.no();
    w->CommandSave->click();
    EXPECT_EQ(script.prompts(), QStringList{"Confirm Importing List?"});
}

TEST_F(HarborlynSources, ADatabaseOfAnotherLayoutIsReportedAndNoPreviewShown)
{
    writeSqliteTables(database, "CREATE TABLE vdr (Email TEXT, Name TEXT); INSERT INTO vdr VALUES ('a@x.com', 'A');"
                                "CREATE TABLE Clients (Email TEXT);");
    const struct {
        const char *entry;
        const char *error;
    } cases[] = {
        {"Harborlyn System - Vendors List", "The Harborlyn Table \"vdr\" Has No Column \"VendorName\"."},
        {"Harborlyn System - Agents List", "The Harborlyn Database Has No Table \"Agents\"."},
    };
    for (const auto &c : cases) {
        auto w = chooser();
        w->cmbImportType->setCurrentIndex(w->cmbImportType->findText(QLatin1String(c.entry)));
        DialogScript script;
        script.yes().ok();
        w->CommandSave->click();
        EXPECT_EQ(script.prompts().value(1), "Cannot Run Import.  " + QLatin1String(c.error)) << c.entry;
    }
}

TEST_F(HarborlynSources, AReadThroughARealAccessFile)
{
    const QByteArray tables = R"({"tables": [
 {"name": "MSysHarborlyn", "system": true, "columns": [{"name": "Id", "type": "long"}], "rows": [[1]]},
 {"name": "Clients", "columns": [
   {"name": "Account", "type": "text"}, {"name": "Email", "type": "text"}, {"name": "Company", "type": "text"},
   {"name": "First", "type": "text"}, {"name": "Last", "type": "text"}, {"name": "Middle", "type": "text"},
   {"name": "Address", "type": "text"}, {"name": "PO", "type": "text"}, {"name": "city", "type": "text"},
   {"name": "state", "type": "text"}, {"name": "Country", "type": "text"}, {"name": "zip", "type": "long"},
   {"name": "HomePhone", "type": "text"}, {"name": "WorkPhone", "type": "text"}, {"name": "CellPhone", "type": "text"},
   {"name": "FaxPhone", "type": "text"}, {"name": "Title", "type": "text"}, {"name": "EmailList", "type": "yesno"},
   {"name": "MailingList", "type": "yesno"}, {"name": "HotSheetList", "type": "yesno"},
   {"name": "LastMinuteList", "type": "yesno"}],
  "rows": [["C1", "john@x.com", "Acme", "John", "Smith", "Q", "1 Main", "PO 5", "Town", "ST", "US", 12345,
            "5551234567", "555-1234", null, null, "Mr", true, false, false, false],
           ["C2", "zed@x.com", null, "Zed", "Zee", null, null, null, null, null, null, null,
            null, null, null, null, null, false, true, false, false]]},
 {"name": "vdr", "columns": [
   {"name": "Email", "type": "text"}, {"name": "VendorName", "type": "text"}, {"name": "Address", "type": "text"},
   {"name": "POBox", "type": "text"}, {"name": "city", "type": "text"}, {"name": "state", "type": "text"},
   {"name": "Country", "type": "text"}, {"name": "zip", "type": "text"}, {"name": "Phone1", "type": "text"},
   {"name": "Phone2", "type": "text"}, {"name": "Phone3", "type": "text"}, {"name": "Phone4", "type": "text"}],
  "rows": [["sales@supply.com", "Supply Co", null, null, null, null, null, null, "8005550100", null, null, null]]},
 {"name": "QualifiedLists", "columns": [{"name": "RecID", "type": "text"}, {"name": "Description", "type": "text"}],
  "rows": [["K'1", "Golfers"]]},
 {"name": "ClientQualifiedLists", "columns": [{"name": "Account", "type": "text"}, {"name": "ListRecID", "type": "text"}],
  "rows": [["C2", "K'1"]]}]})";
    const QString file = dir.filePath(QStringLiteral("real.mdb"));
    writeJetDatabase(file, tables);
    Settings::HarborlynDataPath.setValue(file);
    HarborlynLists::registerHarborlynSources(MdbDatabase::open);

    EXPECT_EQ(run(QStringLiteral("Harborlyn System - Email List")),
              QStringList{"john@x.com|Smith|John|Q|Acme|1 Main|PO 5|Town|ST|US|12345|(555) 123-4567|555-1234|||Mr"});
    EXPECT_EQ(run(QStringLiteral("Harborlyn System - Vendors List")),
              QStringList{"sales@supply.com||||Supply Co|||||||(800) 555-0100||||"});
    EXPECT_EQ(run(QStringLiteral("Harborlyn User List - Golfers")), QStringList{"zed@x.com|Zee|Zed|||||||||||||"});
}

TEST_F(HarborlynSources, ATableThatCannotBeReadToItsEndStopsTheImportNamingIt)
{
    // A client table over several pages, the last of which is lost.
    QStringList columns, patterns;
    for (const char *name : {"Account", "Email", "Company", "First", "Last", "Middle", "Address", "PO", "city", "state",
                             "Country", "zip", "HomePhone", "WorkPhone", "CellPhone", "FaxPhone", "Title"}) {
        columns << QStringLiteral(R"({"name": "%1", "type": "text"})").arg(QLatin1String(name));
        patterns << QStringLiteral("\"%1 {i}\"").arg(QLatin1String(name));
    }
    for (const char *flag : {"EmailList", "MailingList", "HotSheetList", "LastMinuteList"}) {
        columns << QStringLiteral(R"({"name": "%1", "type": "yesno"})").arg(QLatin1String(flag));
        patterns << QStringLiteral("\"{odd}\"");
    }
    const QString json = QStringLiteral(R"({"tables": [{"name": "Clients", "columns": [%1],
        "generate": {"count": 2000, "patterns": [%2]}}]})")
                             .arg(columns.join(u','), patterns.join(u','));
    const QString file = dir.filePath(QStringLiteral("damaged.mdb"));
    writeJetDatabase(file, json.toUtf8());
    ASSERT_TRUE(loseLastPage(file));
    Settings::HarborlynDataPath.setValue(file);
    HarborlynLists::registerHarborlynSources(MdbDatabase::open);

    auto w = chooser();
    w->cmbImportType->setCurrentIndex(w->cmbImportType->findText(QStringLiteral("Harborlyn System - All Clients")));
    DialogScript script;
    script.yes().ok();
    w->CommandSave->click();
    ASSERT_EQ(script.prompts().size(), 2);
    EXPECT_TRUE(script.prompts()[1].startsWith("Cannot Run Import.  Cannot Read The Harborlyn Table \"Clients\": "))
        << script.prompts()[1].toStdString();
}

TEST_F(HarborlynSources, UserListsThatCannotBeReadToTheirEndAreSaidAndTheSoundOnesKept)
{
    const QString file = dir.filePath(QStringLiteral("damaged.mdb"));
    writeJetDatabase(file, R"({"tables": [{"name": "QualifiedLists",
        "columns": [{"name": "RecID", "type": "text"}, {"name": "Description", "type": "text"}],
        "generate": {"count": 2000, "patterns": ["\"K{i}\"", "\"List {i}\""]}}]})");
    ASSERT_TRUE(loseLastPage(file));
    Settings::HarborlynDataPath.setValue(file);
    HarborlynLists::registerHarborlynSources(MdbDatabase::open);

    DialogScript script;
    script.ok();
    auto w = chooser();
    ASSERT_EQ(script.prompts().size(), 1);
    EXPECT_TRUE(script.prompts()[0].startsWith("Cannot Read The Harborlyn Table \"QualifiedLists\": "))
        << script.prompts()[0].toStdString();
    int lists = 0;
    for (int i = 0; i < w->cmbImportType->count(); ++i)
        lists += w->cmbImportType->itemText(i).startsWith(QStringLiteral("Harborlyn User List - ")) ? 1 : 0;
    EXPECT_GT(lists, 0);
    EXPECT_LT(lists, 2000);
}

} // namespace
