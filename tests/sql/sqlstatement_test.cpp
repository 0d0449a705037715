#include "hbQDSupport/db/Connection.h"
#include "hbQDSupport/core/DateValues.h"
#include "hbQDSupport/core/HbqdError.h"
#include "hbQDSupport/core/NullHelpers.h"
#include "hbQDSupport/db/Recordset.h"
#include "hbQDSupport/sql/SQLStatement.h"
#include "tests/support/TempDatabase.h"

#include <QLocale>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

struct LocaleGuard {
    explicit LocaleGuard(const QLocale &l) : saved(QLocale()) { QLocale::setDefault(l); }
    ~LocaleGuard() { QLocale::setDefault(saved); }
    QLocale saved;
};

QString composeInsert(const std::function<void(SQLStatement &)> &set)
{
    SQLStatement s;
    s.setSql("INSERT INTO t (?) VALUES (?);");
    set(s);
    return s.Sql();
}

} // namespace

TEST(SQLStatement, InsertComposesAndRunsOnARealFile)
{
    TempDatabase tdb;
    tdb.connection()->Execute("CREATE TABLE qdmrktcmp (RecID TEXT PRIMARY KEY, Interval INTEGER)");
    SQLStatement s(tdb.connection());
    s.setSql("INSERT INTO qdmrktcmp (?) VALUES (?);");
    s.SetString("RecID", "K");
    s.SetLong("Interval", 7);
    EXPECT_EQ(s.Sql(), "INSERT INTO qdmrktcmp (RecID, Interval) VALUES ('K', 7);");
    s.Execute();
    EXPECT_FALSE(s.Error()) << s.ErrorMessage().toStdString();
    EXPECT_TRUE(s.fields().isEmpty());

    db::Recordset rs;
    s.setSql("SELECT * FROM qdmrktcmp");
    ASSERT_TRUE(s.GetRecordsetRO(rs));
    EXPECT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Fields("Interval").toInt(), 7);
}

