#include "hbQDSupport/db/Connection.h"
#include "hbQDSupport/core/HbqdError.h"
#include "hbQDSupport/db/Recordset.h"
#include "hbQDSupport/db/SqlDialect.h"
#include "tests/support/TempDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <thread>
#include <unistd.h>

using db::Connection;
using db::OpenMode;
using db::Recordset;

namespace {

void makeTable(Connection &c)
{
    c.Execute("CREATE TABLE t (RecID TEXT COLLATE NOCASE PRIMARY KEY, Email TEXT COLLATE NOCASE, "
              "EffectiveDate DATETIME, N INTEGER, R REAL, \"Default\" INTEGER)");
}

} // namespace

TEST(Connection, OpensFromBothConnectionStringFormsAndIgnoresAccounts)
{
    QTemporaryDir dir;
    const QString file = dir.path() + "/a;b.mdb"; // a path holding ";" still opens
    {
        Connection c;
        c.Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + file + ";Jet OLEDB:System database=x.mdw;User ID=u;Password=p;",
               db::OpenMode::CreateIfMissing);
        EXPECT_EQ(c.State(), 1);
        EXPECT_TRUE(c.WasCreated());
        c.Close();
        EXPECT_EQ(c.State(), 0);
    }
    Connection c;
    c.Open("DRIVER={Microsoft Access Driver (*.mdb)};DBQ=" + file + ";SystemDB=x.mdw;UID=admin;PWD=secret;");
    EXPECT_EQ(c.State(), 1);
    EXPECT_FALSE(c.WasCreated());
    EXPECT_EQ(QFileInfo(file).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
}

TEST(Connection, AFullDatabaseSaysTheDiskIsFull)
{
    TempDatabase db;
    Connection &c = *db.connection();
    c.Execute("CREATE TABLE t (v TEXT)");
    // SQLite's own limit stands in for a full disk: the same "full" error.
    c.Execute("PRAGMA max_page_count = 3");
    try {
        for (int i = 0; i < 100; ++i)
            c.Execute("INSERT INTO t (v) VALUES (?)", {QString(4000, u'x')});
        ADD_FAILURE() << "the writes never filled the file";
    } catch (const HbqdError &e) {
        EXPECT_TRUE(e.message().startsWith("The disk is full (")) << e.message().toStdString();
    }
}

TEST(Connection, RefusesTextFilesAndMissingFilesWithoutCreatingAnything)
{
    QTemporaryDir dir;
    const QString text = dir.path() + "/notes.mdb";
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("This is a text file, not a database.\nIt has several lines of text in it.\n");
    f.close();
    Connection c;
    EXPECT_THROW(c.Open("DBQ=" + text + ";UID=admin;"), HbqdError);
    EXPECT_EQ(c.State(), 0);

    const QString missing = dir.path() + "/missing.mdb";
    EXPECT_THROW(c.Open("DBQ=" + missing + ";"), HbqdError);
    EXPECT_FALSE(QFile::exists(missing));
}

TEST(Connection, RunsOnlyOneStatementAtATime)
{
    TempDatabase tdb;
    auto c = tdb.connection();
    makeTable(*c);
    EXPECT_THROW(c->Execute("INSERT INTO t (RecID) VALUES ('a'); DROP TABLE t"), HbqdError);
    Recordset rs;
    rs.Open("SELECT count(*) AS n FROM t", c, db::adOpenStatic);
    EXPECT_EQ(rs.Fields("N").toInt(), 0); // the insert did not run either
}

TEST(Connection, DateLiteralsCompareAsMidnightAndQuotedLookalikesStay)
{
    TempDatabase tdb;
    auto c = tdb.connection();
    makeTable(*c);
    c->Execute("INSERT INTO t (RecID, EffectiveDate) VALUES ('mid', {ts '2004-01-15 00:00:00'})");
    c->Execute("INSERT INTO t (RecID, EffectiveDate) VALUES ('late', {ts '2004-01-15 00:00:01'})");
    c->Execute("INSERT INTO t (RecID, Email) VALUES ('txt', '{d ''2004-01-15''}')");

    Recordset rs;
    rs.Open("SELECT RecID FROM t WHERE EffectiveDate <= {d '2004-01-15'}", c, db::adOpenStatic);
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Fields("recid").toString(), "mid");

    rs.Open("SELECT Email, EffectiveDate FROM t WHERE RecID = 'txt'", c, db::adOpenStatic);
    EXPECT_EQ(rs.Fields("Email").toString(), "{d '2004-01-15'}");
    EXPECT_FALSE(rs.Fields("EffectiveDate").isValid()); // Null

    rs.Open("SELECT EffectiveDate, MAX(EffectiveDate) AS Latest FROM t WHERE RecID = 'late'", c);
    EXPECT_EQ(rs.Fields("EffectiveDate").typeId(), QMetaType::QDateTime);
    EXPECT_EQ(rs.Fields("Latest").toDateTime(), QDateTime(QDate(2004, 1, 15), QTime(0, 0, 1)));

    EXPECT_EQ(SqlDialect::translate("SELECT {d ''}, {t '09:05:00'}, {ts '2004-1-5 9:05:00'}"),
              "SELECT NULL, '1899-12-30 09:05:00', '2004-01-05 09:05:00'");
}

