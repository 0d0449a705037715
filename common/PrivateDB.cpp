#include "common/PrivateDB.h"

#include "common/core/AppPaths.h"
#include "common/ApplicationContext.h"
#include "hbQDSupport/db/Connection.h"
#include "common/GeneralModule.h"
#include "common/core/HbqdError.h"
#include "hbQDSupport/records/RecordSchema.h"
#include "common/SettingsStore.h"

#include <QFile>
#include <QFileInfo>

namespace {

QString g_openFailureReason;

bool blank(const QString &text)
{
    return text.trimmed().isEmpty();
}

// Opens with a connection string and reports whether the connection is open.
bool openWith(db::Connection &connection, const QString &connectionString)
{
    try {
        connection.Open(connectionString, db::OpenMode::ExistingOnly);
    } catch (const HbqdError &error) {
        g_openFailureReason = error.message();
        return false;
    }
    return connection.State() == 1;
}

// A secret that the old programs built into their code lives in a setting
// here; the first read stores the built-in value so the setting can be
// changed without a new build.
QString secretSetting(const QString &name, const QString &key, const QString &builtIn)
{
    const QString value = ReadRegistryString(name, key);
    if (!value.isEmpty())
        return value;
    if (WriteRegistryString(name, key, builtIn))
        QFile::setPermissions(SettingsStore::fileForKey(key), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return builtIn;
}

} // namespace

QString PrivateDB::DefaultAccountName()
{
    return QStringLiteral("Admin");
}

QString PrivateDB::odbcConnectionString() const
{
    QString cs = QStringLiteral("DRIVER={Microsoft Access Driver (*.mdb)};");
    cs += QStringLiteral("DBQ=") + DBFileName + u';';
    if (!blank(SecurityFileName))
        cs += QStringLiteral("SYSTEMDB=") + SecurityFileName + u';';
    cs += QStringLiteral("UID=") + UID + u';';
    cs += QStringLiteral("PWD=") + PWD + u';';
    return cs;
}

QString PrivateDB::oledbConnectionString() const
{
    QString cs = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;");
    cs += QStringLiteral("Data Source=") + DBFileName + u';';
    if (!blank(SecurityFileName))
        cs += QStringLiteral("Jet OLEDB:System Database=") + SecurityFileName + u';';
    if (!blank(UID))
        cs += QStringLiteral("User Id=") + UID + u';';
    if (!blank(PWD))
        cs += QStringLiteral("Password=") + PWD + u';';
    return cs;
}

bool PrivateDB::OpenDB(db::Connection &connection) const
{
    return !blank(DBFileName) && openWith(connection, odbcConnectionString());
}

bool PrivateDB::OpenJetOLEDB(db::Connection &connection) const
{
    return !blank(DBFileName) && openWith(connection, oledbConnectionString());
}

bool PrivateDB::OpenDBUsingConnectionString(db::Connection &connection) const
{
    return openWith(connection, ConnectionString);
}

QString PrivateDB::GetAccessHarborlynUID()
{
    return secretSetting(QStringLiteral("HarborlynAccountName"), HarborlynSettingsKey,
                         QStringLiteral("hbsys"));
}

QString PrivateDB::GetAccessHarborlynPWD()
{
    return secretSetting(QStringLiteral("HarborlynAccountPassword"), HarborlynSettingsKey,
                         QStringLiteral("hbsys%2004"));
}

QString PrivateDB::GetAccessOrvaneUID()
{
    return DefaultAccountName();
}

QString PrivateDB::GetAccessOrvanePWD()
{
    return QString();
}

QString GetDatabaseUserName()
{
    return PrivateDB::DefaultAccountName();
}

QString GetDatabasePassword()
{
    return secretSetting(QStringLiteral("DatabasePassword"), HarborlynSettingsKey,
                         QStringLiteral("tsl#qd2004"));
}

// The default database is made on first start, with every table; a file
// that cannot be completed is removed so the next start tries again.
static bool createDefaultDatabase(const QString &path)
{
    db::Connection connection;
    try {
        connection.OpenFile(path, db::OpenMode::CreateIfMissing);
        RecordSchema::ensure(connection);
        connection.Close();
        return true;
    } catch (const HbqdError &error) {
        g_openFailureReason = error.message();
        connection.Close();
        QFile::remove(path);
        return false;
    }
}

bool OpenDatabase()
{
    g_openFailureReason.clear();
    QString path = ReadRegistryString(QStringLiteral("Data"), HarborlynSettingsKey);
    if (blank(path)) {
        path = AppPaths::dataFolder() + QStringLiteral("/qdcompanion.mdb");
        WriteRegistryString(QStringLiteral("Data"), HarborlynSettingsKey, path);
        if (!QFileInfo::exists(path) && !createDefaultDatabase(path))
            return false;
    }
    PrivateDB opener;
    opener.DBFileName = path;
    opener.SecurityFileName = GetFolderPart(path) + QStringLiteral("/qdcompanion.mdw");
    opener.UID = GetDatabaseUserName();
    opener.PWD = GetDatabasePassword();
    return opener.OpenDB(*ApplicationContext::DbConnection());
}

QString OpenDatabaseFailureReason()
{
    return g_openFailureReason;
}