TEST(SQLStatement, ValueTexts)
{
    const QDateTime t(QDate(2004, 1, 5), QTime(14, 3, 9));
    struct Case {
        const char *what;
        std::function<void(SQLStatement &)> set;
        QString expected;
    };
    const std::vector<Case> cases = {
        {"quote doubled", [](SQLStatement &s) { s.SetString("c", "O'Brien"); }, "'O''Brien'"},
        {"empty text", [](SQLStatement &s) { s.SetString("c", ""); }, "''"},
        {"NZ blanks", [](SQLStatement &s) { s.SetStringNZ("c", "   "); }, "NULL"},
        {"NZ untrimmed", [](SQLStatement &s) { s.SetStringNZ("c", " a "); }, "' a '"},
        {"integer", [](SQLStatement &s) { s.SetInteger("c", -12); }, "-12"},
        {"double", [](SQLStatement &s) { s.SetDouble("c", 0.1); }, "0.1"},
        {"single big", [](SQLStatement &s) { s.SetSingle("c", 1e20f); }, "1E+20"},
        {"single trailing zeros", [](SQLStatement &s) { s.SetSingle("c", 2.50f); }, "2.5"},
        {"single needing eight digits", [](SQLStatement &s) { s.SetSingle("c", 12345678.0f); }, "12345678"},
        {"single next to one", [](SQLStatement &s) { s.SetSingle("c", std::nextafter(1.0f, 2.0f)); }, "1.0000001"},
        {"currency", [](SQLStatement &s) { s.SetCurrency("c", 12.34565); }, "12.3456"},
        {"variant text trimmed", [](SQLStatement &s) { s.SetVariant("c", QVariant(" it's ")); }, "'it''s'"},
        {"variant number", [](SQLStatement &s) { s.SetVariant("c", QVariant(42)); }, "42"},
        {"variant date", [&](SQLStatement &s) { s.SetVariant("c", QVariant(t)); }, "{ts '2004-01-05 14:03:09'}"},
        {"timestamp zero date", [](SQLStatement &s) { s.SetTimeStamp("c", DateValues::zeroDate()); },
         "{ts '1899-12-30 00:00:00'}"},
        {"timestamp empty", [](SQLStatement &s) { s.SetTimeStamp("c", QVariant()); }, "NULL"},
        {"timestamp of a number", [](SQLStatement &s) { s.SetTimeStamp("c", QVariant(5)); }, "NULL"},
        {"date drops time", [&](SQLStatement &s) { s.SetDate("c", t); }, "{d '2004-01-05'}"},
        {"time", [&](SQLStatement &s) { s.SetTime("c", t); }, "{t '14:03:09'}"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(composeInsert(c.set), "INSERT INTO t (c) VALUES (" + c.expected + ");") << c.what;

    LocaleGuard german(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(composeInsert([](SQLStatement &s) { s.SetSingle("c", 1.5f); }), "INSERT INTO t (c) VALUES (1.5);");
}

TEST(SQLStatement, ModesAndFieldOrder)
{
    SQLStatement s;
    s.setSql("  insert into t (?) values (?)");
    s.SetString("Email", "a");
    s.SetLong("N", 1);
    s.SetString("EMAIL", "b"); // replaces in place, keeps the first spelling
    EXPECT_EQ(s.Sql(), "insert into t (Email, N) values ('b', 1)");

    s.setSql("UPDATE qdmrktcmp SET ? WHERE RecID = 'K';");
    s.SetString("Name1", "v");
    s.SetLong("Name2", 2);
    EXPECT_EQ(s.Sql(), "UPDATE qdmrktcmp SET Name1 = 'v', Name2 = 2 WHERE RecID = 'K';");

    s.setSql("UPDATE t SET a = 1");
    s.SetLong("x", 1);
    EXPECT_EQ(s.Sql(), "UPDATE t SET a = 1");

    s.setSql("SELECT * FROM t WHERE a = '?'");
    s.SetLong("x", 1);
    EXPECT_EQ(s.Sql(), "SELECT * FROM t WHERE a = '?'");
}

TEST(SQLStatement, ComposesTextsOfAnyLength)
{
    // Long notes must reach the database whole, wherever the "?" stands.
    const QString longText(120000, u'x');
    TempDatabase tdb;
    tdb.connection()->Execute("CREATE TABLE t (a TEXT, b TEXT)");
    SQLStatement s(tdb.connection());
    s.setSql("INSERT INTO t (?) VALUES (?);");
    s.SetString("a", longText);
    s.SetString("b", longText);
    s.Execute();
    ASSERT_FALSE(s.Error());
    db::Recordset rs;
    s.setSql("SELECT a, b FROM t");
    ASSERT_TRUE(s.GetRecordsetFO(rs));
    EXPECT_EQ(rs.Fields("a").toString().size(), 120000);
    EXPECT_EQ(rs.Fields("b").toString(), longText);
}

TEST(SQLStatement, FailuresAreRecordedNotThrown)
{
    TempDatabase tdb;
    SQLStatement s(tdb.connection());
    s.setSql("INSERT INTO t (?) VALUES;");
    s.SetLong("a", 1);
    s.Execute();
    EXPECT_TRUE(s.Error());
    EXPECT_EQ(s.ErrorCode(), 5);
    EXPECT_EQ(s.fields().size(), 1); // kept for a corrected retry

    s.setSql("DELETE FROM nosuchtable");
    s.Execute();
    EXPECT_TRUE(s.Error());
    EXPECT_EQ(s.ErrorMessage(), "DELETE FROM nosuchtable.....(SysCode: " + QString::number(s.ErrorCode()) + "). ");
    EXPECT_LT(s.ErrorCode(), 0);

    db::Recordset rs;
    int code = 0;
    s.setSql("SELECT * FROM nosuchtable");
    EXPECT_FALSE(s.GetRecordsetFO(rs, &code));
    EXPECT_NE(code, 0);
    EXPECT_EQ(rs.State(), 0);
    tdb.connection()->Execute("CREATE TABLE t (a INTEGER)");
    s.setSql("SELECT * FROM t");
    EXPECT_TRUE(s.GetRecordsetRO(rs, &code));
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(s.Error()); // only Execute clears a failure

    SQLStatement unopened; // no connection given: an unopened one is made
    unopened.setSql("DELETE FROM t");
    unopened.Execute();
    EXPECT_TRUE(unopened.Error());
    EXPECT_EQ(unopened.Connection()->State(), 0);
}

TEST(SQLStatement, SecretValuesNeverShowInMessages)
{
    TempDatabase tdb;
    SQLStatement s(tdb.connection());
    s.setSql("UPDATE nosuchtable SET ? WHERE RecID = 'K';");
    s.SetSecretString("AccountPassword", "hunter2");
    s.Execute();
    ASSERT_TRUE(s.Error());
    EXPECT_FALSE(s.ErrorMessage().contains("hunter2"));
    EXPECT_FALSE(s.LastSQLExecuted().contains("hunter2"));
    EXPECT_FALSE(s.Sql().contains("hunter2"));
}

TEST(NullHelpers, NullToEmptyStringAndOdbcDateLiteral)
{
    EXPECT_EQ(NullToEmptyString(QVariant()), "");
    EXPECT_EQ(NullToEmptyString(QVariant(12)), "12");
    EXPECT_EQ(ToOdbcDateLiteral(QDateTime(QDate(2004, 3, 5), QTime(13, 1))), "{d '2004-03-05'}");
    EXPECT_EQ(ToOdbcDateLiteral(QVariant()), "{d ''}");
    EXPECT_EQ(ToOdbcDateLiteral(QVariant("no date")), "{d ''}");
    EXPECT_EQ(ToOdbcDateLiteral(QVariant("2004-03-05")), "{d '2004-03-05'}");
}
