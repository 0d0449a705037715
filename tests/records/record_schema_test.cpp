/*
 * Tests RecordSchema::ensure on a new and on an existing SQLite file. schemaObjects reads
 * sqlite_master and gives "name sql" lines sorted by name. These lines are used to check the table
 * list, chosen indexes and their count, and that a second ensure leaves present tables as they
 * were. Further checks cover case-insensitive text comparison and the unique key. The file's
 * user_version holds the schema version: a new file gets CurrentVersion, a higher version is kept,
 * and missing tables are still added.
 */
#include "hbQDSupport/db/Connection.h"
#include "hbQDSupport/core/HbqdError.h"
#include "hbQDSupport/records/RecordSchema.h"
#include "hbQDSupport/db/Recordset.h"
#include "tests/support/TempDatabase.h"
#include "hbQDSupport/records/idgen.h"
#include "hbQDSupport/records/qdclients.h"
#include "hbQDSupport/records/qdsmtpaccounts.h"

#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

QStringList schemaObjects(TempDatabase &db, const QString &type)
{
    QStringList names;
    db::Recordset rs;
    rs.Open("SELECT name, sql FROM sqlite_master WHERE type = ? ORDER BY name", db.connection(), {type},
            db::adOpenStatic);
    for (; !rs.Eof(); rs.MoveNext())
        names << rs.Fields("name").toString() + u' ' + rs.Fields("sql").toString();
    return names;
}

TEST(RecordSchema, MakesEveryTableAndIndexOfANewFile)
{
    TempDatabase db;
    RecordSchema::ensure(*db.connection());
    QStringList tables;
    for (const QString &t : schemaObjects(db, "table"))
        tables << t.section(u' ', 0, 0);
    EXPECT_EQ(tables, QStringList({"qdcatalogitem", "qdclients", "qdclientscustom", "qdclientsmrktcmp",
                                   "qdcontrolparameters", "qdcustomfielddef", "qdcustomfieldlistdef", "qdmrktcmp",
                                   "qdmrktcmphistory", "qdmrktcmpitems", "qdolxref", "qdsentitems",
                                   "qdsinglemessageconfig", "qdsmtpaccounts"}));
    const QString indexes = schemaObjects(db, "index").join(u'\n');
    EXPECT_TRUE(indexes.contains(R"(ON qdsentitems ("CampaignRecID", "CampaignItemRecID", "Account"))")) << indexes.toStdString();
    EXPECT_TRUE(indexes.contains(R"(ON qdclients ("EMail"))"));
    // Only entries whose CREATE text holds " ON " are counted, so indexes SQLite makes without
    // stored text are left out.
    EXPECT_EQ(schemaObjects(db, "index").filter(" ON ").size(), 19);

    // Texts compare without regard to case; the key is unique.
    qdclients c;
    c.setConnection(db.connection());
    c.IDGenerator = std::make_shared<idgen>();
    c.Email = "Ann@Example.com";
    ASSERT_TRUE(c.SaveData());
    db::Recordset rs;
    // The stored address has different letter case from the one searched for, yet the row is
    // found.
    rs.Open("SELECT Account FROM qdclients WHERE email = 'ann@example.COM'", db.connection());
    EXPECT_FALSE(rs.Eof());
    // Inserting a second row with the same Account must throw.
    EXPECT_THROW(db.connection()->Execute("INSERT INTO qdclients (Account) VALUES (?)", {c.Account}), HbqdError);
}

TEST(RecordSchema, LeavesAnExistingDatabaseAsItIsAndAddsWhatIsMissing)
{
    TempDatabase db;
    RecordSchema::ensure(*db.connection());
    qdsmtpaccounts a;
    a.setConnection(db.connection());
    a.IDGenerator = std::make_shared<idgen>();
    a.Default = 1;
    ASSERT_TRUE(a.SaveData());
    db.connection()->Execute("DROP TABLE qdolxref");
    // The negative lookahead keeps every table except the dropped one, so the comparison sees only
    // tables that were already there.
    const QStringList before = schemaObjects(db, "table").filter(QRegularExpression("^(?!qdolxref)"));

    RecordSchema::ensure(*db.connection());
    EXPECT_EQ(schemaObjects(db, "table").filter(QRegularExpression("^(?!qdolxref)")), before);
    EXPECT_EQ(schemaObjects(db, "table").filter(QRegularExpression("^qdolxref ")).size(), 1);
    qdsmtpaccounts back;
    back.setConnection(db.connection());
    back.RecID = a.RecID;
    back.LoadData();
    // The saved row survives the second ensure with its values.
    EXPECT_EQ(back.Default, 1);
}

TEST(RecordSchema, ANewFileGetsTheCurrentVersionAndALaterProgramsFileKeepsItsOwn)
{
    TempDatabase db;
    EXPECT_EQ(RecordSchema::version(*db.connection()), 0);
    RecordSchema::ensure(*db.connection());
    EXPECT_EQ(RecordSchema::version(*db.connection()), RecordSchema::CurrentVersion);

    // A version above the current one stands for a file from a later program. ensure keeps that
    // number but still recreates the dropped table.
    db.connection()->Execute("PRAGMA user_version = 7");
    db.connection()->Execute("DROP TABLE qdolxref");
    RecordSchema::ensure(*db.connection());
    EXPECT_EQ(RecordSchema::version(*db.connection()), 7);
    EXPECT_EQ(schemaObjects(db, "table").filter(QRegularExpression("^qdolxref ")).size(), 1);
}

} // namespace