TEST(Connection, ComparesTextWithoutRegardToCaseAndAcceptsBareDefault)
{
    TempDatabase tdb;
    auto c = tdb.connection();
    makeTable(*c);
    c->Execute("INSERT INTO t (RecID, Email, Default) VALUES ('k1', 'a@x.com', 1)");
    c->Execute("UPDATE t SET Default = 0 WHERE Default = 1");
    Recordset rs;
    rs.Open("SELECT RecID, Default FROM t WHERE Email = 'A@X.COM' ORDER BY Default", c, db::adOpenStatic);
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Fields("DEFAULT").toInt(), 0);
    EXPECT_THROW(rs.Fields("NoSuchField"), HbqdError);
}

TEST(Connection, RecordsetsReportStateEofAndTypedValues)
{
    TempDatabase tdb;
    auto c = tdb.connection();
    makeTable(*c);
    c->Execute("INSERT INTO t (RecID, N, R, EffectiveDate) VALUES (?, ?, ?, ?)",
               {"a", 7, 1.5, QDateTime(QDate(2004, 1, 15), QTime(9, 5))});
    c->Execute("INSERT INTO t (RecID) VALUES (?)", {"b"});

    Recordset fo;
    fo.Open("SELECT * FROM t ORDER BY RecID", c);
    EXPECT_EQ(fo.State(), 1);
    EXPECT_EQ(fo.RecordCount(), -1);
    ASSERT_FALSE(fo.Eof());
    EXPECT_EQ(fo.Fields("N").typeId(), QMetaType::Int);
    EXPECT_DOUBLE_EQ(fo.Fields("R").toDouble(), 1.5);
    EXPECT_EQ(fo.Fields("EffectiveDate").toDateTime(), QDateTime(QDate(2004, 1, 15), QTime(9, 5)));
    fo.MoveNext();
    EXPECT_FALSE(fo.Fields("N").isValid());
    fo.MoveNext();
    EXPECT_TRUE(fo.Eof());
    fo.Close();
    EXPECT_EQ(fo.State(), 0);

    Recordset st;
    st.Open("SELECT * FROM t", c, db::adOpenStatic);
    EXPECT_EQ(st.RecordCount(), 2);
    // A static read is a snapshot: writing to the table inside the loop does not disturb it.
    int seen = 0;
    while (!st.Eof()) {
        c->Execute("INSERT INTO t (RecID) VALUES (?)", {st.Fields("RecID").toString() + "x"});
        st.MoveNext();
        ++seen;
    }
    EXPECT_EQ(seen, 2);

    // A date-time that holds no date binds as Null, never as a malformed text.
    c->Execute("INSERT INTO t (RecID, EffectiveDate) VALUES (?, ?)", {"c", QDateTime()});
    Recordset unset;
    unset.Open("SELECT EffectiveDate FROM t WHERE RecID = 'c'", c);
    EXPECT_FALSE(unset.Fields("EffectiveDate").isValid());
    unset.Close();

    Recordset empty;
    empty.Open("SELECT * FROM t WHERE RecID = 'none'", c, db::adOpenKeyset);
    EXPECT_TRUE(empty.Eof());
    EXPECT_EQ(empty.RecordCount(), 0);
}

TEST(Connection, AReusedStatementSeesColumnsAddedSinceItsLastRead)
{
    TempDatabase tdb;
    auto c = tdb.connection();
    makeTable(*c);
    c->Execute("INSERT INTO t (RecID, N) VALUES (?, ?)", {"a", 7});
    const QString sql = QStringLiteral("SELECT * FROM t WHERE RecID = ?");
    const auto read = [&](const char *field) {
        Recordset rs;
        rs.Open(sql, c, {"a"});
        return rs.Fields(field);
    };
    for (int i = 0; i < 3; ++i) // prepared, cached and its column map kept
        EXPECT_EQ(read("N").toInt(), 7);
    const int columns = [&] { Recordset rs; rs.Open(sql, c, {"a"}); return rs.FieldCount(); }();

    c->Execute("ALTER TABLE t ADD COLUMN LastSeen DATETIME");
    c->Execute("UPDATE t SET LastSeen = ? WHERE RecID = 'a'", {QDateTime(QDate(2024, 5, 6), QTime(7, 8))});
    read("N"); // the statement is prepared anew as it runs
    Recordset rs;
    rs.Open(sql, c, {"a"});
    EXPECT_EQ(rs.FieldCount(), columns + 1);
    EXPECT_EQ(rs.Fields("lastseen").toDateTime(), QDateTime(QDate(2024, 5, 6), QTime(7, 8)))
        << "found without regard to case and read as a date-time";
    EXPECT_EQ(rs.Fields("N").toInt(), 7);
}

