#include "common/PrivateDB.h"
#include "hbQDSupport/records/RecordSchema.h"
#include "tests/support/CommonFixture.h"
#include "tests/support/TempDatabase.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFileInfo>
#include <QTemporaryDir>

using Opener = CommonFixture;

const QStringList AllTables = {
    "qdcatalogitem", "qdclients", "qdclientscustom", "qdclientsmrktcmp", "qdcontrolparameters",
    "qdcustomfielddef", "qdcustomfieldlistdef", "qdmrktcmp", "qdmrktcmphistory", "qdmrktcmpitems",
    "qdolxref", "qdsentitems", "qdsinglemessageconfig", "qdsmtpaccounts"};

TEST_F(Opener, ConnectionStringsAreBuiltPieceByPiece)
{
    PrivateDB fresh;
    EXPECT_EQ(fresh.UID, QStringLiteral("Admin"));
    EXPECT_EQ(fresh.PWD, QString());

    PrivateDB db;
    db.DBFileName = QStringLiteral("/data/q.mdb");
    db.UID.clear();
    EXPECT_EQ(db.odbcConnectionString(),
              QStringLiteral("DRIVER={Microsoft Access Driver (*.mdb)};DBQ=/data/q.mdb;UID=;PWD=;"));
    EXPECT_EQ(db.oledbConnectionString(), QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/data/q.mdb;"));
    db.SecurityFileName = QStringLiteral("/data/qdcompanion.mdw");
    db.UID = QStringLiteral("Admin");
    db.PWD = QStringLiteral("pw");
    EXPECT_EQ(db.odbcConnectionString(),
              QStringLiteral("DRIVER={Microsoft Access Driver (*.mdb)};DBQ=/data/q.mdb;"
                             "SYSTEMDB=/data/qdcompanion.mdw;UID=Admin;PWD=pw;"));
    EXPECT_EQ(db.oledbConnectionString(),
              QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/data/q.mdb;"
                             "Jet OLEDB:System Database=/data/qdcompanion.mdw;User Id=Admin;Password=pw;"));
}

TEST_F(Opener, OpenMethodsReportWhetherTheConnectionIsOpen)
{
    TempDatabase existing;
    existing.connection()->Close();
    QTemporaryDir dir;
    const QString odd = dir.filePath(QStringLiteral("a;PWD=x;b.mdb")); // ";" inside the path
    QFile::copy(existing.path(), odd);
    const QString text = dir.filePath(QStringLiteral("notes.txt"));
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("This is not a database file, just some text that is long enough to matter.\n");
    f.close();

    db::Connection connection;
    PrivateDB db;
    for (const QString &good : {existing.path(), odd}) {
        db.DBFileName = good;
        EXPECT_TRUE(db.OpenDB(connection)) << good.toStdString();
        EXPECT_EQ(connection.FileName(), good);
        connection.Close();
        EXPECT_TRUE(db.OpenJetOLEDB(connection));
        connection.Close();
    }
    for (const QString &bad : {text, dir.filePath(QStringLiteral("missing.mdb"))}) {
        db.DBFileName = bad;
        EXPECT_FALSE(db.OpenDB(connection)) << bad.toStdString();
        EXPECT_EQ(connection.State(), 0);
    }
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("missing.mdb"))));

    // A blank path fails before the connection is touched.
    db.DBFileName = existing.path();
    ASSERT_TRUE(db.OpenDB(connection));
    db.DBFileName = QStringLiteral("   ");
    EXPECT_FALSE(db.OpenDB(connection));
    EXPECT_EQ(connection.State(), 1);

    db.ConnectionString = QStringLiteral("DBQ=") + existing.path() + u';';
    connection.Close();
    EXPECT_TRUE(db.OpenDBUsingConnectionString(connection));
}

TEST_F(Opener, FirstStartCreatesTheDefaultDatabaseWithEveryTable)
{
    for (const char *blank : {"", "   "}) {
        SetUp();
        if (*blank)
            write(QStringLiteral("Data"), QLatin1String(blank));
        ASSERT_TRUE(OpenDatabase());
        EXPECT_EQ(read(QStringLiteral("Data")), defaultDatabasePath());
        EXPECT_EQ(ApplicationContext::DbConnection()->FileName(), defaultDatabasePath());
        EXPECT_EQ(tables(), AllTables);
        EXPECT_EQ(QFileInfo(defaultDatabasePath()).permissions() & 0x0077, 0) << "private to its owner";
    }
}

TEST_F(Opener, DataIsUsedAsWrittenAndAMissingFileIsAFailure)
{
    QTemporaryDir dir;
    const QString withBlank = dir.filePath(QStringLiteral("contacts.mdb "));
    {
        db::Connection c;
        c.OpenFile(withBlank, db::OpenMode::CreateIfMissing);
    }
    write(QStringLiteral("Data"), withBlank);
    ASSERT_TRUE(OpenDatabase());
    EXPECT_EQ(ApplicationContext::DbConnection()->FileName(), withBlank);

    ApplicationContext::DbConnection()->Close();
    const QString missing = dir.filePath(QStringLiteral("gone.mdb"));
    write(QStringLiteral("Data"), missing);
    EXPECT_FALSE(OpenDatabase());
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_EQ(read(QStringLiteral("Data")), missing);
}

