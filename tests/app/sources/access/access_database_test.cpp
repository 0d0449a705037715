/*
 * Checks the two readers of Access tables against one set of tables. A parameterized suite runs
 * each case on libmdb over the committed Jet file and on a SQLite file built from SampleSql, and
 * SetUp opens a fresh copy for every test. The cases cover which tables are listed, column kinds,
 * rows as text with null flags, lookup by name and how failed opens are classed. Further tests run
 * libmdb's own programs on the committed file, regenerate it, and read a ten-thousand-row table
 * whole and after damage.
 */
#include "app/sources/access/MdbDatabase.h"
#include "app/sources/access/SqliteTableDatabase.h"
#include "tests/support/AccessTestFiles.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestFiles.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using Failure = AccessDatabase::OpenFailure;
using Kind = AccessColumn::Kind;

namespace {

// The same tables as a SQLite file and as an Access file.
const char *const SampleSql = R"(
CREATE TABLE Contacts (Mail TEXT, Given TEXT, Family TEXT, Visits LONG, Balance DOUBLE, Since DATETIME, Active YESNO);
CREATE TABLE tblMSysCopy (Id LONG);
CREATE TABLE "O""Brien's [list]" (Mail TEXT);
CREATE TABLE msysnotes (Note TEXT);
CREATE TABLE Orders (Item TEXT);
INSERT INTO Contacts VALUES ('ann@example.com', ' Ann ', 'Lee', 3, 2.5, '2024-03-05 00:00:00', -1);
INSERT INTO Contacts VALUES (NULL, 'Bob', NULL, NULL, NULL, NULL, 0);
INSERT INTO Contacts VALUES ('carl@example.com', '', 'Ray', -7, -0.125, '1899-12-30 13:30:00', 1);
INSERT INTO "O""Brien's [list]" VALUES ('o@example.com');
)";

// The same tables as an Access file, made by the generator from
// files/sample.json and committed beside it.
QString sampleJetFile()
{
    // The path is joined from the source folder at compile time; tests copy this file rather than
    // write to it.
    return QStringLiteral(HBQD_SOURCE_DIR "/tests/app/sources/access/files/sample.mdb");
}

// One backend under test: its name suffixes each test's name, open reads a file, and write first
// puts the sample tables at the given path.
struct Implementation {
    const char *name;
    AccessDatabaseOpener open;
    void (*write)(const QString &path);
    // libmdb reports an empty text as a null.
    bool emptyTextIsNull;
};

const Implementation Implementations[] = {
    {"libmdb", &MdbDatabase::open, [](const QString &path) { ASSERT_TRUE(QFile::copy(sampleJetFile(), path)); }, true},
    {"sqlite", &SqliteTableDatabase::open, [](const QString &path) { writeSqliteTables(path, SampleSql); }, false},
};

// texts and nulls run in parallel, one entry per column, since a null also reads as an empty text.
struct ReadRow {
    QStringList texts;
    QList<bool> nulls;
};

// Drains the cursor, reading row() only after next() returns true; a false next() does not tell
// the end from an error, so callers check failed().
QList<ReadRow> readAll(AccessTableRows &rows)
{
    QList<ReadRow> read;
    while (rows.next()) {
        ReadRow r;
        for (int i = 0; i < rows.row().size(); ++i) {
            r.texts << rows.row().text(i);
            r.nulls << rows.row().isNull(i);
        }
        read << r;
    }
    return read;
}

class AccessDatabaseTest : public ::testing::TestWithParam<Implementation>
{
protected:
    void SetUp() override
    {
        path = dir.filePath(QStringLiteral("tables.mdb"));
        GetParam().write(path);
        // Preset to a failure so the check below proves that open wrote None itself.
        Failure failure = Failure::NotReadable;
        database = GetParam().open(path, failure);
        ASSERT_TRUE(database);
        EXPECT_EQ(failure, Failure::None);
    }
    QTemporaryDir dir;
    QString path;
    std::unique_ptr<AccessDatabase> database;
};

