#include "hbQDSupport/db/DatabaseMaintenance.h"
#include "common/core/HbqdError.h"
#include "hbQDSupport/db/Connection.h"
#include "hbQDSupport/db/Recordset.h"
#include "tests/support/TempDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using db::Connection;

namespace {

// Rows wide enough that a few thousand fill more than one backup step.
void addContacts(Connection &c, int count, int from = 0)
{
    db::Transaction t(c);
    for (int i = from; i < from + count; ++i)
        c.Execute("INSERT INTO qdclients (Account, Email, Notes) VALUES (?, ?, ?)",
                  {QStringLiteral("A%1").arg(i), QStringLiteral("c%1@example.com").arg(i), QString(400, u'n')});
    t.commit();
}

void makeContactTable(Connection &c)
{
    c.Execute("CREATE TABLE qdclients (Account TEXT COLLATE NOCASE PRIMARY KEY, Email TEXT, Notes TEXT)");
}

qint64 scalar(const QString &path, const QString &sql)
{
    Connection c;
    c.OpenFile(path);
    db::Recordset rs;
    rs.Open(sql, std::shared_ptr<Connection>(&c, [](Connection *) {}), db::adOpenStatic);
    return rs.Fields(0).toLongLong();
}

qint64 contactCount(const QString &path)
{
    return scalar(path, QStringLiteral("SELECT count(*) FROM qdclients"));
}

bool intact(const QString &path)
{
    Connection c;
    c.OpenFile(path);
    db::Recordset rs;
    rs.Open(QStringLiteral("PRAGMA integrity_check"), std::shared_ptr<Connection>(&c, [](Connection *) {}),
            db::adOpenStatic);
    return rs.Fields(0).toString() == QStringLiteral("ok");
}

void writeText(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

} // namespace

class Maintenance : public ::testing::Test
{
protected:
    void SetUp() override
    {
        makeContactTable(*database.connection());
        addContacts(*database.connection(), 6000); // several backup steps
    }
    TempDatabase database;
    QTemporaryDir elsewhere;
};

TEST_F(Maintenance, BackupIsAWholePrivateCopyThatReplacesAnOldOneOnlyWhenDone)
{
    const QString target = elsewhere.path() + "/copy.mdb";
    writeText(target, "an older backup");
    qint64 lastDone = -1, lastTotal = -1;
    int steps = 0;
    // The shared connection stays open: the rows still sit in its log.
    db::copyDatabaseFile(database.path(), target, [&](qint64 done, qint64 total) {
        ++steps;
        lastDone = done;
        lastTotal = total;
    });
    EXPECT_EQ(contactCount(target), 6000);
    EXPECT_TRUE(intact(target));
    EXPECT_GT(steps, 1);
    EXPECT_EQ(lastDone, lastTotal);
    EXPECT_EQ(QFileInfo(target).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther), 0);
    EXPECT_EQ(filesIn(elsewhere.path()), QStringList{"copy.mdb"});

    // A source that is no database: the old target stays, nothing is left behind.
    const QString text = elsewhere.path() + "/notes.txt";
    writeText(text, "plain text, not a database, long enough to be read as a header......");
    EXPECT_THROW(db::copyDatabaseFile(text, target), HbqdError);
    EXPECT_EQ(contactCount(target), 6000);
    EXPECT_EQ(filesIn(elsewhere.path()), (QStringList{"copy.mdb", "notes.txt"}));
}

TEST_F(Maintenance, BackupIsOneSnapshotWhileAnotherConnectionHoldsAWriteTransaction)
{
    Connection writer;
    writer.OpenFile(database.path());
    writer.BeginTrans();
    addContacts(writer, 500, 10000); // uncommitted, inside the writer's transaction
    bool committed = false;
    int steps = 0;
    const QString target = elsewhere.path() + "/copy.mdb";
    db::copyDatabaseFile(database.path(), target, [&](qint64, qint64) {
        ++steps;
        if (committed)
            return;
        // Mid-copy the writer commits and goes on writing.
        writer.CommitTrans();
        addContacts(writer, 700, 20000);
        committed = true;
    });
    EXPECT_TRUE(committed);
    EXPECT_GT(steps, 2);
    EXPECT_EQ(contactCount(target), 6000);
    EXPECT_TRUE(intact(target));
    EXPECT_EQ(contactCount(database.path()), 7200);
}

