#include "hbQDSupport/core/CaseFold.h"
#include "hbQDSupport/db/FoldedMatch.h"
#include "hbQDSupport/db/Recordset.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempDatabase.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

using db::FoldedMatch::Condition;

namespace {

// The values a contact column may hold: letter cases, letters beyond ASCII,
// the wildcard and escape characters, and the neighbours of the range ends.
const QStringList Stored = {
    "Kraków",  "KRAKÓW",   "krakow",   "Krakus",     "Łódź",    "łÓDŹ",    "Lodz",   "50% Off Ltd", "500 Ltd",
    "_under",  "aunder",   "a\\b",     "user@x.com", "userb",   "user[z",  "Σοφία",  "ΣΟΦΊΑ",       "σοφία",
    "Straße",  "STRASSE",  "\u212Aelvin", "kelvin", "Ǆemal", "ǆemal", "ǅemal", "",
};

class FoldedMatchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        c = db.connection();
        c->Execute("CREATE TABLE t (id INTEGER PRIMARY KEY, v TEXT COLLATE NOCASE)");
        c->Execute("CREATE INDEX ix_t_v ON t (v)");
        for (const QString &v : Stored)
            c->Execute("INSERT INTO t (v) VALUES (?)", {v});
        c->Execute("INSERT INTO t (v) VALUES (NULL)");
    }

    QStringList matching(const Condition &condition)
    {
        db::Recordset rs;
        rs.Open("SELECT v FROM t WHERE " + condition.sql + " ORDER BY id", c, condition.params, db::adOpenStatic);
        QStringList out;
        for (; !rs.Eof(); rs.MoveNext())
            out << rs.Fields(0).toString();
        return out;
    }

    QString plan(const Condition &condition)
    {
        db::Recordset rs;
        rs.Open("EXPLAIN QUERY PLAN SELECT v FROM t WHERE " + condition.sql, c, condition.params, db::adOpenStatic);
        QStringList out;
        for (; !rs.Eof(); rs.MoveNext())
            out << rs.Fields(3).toString();
        return out.join(u'\n');
    }

    TempDatabase db;
    std::shared_ptr<db::Connection> c;
};

} // namespace

TEST_F(FoldedMatchTest, BeginningIgnoresCaseForEveryLetterAndTakesWildcardsAsText)
{
    struct Case {
        const char *name;
        QString typed;
        QStringList found;
    } cases[] = {
        {"non-ASCII capital", "KRAKÓW", {"Kraków", "KRAKÓW"}},
        {"ASCII start", "kra", {"Kraków", "KRAKÓW", "krakow", "Krakus"}},
        {"first letter beyond ASCII", "ŁÓ", {"Łódź", "łÓDŹ"}},
        {"whole word beyond ASCII", "łódź", {"Łódź", "łÓDŹ"}},
        {"Greek, final sigma aside", "σοφ", {"Σοφία", "ΣΟΦΊΑ", "σοφία"}},
        {"percent is a character", "50%", {"50% Off Ltd"}},
        {"underscore is a character", "_", {"_under"}},
        {"backslash is a character", "a\\", {"a\\b"}},
        {"at sign ends the range before [", "user@", {"user@x.com"}},
        {"title case letter", "ǄE", {"Ǆemal", "ǆemal", "ǅemal"}},
        {"sharp s is not ss", "STRAß", {"Straße"}},
        {"Kelvin sign stays apart", "kel", {"kelvin"}},
        {"Kelvin sign finds itself", "\u212Ael", {"\u212Aelvin"}},
    };
    for (const Case &k : cases)
        EXPECT_EQ(matching(db::FoldedMatch::startsWith("v", k.typed)), k.found) << k.name;
}

TEST_F(FoldedMatchTest, EqualityIgnoresCaseForEveryLetter)
{
    struct Case {
        const char *name;
        QString typed;
        QStringList found;
    } cases[] = {
        {"non-ASCII", "kraków", {"Kraków", "KRAKÓW"}},
        {"ASCII only", "KRAKOW", {"krakow"}},
        {"no prefix match", "krak", {}},
        {"percent", "50% off ltd", {"50% Off Ltd"}},
        {"empty", "", {""}},
    };
    for (const Case &k : cases)
        EXPECT_EQ(matching(db::FoldedMatch::equals("v", k.typed)), k.found) << k.name;
}

TEST_F(FoldedMatchTest, EveryConditionIsAnsweredByTheIndex)
{
    for (const QString &typed : {QStringLiteral("kra"), QStringLiteral("KRAKÓW"), QStringLiteral("Łó")}) {
        for (const QString &plan : {plan(db::FoldedMatch::startsWith("v", typed)), plan(db::FoldedMatch::equals("v", typed))}) {
            EXPECT_TRUE(plan.contains("INDEX ix_t_v")) << plan.toStdString();
            EXPECT_FALSE(plan.contains("SCAN")) << plan.toStdString();
        }
    }
}

TEST_F(FoldedMatchTest, TheFileStaysOpenToAProgramWithoutOurFunction)
{
    // What the sqlite3 shell does: open the file with SQLite alone, check
    // it, write to the indexed column and read through its index.
    c->Close();
    sqlite3 *plain = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(db.path()).constData(), &plain), SQLITE_OK);
    auto one = [plain](const char *sql) {
        sqlite3_stmt *stmt = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(plain, sql, -1, &stmt, nullptr), SQLITE_OK) << sqlite3_errmsg(plain);
        const int rc = sqlite3_step(stmt);
        QString text = rc == SQLITE_ROW ? QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)))
                                        : QString();
        EXPECT_TRUE(rc == SQLITE_ROW || rc == SQLITE_DONE) << sql << ": " << sqlite3_errmsg(plain);
        sqlite3_finalize(stmt);
        return text;
    };
    EXPECT_EQ(one("PRAGMA integrity_check"), "ok");
    one("INSERT INTO t (v) VALUES ('Kraków Główny')");
    one("DELETE FROM t WHERE v = 'krakow'");
    EXPECT_EQ(one("SELECT count(*) FROM t WHERE v >= 'krak' AND v < 'kral'"), "4");
    EXPECT_EQ(one("PRAGMA integrity_check"), "ok");
    sqlite3_close(plain);
}

TEST_F(FoldedMatchTest, FoldFunctionKeepsNull)
{
    db::Recordset rs;
    rs.Open("SELECT hbqd_fold(NULL), hbqd_fold('ŻÓŁW Ab')", c, {}, db::adOpenStatic);
    EXPECT_FALSE(rs.Fields(0).isValid());
    EXPECT_EQ(rs.Fields(1).toString(), "żółw ab");
}