// Names each instance by its backend, so a test shows as Both/AccessDatabaseTest.Name/libmdb or
// .../sqlite.
INSTANTIATE_TEST_SUITE_P(Both, AccessDatabaseTest, ::testing::ValuesIn(Implementations),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace

// Any name holding msys in any case is left out, at the start or inside, while M Sys with a space
// is kept; findTableName matches whole names only, ignoring case.
TEST(AccessTableNames, ListedNamesAndLookUpIgnoreCase)
{
    for (const char *name : {"MSysObjects", "tblMSysCopy", "msysnotes", "MSYS"})
        EXPECT_FALSE(isListedTableName(QLatin1String(name))) << name;
    EXPECT_TRUE(isListedTableName(QStringLiteral("Contacts")));
    EXPECT_TRUE(isListedTableName(QStringLiteral("M Sys")));
    const QStringList names{QStringLiteral("Contacts"), QStringLiteral("CONTACTS"), QStringLiteral("Orders")};
    EXPECT_EQ(findTableName(names, QStringLiteral("contacts")), QStringLiteral("Contacts"));
    EXPECT_EQ(findTableName(names, QStringLiteral("Order")), QString());
}

TEST_P(AccessDatabaseTest, ListsUserTablesInCatalogOrderWithoutEngineTablesQueriesOrLinks)
{
    // Expected in creation order, with tblMSysCopy and msysnotes dropped though made as user
    // tables, and the odd name kept exactly.
    EXPECT_EQ(database->tableNames(),
              QStringList({QStringLiteral("Contacts"), QStringLiteral("O\"Brien's [list]"), QStringLiteral("Orders")}));
}

TEST_P(AccessDatabaseTest, ColumnsInTheirOrderWithKinds)
{
    const std::vector<AccessColumn> columns = database->columns(QStringLiteral("contacts"));
    ASSERT_EQ(columns.size(), 7u);
    const QStringList names{"Mail", "Given", "Family", "Visits", "Balance", "Since", "Active"};
    const Kind kinds[] = {Kind::Text, Kind::Text, Kind::Text, Kind::Integer, Kind::Real, Kind::DateTime, Kind::Boolean};
    for (size_t i = 0; i < columns.size(); ++i) {
        EXPECT_EQ(columns[i].name, names[qsizetype(i)]);
        EXPECT_EQ(columns[i].kind, kinds[i]) << i;
    }
    // An engine table and an unknown name both give no columns rather than an error.
    EXPECT_TRUE(database->columns(QStringLiteral("MSysObjects")).empty());
    EXPECT_TRUE(database->columns(QStringLiteral("Nowhere")).empty());
}

TEST_P(AccessDatabaseTest, RowsAsTextOrNull)
{
    std::unique_ptr<AccessTableRows> rows = database->openTable(QStringLiteral("CONTACTS"));
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->rowCount(), 3);
    // Column lookup ignores case too, and gives -1 for a name the table lacks.
    EXPECT_EQ(rows->columnIndex(QStringLiteral("family")), 2);
    EXPECT_EQ(rows->columnIndex(QStringLiteral("Nickname")), -1);
    const QList<ReadRow> read = readAll(*rows);
    EXPECT_FALSE(rows->failed()) << rows->errorText().toStdString();
    ASSERT_EQ(read.size(), 3);
    // Texts are not trimmed, Booleans read true for both -1 and 1, and date-times read as
    // year-month-day with seconds.
    EXPECT_EQ(read[0].texts,
              QStringList({"ann@example.com", " Ann ", "Lee", "3", "2.5", "2024-03-05 00:00:00", "true"}));
    EXPECT_EQ(read[1].nulls, QList<bool>({true, false, true, true, true, true, false}));
    // A null reads as an empty text, so only the null flags tell it apart from a stored empty
    // text.
    EXPECT_EQ(read[1].texts, QStringList({"", "Bob", "", "", "", "", "false"}));
    EXPECT_EQ(read[2].texts,
              QStringList({"carl@example.com", "", "Ray", "-7", "-0.125", "1899-12-30 13:30:00", "true"}));
    EXPECT_EQ(read[2].nulls[1], GetParam().emptyTextIsNull);
}