TEST_F(Opener, AnEmptyFileIsNoDatabaseAndIsNotFilledAsANewOne)
{
    QTemporaryDir dir;
    const QString configured = dir.filePath(QStringLiteral("contacts.mdb"));
    QFile(configured).open(QIODevice::WriteOnly);
    write(QStringLiteral("Data"), configured);
    EXPECT_FALSE(OpenDatabase());
    EXPECT_EQ(QFileInfo(configured).size(), 0);

    // Only a default file that does not exist yet is made new.
    write(QStringLiteral("Data"), QString());
    QFile(defaultDatabasePath()).open(QIODevice::WriteOnly);
    EXPECT_FALSE(OpenDatabase());
    EXPECT_EQ(QFileInfo(defaultDatabasePath()).size(), 0);
}

TEST_F(Opener, TheSharedConnectionKeepsItsIdentityAcrossReopening)
{
    ASSERT_TRUE(OpenDatabase());
    const std::shared_ptr<db::Connection> heldByAWindow = ApplicationContext::DbConnection();
    heldByAWindow->Close();
    ASSERT_TRUE(OpenDatabase());
    EXPECT_EQ(heldByAWindow.get(), ApplicationContext::DbConnection().get());
    EXPECT_EQ(heldByAWindow->State(), 1);
}

TEST_F(Opener, BuiltInPasswordsBecomeSettingsWithTheSameValue)
{
    const QString password = GetDatabasePassword();
    EXPECT_FALSE(password.isEmpty());
    EXPECT_EQ(read(QStringLiteral("DatabasePassword")), password);
    EXPECT_EQ(QFileInfo(SettingsStore::fileForKey(HarborlynSettingsKey)).permissions() & 0x0077, 0);
    write(QStringLiteral("DatabasePassword"), QStringLiteral("changed"));
    EXPECT_EQ(GetDatabasePassword(), QStringLiteral("changed"));
    EXPECT_EQ(GetDatabaseUserName(), QStringLiteral("Admin"));

    EXPECT_EQ(PrivateDB::GetAccessOrvaneUID(), QStringLiteral("Admin"));
    EXPECT_EQ(PrivateDB::GetAccessOrvanePWD(), QString());
}

namespace {

// The schema and every row of every table, as text: what "nothing lost" compares.
QStringList contents(const std::shared_ptr<db::Connection> &connection)
{
    QStringList out;
    db::Recordset objects;
    objects.Open(QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY name"), connection,
                 db::adOpenStatic);
    for (; !objects.Eof(); objects.MoveNext()) {
        out << objects.Fields(1).toString() + u' ' + objects.Fields(2).toString();
        if (objects.Fields(0).toString() != QLatin1String("table"))
            continue;
        db::Recordset rows;
        rows.Open(QStringLiteral("SELECT * FROM ") + objects.Fields(1).toString() + QStringLiteral(" ORDER BY rowid"),
                  connection, db::adOpenStatic);
        for (; !rows.Eof(); rows.MoveNext()) {
            QStringList fields;
            for (int i = 0; i < rows.FieldCount(); ++i)
                fields << rows.Fields(i).toString();
            out << fields.join(u'|');
        }
    }
    return out;
}

QByteArray fileDigest(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

} // namespace

TEST_F(Opener, ADatabaseFromBeforeSchemaVersionsIsUpgradedInPlaceWithNothingLost)
{
    // A file as the programs made it before versions began: today's tables, user_version 0.
    TempDatabase made;
    const auto c = made.connection();
    RecordSchema::ensure(*c);
    c->Execute(QStringLiteral("PRAGMA user_version = 0"));
    c->Execute(QStringLiteral("INSERT INTO qdclients (Account, EMail, First, ContactDate) VALUES (?, ?, ?, ?)"),
               {QStringLiteral("A1"), QStringLiteral("ann@example.com"), QStringLiteral("Ann"),
                QDateTime(QDate(2024, 2, 29), QTime(13, 5))});
    c->Execute(QStringLiteral("INSERT INTO qdmrktcmp (RecID, CampaignName, CampaignType) VALUES (?, ?, ?)"),
               {QStringLiteral("C1"), QStringLiteral("Spring"), 2});
    c->Execute(QStringLiteral("INSERT INTO qdclientsmrktcmp (RecID, Account, CampaignRecID) VALUES (?, ?, ?)"),
               {QStringLiteral("M1"), QStringLiteral("A1"), QStringLiteral("C1")});
    c->Execute(QStringLiteral("INSERT INTO qdmrktcmphistory (RecID, CampaignRecID) VALUES (?, ?)"),
               {QStringLiteral("H1"), QStringLiteral("C1")});
    c->Execute(QStringLiteral("INSERT INTO qdsentitems (RecID, HistoryRecID, Account) VALUES (?, ?, ?)"),
               {QStringLiteral("S1"), QStringLiteral("H1"), QStringLiteral("A1")});
    ASSERT_EQ(RecordSchema::version(*c), 0);
    const QStringList before = contents(c);
    c->Close();
    write(QStringLiteral("Data"), made.path());

    ASSERT_TRUE(OpenDatabase());
    EXPECT_EQ(RecordSchema::version(*ApplicationContext::DbConnection()), 1);
    EXPECT_EQ(contents(ApplicationContext::DbConnection()), before);
    ApplicationContext::DbConnection()->Close();

    // Opening it again changes nothing, not a byte.
    const QByteArray upgraded = fileDigest(made.path());
    const QDateTime written = QFileInfo(made.path()).lastModified();
    ASSERT_TRUE(OpenDatabase());
    EXPECT_EQ(RecordSchema::version(*ApplicationContext::DbConnection()), 1);
    EXPECT_EQ(contents(ApplicationContext::DbConnection()), before);
    ApplicationContext::DbConnection()->Close();
    EXPECT_EQ(fileDigest(made.path()), upgraded);
    EXPECT_EQ(QFileInfo(made.path()).lastModified(), written);
}