TEST_F(Maintenance, ACopyOntoItselfIsRefusedAndTheFileStays)
{
    const QString same = database.dir() + "/./" + QFileInfo(database.path()).fileName();
    EXPECT_TRUE(db::isSameFile(database.path(), same));
    EXPECT_THROW(db::copyDatabaseFile(database.path(), same), HbqdError);
    EXPECT_THROW(db::restoreDatabase(same, database.path()), HbqdError);
    EXPECT_EQ(contactCount(database.path()), 6000);
}

TEST(MaintenancePaths, SameFileComparesResolvedPathsExactly)
{
    QTemporaryDir dir;
    writeText(dir.path() + "/a.mdb", "x");
    ASSERT_TRUE(QFile::link(dir.path() + "/a.mdb", dir.path() + "/link.mdb"));
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
    struct Case {
        const char *name;
        QString first, second;
        bool same;
    };
    const Case cases[] = {
        {"identical", dir.path() + "/a.mdb", dir.path() + "/a.mdb", true},
        {"dot dot", dir.path() + "/a.mdb", dir.path() + "/sub/../a.mdb", true},
        {"symbolic link", dir.path() + "/link.mdb", dir.path() + "/a.mdb", true},
        {"not yet there", dir.path() + "/new.mdb", dir.path() + "/sub/../new.mdb", true},
        {"other letter case", dir.path() + "/a.mdb", dir.path() + "/A.mdb", false},
        {"other file", dir.path() + "/a.mdb", dir.path() + "/b.mdb", false},
        {"blank", QString(), QString(), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(db::isSameFile(c.first, c.second), c.same) << c.name;
}

TEST(MaintenancePaths, SafetyCopyNameDropsOnlyTheFileNamesExtension)
{
    const QDateTime at(QDate(2026, 3, 4), QTime(5, 6, 7));
    struct Case {
        const char *name;
        QString path, copy;
    };
    const Case cases[] = {
        {"usual", "/data/qdcompanion.mdb", "/data/qdcompanion-2026-03-04-050607.bak"},
        {"dot in a folder", "/my.data/qdcompanion.mdb", "/my.data/qdcompanion-2026-03-04-050607.bak"},
        {"no extension under a dotted folder", "/my.data/contacts", "/my.data/contacts-2026-03-04-050607.bak"},
        {"two dots", "/d/x.y.mdb", "/d/x.y-2026-03-04-050607.bak"},
        {"hidden file", "/d/.mdb", "/d/.mdb-2026-03-04-050607.bak"},
        {"bare name", "contacts.mdb", "contacts-2026-03-04-050607.bak"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(db::MakeBackupFileName(c.path, at), c.copy) << c.name;
}

TEST_F(Maintenance, BackupFilesAreToldApartWithoutBeingChanged)
{
    const QString text = elsewhere.path() + "/notes.mdb";
    writeText(text, "These are notes, not a database; they must not become one.\n");
    const QString other = elsewhere.path() + "/other.mdb";
    {
        Connection c;
        c.OpenFile(other, db::OpenMode::CreateIfMissing);
        c.Execute("CREATE TABLE something (x)");
    }
    const QString empty = elsewhere.path() + "/empty.mdb";
    {
        Connection c;
        c.OpenFile(empty, db::OpenMode::CreateIfMissing);
        makeContactTable(c);
    }
    struct Case {
        const char *name;
        QString path;
        db::BackupFileKind kind;
    };
    const Case cases[] = {
        {"our database", database.path(), db::BackupFileKind::ContactDatabase},
        {"empty contact table", empty, db::BackupFileKind::ContactDatabase},
        {"text file", text, db::BackupFileKind::NotADatabase},
        {"missing", elsewhere.path() + "/missing.mdb", db::BackupFileKind::NotADatabase},
        {"folder", elsewhere.path(), db::BackupFileKind::NotADatabase},
        {"database without contacts", other, db::BackupFileKind::NoContactTable},
    };
    for (const Case &c : cases)
        EXPECT_EQ(db::inspectBackupFile(c.path), c.kind) << c.name;
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("These are notes, not a database; they must not become one.\n"));
}

TEST_F(Maintenance, RestoreReplacesTheContentUnderAnOpenConnection)
{
    const QString backup = elsewhere.path() + "/backup.mdb";
    db::copyDatabaseFile(database.path(), backup);
    database.connection()->Execute("DELETE FROM qdclients WHERE Account > 'A2'");
    const qint64 before = contactCount(database.path());
    ASSERT_LT(before, 6000);

    Connection reader; // another program of the system keeps the file open
    reader.OpenFile(database.path());
    db::restoreDatabase(backup, database.path());
    EXPECT_EQ(contactCount(database.path()), 6000);
    EXPECT_TRUE(intact(database.path()));
    EXPECT_EQ(filesIn(database.dir()).filter(".before-restore").size(), 0);

    // A file that is no contact database: the current content stays.
    const QString other = elsewhere.path() + "/other.mdb";
    {
        Connection c;
        c.OpenFile(other, db::OpenMode::CreateIfMissing);
        c.Execute("CREATE TABLE something (x)");
    }
    EXPECT_THROW(db::restoreDatabase(other, database.path()), HbqdError);
    EXPECT_EQ(contactCount(database.path()), 6000);
    EXPECT_EQ(filesIn(database.dir()).filter(".before-restore").size(), 0);
}

TEST_F(Maintenance, CompactionKeepsASafetyCopyAndShrinksTheFile)
{
    database.connection()->Execute("DELETE FROM qdclients WHERE rowid % 2 = 0");
    database.connection()->Close();
    const qint64 sizeBefore = QFileInfo(database.path()).size();
    const QString safety = db::MakeBackupFileName(database.path());
    const db::CompactionFailure result = db::compactDatabase(database.path(), safety);
    EXPECT_FALSE(result.failed()) << result.reason.toStdString();
    EXPECT_EQ(contactCount(database.path()), 3000);
    EXPECT_TRUE(intact(database.path()));
    EXPECT_LT(QFileInfo(database.path()).size(), sizeBefore * 3 / 4);
    EXPECT_EQ(contactCount(safety), 3000);
    EXPECT_FALSE(QFileInfo::exists(db::compactionWorkFile(database.path())));
}

TEST_F(Maintenance, AFailedCompactionStepLeavesTheDatabaseWhole)
{
    struct Case {
        const char *name;
        std::function<QString()> prepare; // returns the safety copy's path
        db::CompactionFailure::Step step;
    };
    const QString work = db::compactionWorkFile(database.path());
    const Case cases[] = {
        {"safety copy into a missing folder", [&] { return elsewhere.path() + "/no/such/folder/x.bak"; },
         db::CompactionFailure::SafetyCopy},
        {"work file that cannot be removed",
         [&] {
             QDir().mkpath(work + "/inside");
             return elsewhere.path() + "/x.bak";
         },
         db::CompactionFailure::ClearWorkFile},
    };
    for (const Case &c : cases) {
        const db::CompactionFailure result = db::compactDatabase(database.path(), c.prepare());
        EXPECT_EQ(result.step, c.step) << c.name;
        EXPECT_FALSE(result.reason.isEmpty()) << c.name;
        EXPECT_EQ(contactCount(database.path()), 6000) << c.name;
        QDir(work).removeRecursively();
    }
}