TEST_P(AccessDatabaseTest, ANameWithQuotesAndBracketsIsReadByName)
{
    std::unique_ptr<AccessTableRows> rows = database->openTable(QStringLiteral("o\"brien's [LIST]"));
    ASSERT_TRUE(rows);
    const QList<ReadRow> read = readAll(*rows);
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(read[0].texts, QStringList({"o@example.com"}));
    EXPECT_FALSE(database->openTable(QStringLiteral("MSysObjects")));
    // A name no table has gives no cursor, even when it holds brackets and statements.
    EXPECT_FALSE(database->openTable(QStringLiteral("Contacts]; DROP TABLE Orders; --")));
}

TEST_P(AccessDatabaseTest, AnEmptyTableHasNoRows)
{
    std::unique_ptr<AccessTableRows> rows = database->openTable(QStringLiteral("Orders"));
    ASSERT_TRUE(rows);
    // The count and next() agree at once, and an empty table is not a failure.
    EXPECT_EQ(rows->rowCount(), 0);
    EXPECT_FALSE(rows->next());
    EXPECT_FALSE(rows->failed());
}

// A path that cannot be read as a regular file (missing, blank, a folder, a device) is
// NotReadable; a readable file holding no Jet database, an empty one included, is NotDatabase.
// Every case runs on both backends.
TEST(AccessDatabaseOpen, RefusesWhatIsNotADatabaseFile)
{
    QTemporaryDir dir;
    const QDir folder(dir.path());
    const QString text = writeTestFile(folder, QStringLiteral("notes.mdb"), "just some text, not a database");
    const QString empty = writeTestFile(folder, QStringLiteral("empty.mdb"), QByteArray());
    // An encrypted .accdb is a compound file, not a Jet page.
    const QString compound = writeTestFile(folder, QStringLiteral("locked.accdb"),
                                           QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(4088, '\0'));
    struct Case {
        const char *name;
        QString path;
        Failure expected;
    };
    const Case cases[] = {
        {"missing", dir.filePath(QStringLiteral("missing.mdb")), Failure::NotReadable},
        {"blank", QString(), Failure::NotReadable},
        {"folder", dir.path(), Failure::NotReadable},
        {"device", QStringLiteral("/dev/zero"), Failure::NotReadable},
        {"text file", text, Failure::NotDatabase},
        {"empty file", empty, Failure::NotDatabase},
        {"encrypted accdb", compound, Failure::NotDatabase},
    };
    for (const Case &c : cases) {
        for (const Implementation &implementation : Implementations) {
            Failure failure = Failure::None;
            EXPECT_FALSE(implementation.open(c.path, failure)) << c.name << " " << implementation.name;
            EXPECT_EQ(failure, c.expected) << c.name << " " << implementation.name;
        }
    }
}

// The generator's files as libmdb's own programs see them: the same tables
// and values as the reader gives (mdb-tables leaves out flagged engine
// tables only, not names with "MSys").
TEST(JetTestFiles, MdbtoolsReadTheGeneratedFile)
{
    QTemporaryDir dir;
    const QString path = sampleJetFile();
    // Waits up to thirty seconds and returns standard output; a program that is not installed
    // fails the wait check and gives empty output.
    auto run = [](const QString &program, const QStringList &arguments) {
        QProcess process;
        process.start(program, arguments);
        EXPECT_TRUE(process.waitForFinished(30000)) << program.toStdString();
        return QString::fromUtf8(process.readAllStandardOutput());
    };
    EXPECT_EQ(run(QStringLiteral("mdb-tables"), {QStringLiteral("-1"), path}),
              QStringLiteral("Contacts\ntblMSysCopy\nO\"Brien's [list]\nOrders\n"));
    // mdb-export writes Booleans as 1 and 0 and nulls as nothing, the empty Given of the third row
    // included.
    EXPECT_EQ(run(QStringLiteral("mdb-export"),
                  {QStringLiteral("-T"), QStringLiteral("%Y-%m-%d %H:%M:%S"), path, QStringLiteral("Contacts")}),
              QStringLiteral("Mail,Given,Family,Visits,Balance,Since,Active\n"
                             "\"ann@example.com\",\" Ann \",\"Lee\",3,2.5,\"2024-03-05 00:00:00\",1\n"
                             ",\"Bob\",,,,,0\n"
                             "\"carl@example.com\",,\"Ray\",-7,-0.125,\"1899-12-30 13:30:00\",1\n"));
    // Active is declared a non-null Boolean in the schema.
    EXPECT_TRUE(run(QStringLiteral("mdb-schema"), {path}).contains(QStringLiteral("[Active]\t\t\tBoolean NOT NULL")));
}