TEST(Connection, TextFieldsGiveTheStoredTextAndTellNullFromEmpty)
{
    TempDatabase tdb;
    auto c = tdb.connection();
    makeTable(*c);
    c->Execute("INSERT INTO t (RecID, Email, N) VALUES (?, ?, ?)", {QString::fromUtf8("Zoë"), "", 42});
    Recordset fo;
    fo.Open("SELECT RecID, Email, N, R FROM t", c);
    EXPECT_EQ(fo.TextField(0), QByteArrayView("Zo\xc3\xab"));
    EXPECT_FALSE(fo.TextField(1).isNull());
    EXPECT_TRUE(fo.TextField(1).isEmpty());
    EXPECT_EQ(fo.TextField(2), QByteArrayView("42"));
    EXPECT_TRUE(fo.TextField(3).isNull());
    EXPECT_THROW(fo.TextField(4), HbqdError);

    Recordset st;
    st.Open("SELECT RecID FROM t", c, db::adOpenStatic);
    EXPECT_THROW(st.TextField(0), HbqdError); // a read-ahead recordset holds values, not text
}

TEST(Connection, TransactionsRollBackUnlessCommittedAndNest)
{
    TempDatabase tdb;
    auto c = tdb.connection();
    makeTable(*c);
    {
        db::Transaction outer(*c);
        c->Execute("INSERT INTO t (RecID) VALUES ('kept')");
        {
            db::Transaction inner(*c);
            c->Execute("INSERT INTO t (RecID) VALUES ('dropped')");
        }
        outer.commit();
    }
    {
        db::Transaction lost(*c);
        c->Execute("INSERT INTO t (RecID) VALUES ('lost')");
    }
    Recordset rs;
    rs.Open("SELECT RecID FROM t", c, db::adOpenStatic);
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Fields("RecID").toString(), "kept");
}

TEST(Connection, AWriterWaitsForAnotherConnectionsTransaction)
{
    TempDatabase tdb;
    makeTable(*tdb.connection());
    Connection other;
    other.Open(tdb.connectionString());
    other.BeginTrans();
    other.Execute("INSERT INTO t (RecID) VALUES ('first')");

    // The second writer must wait, not fail: release the lock shortly.
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        other.CommitTrans();
    });
    EXPECT_NO_THROW(tdb.connection()->Execute("INSERT INTO t (RecID) VALUES ('second')"));
    releaser.join();
    Recordset rs;
    rs.Open("SELECT RecID FROM t", tdb.connection(), db::adOpenStatic);
    EXPECT_EQ(rs.RecordCount(), 2);
}

TEST(Connection, ClosingEndsOpenRecordsetsAndReopensUnderTheSameObject)
{
    TempDatabase tdb;
    auto c = tdb.connection();
    makeTable(*c);
    c->Execute("INSERT INTO t (RecID) VALUES ('a')");
    Recordset rs;
    rs.Open("SELECT * FROM t", c);
    c->Close();
    EXPECT_EQ(rs.State(), 0);
    EXPECT_THROW(c->Execute("DELETE FROM t"), HbqdError);
    c->Open(tdb.connectionString());
    rs.Open("SELECT * FROM t", c, db::adOpenStatic);
    EXPECT_EQ(rs.RecordCount(), 1);
}

namespace {

// Makes a file that not even root may write: the immutable flag where the
// file system has it (as root), else its write permissions taken away.
bool makeUnwritable(const QString &path, bool on)
{
    if (::geteuid() != 0)
        return QFile::setPermissions(path, on ? QFile::ReadOwner : QFile::ReadOwner | QFile::WriteOwner);
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return done;
}

} // namespace

TEST(Connection, RefusesAnEmptyFileAndAFileItCannotWriteLeavingNothingBehind)
{
    QTemporaryDir dir;
    const QString empty = dir.filePath("empty.mdb");
    QFile(empty).open(QIODevice::WriteOnly);
    for (const OpenMode mode : {OpenMode::ExistingOnly, OpenMode::CreateIfMissing}) {
        Connection c;
        EXPECT_THROW(c.OpenFile(empty, mode), HbqdError);
        EXPECT_EQ(c.State(), 0);
        EXPECT_EQ(QFileInfo(empty).size(), 0) << "an empty file is not filled as a new database";
    }

    const QString locked = dir.filePath("locked.mdb");
    {
        Connection c;
        c.OpenFile(locked, OpenMode::CreateIfMissing);
        c.Execute("CREATE TABLE t (a TEXT)");
    }
    const QStringList before = QDir(dir.path()).entryList(QDir::Files);
    if (!makeUnwritable(locked, true))
        GTEST_SKIP() << "cannot make a file unwritable here (no immutable flag on this file system)";
    Connection c;
    try {
        c.OpenFile(locked);
        ADD_FAILURE() << "a file that cannot be written opened";
    } catch (const HbqdError &e) {
        EXPECT_EQ(e.number(), HbqdError::PathFileAccess);
        EXPECT_EQ(e.message(), "The database file cannot be written: " + locked);
    }
    EXPECT_EQ(c.State(), 0);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), before) << "no journal files left behind";
    ASSERT_TRUE(makeUnwritable(locked, false));
    c.OpenFile(locked);
    EXPECT_EQ(c.State(), 1);
}