// The generator must be deterministic: rewriting from sample.json has to match the committed file
// byte for byte, so a changed sample.json needs the file written again.
TEST(JetTestFiles, TheCommittedSampleIsWhatTheGeneratorWrites)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("again.mdb"));
    writeJetDatabase(path,
                     testFileBytes(QStringLiteral(HBQD_SOURCE_DIR "/tests/app/sources/access/files/sample.json")));
    EXPECT_EQ(testFileBytes(path), testFileBytes(sampleJetFile()));
}

namespace {

// Ten thousand generated rows; the reading test expects {i} to count from 1 and {odd} to be true
// on odd rows.
const char *const LongTable = R"({"tables": [{"name": "People", "columns": [
  {"name": "Id", "type": "long"}, {"name": "Mail", "type": "text"}, {"name": "Member", "type": "yesno"}],
  "generate": {"count": 10000, "patterns": ["{i}", "user{i}@example.com", "{odd}"]}}]})";

// Writes long.mdb for each test; openPeople reopens it with libmdb, keeps the database in the
// fixture while its rows are read, and gives null if either open fails.
class LongJetTable : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path = dir.filePath(QStringLiteral("long.mdb"));
        writeJetDatabase(path, LongTable);
    }
    std::unique_ptr<AccessTableRows> openPeople()
    {
        Failure failure = Failure::None;
        database = MdbDatabase::open(path, failure);
        return database ? database->openTable(QStringLiteral("People")) : nullptr;
    }
    QTemporaryDir dir;
    QString path;
    std::unique_ptr<AccessDatabase> database;
};

} // namespace

TEST_F(LongJetTable, ReadsEveryRowInOrder)
{
    std::unique_ptr<AccessTableRows> rows = openPeople();
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->rowCount(), 10000);
    qint64 read = 0;
    while (rows->next()) {
        ++read;
        const AccessRow &row = rows->row();
        if (row.text(0) != QString::number(read) || row.text(1) != QStringLiteral("user%1@example.com").arg(read)
            || row.text(2) != (read % 2 ? QStringLiteral("true") : QStringLiteral("false"))) {
            ADD_FAILURE() << "row " << read << " reads " << row.text(0).toStdString() << " "
                          << row.text(1).toStdString() << " " << row.text(2).toStdString();
            break;
        }
    }
    EXPECT_EQ(read, 10000);
    EXPECT_FALSE(rows->failed());
}

// Each damage leaves a file that still opens, so the cursor itself must stop early, set failed()
// and give an error text.
TEST_F(LongJetTable, ADamagedOrCutFileStopsTheReadAndSaysSo)
{
    struct Case {
        const char *name;
        void (*damage)(const QString &path);
    };
    const Case cases[] = {
        {"pages zeroed mid-table", [](const QString &p) { zeroFilePages(p, 40, 3); }},
        {"file cut short",
         [](const QString &p) {
             QFile file(p);
             ASSERT_TRUE(file.resize(file.size() / 2));
         }},
    };
    for (const Case &c : cases) {
        // Rewritten for each case, since the previous damage stays in the file.
        writeJetDatabase(path, LongTable);
        c.damage(path);
        std::unique_ptr<AccessTableRows> rows = openPeople();
        ASSERT_TRUE(rows) << c.name;
        qint64 read = 0;
        while (rows->next())
            ++read;
        EXPECT_LT(read, 10000) << c.name;
        EXPECT_TRUE(rows->failed()) << c.name;
        EXPECT_FALSE(rows->errorText().isEmpty()) << c.name;
        // The rows are released before the database they came from.
        rows.reset();
        database.reset();
    }
}
