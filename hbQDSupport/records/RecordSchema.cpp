#include "hbQDSupport/records/RecordSchema.h"

#include "hbQDSupport/SupportLogging.h"
#include "hbQDSupport/db/Connection.h"
#include "hbQDSupport/db/Recordset.h"
#include "hbQDSupport/records/qdcatalogitem.h"
#include "hbQDSupport/records/qdclients.h"
#include "hbQDSupport/records/qdclientscustom.h"
#include "hbQDSupport/records/qdclientsmrktcmp.h"
#include "hbQDSupport/records/qdcontrolparameters.h"
#include "hbQDSupport/records/qdcustomfielddef.h"
#include "hbQDSupport/records/qdcustomfieldlistdef.h"
#include "hbQDSupport/records/qdmrktcmp.h"
#include "hbQDSupport/records/qdmrktcmphistory.h"
#include "hbQDSupport/records/qdmrktcmpitems.h"
#include "hbQDSupport/records/qdolxref.h"
#include "hbQDSupport/records/qdsentitems.h"
#include "hbQDSupport/records/qdsinglemessageconfig.h"
#include "hbQDSupport/records/qdsmtpaccounts.h"

#include <QSet>
#include <algorithm>
#include <QStringList>
#include <iterator>
#include <vector>

namespace {

struct Index {
    const char *table;
    QStringList columns;
};

const Index Indexes[] = {
    {"qdclients", {"EMail"}},
    // The contact search's prefix and date-range searches.
    {"qdclients", {"Last"}},
    {"qdclients", {"Company"}},
    {"qdclients", {"ContactDate"}},
    {"qdclients", {"RecordAddedDate"}},
    {"qdclientsmrktcmp", {"CampaignRecID", "EffectiveDate"}},
    {"qdclientsmrktcmp", {"Account"}},
    {"qdmrktcmpitems", {"CampaignRecID", "Interval"}},
    {"qdmrktcmphistory", {"CampaignRecID"}},
    {"qdsentitems", {"CampaignRecID", "CampaignItemRecID", "Account"}},
    // A member's sent rows of one campaign, read from the index alone.
    {"qdsentitems", {"Account", "CampaignRecID", "CampaignItemRecID"}},
    {"qdsentitems", {"HistoryRecID"}},
    {"qdclientscustom", {"Account"}},
    {"qdclientscustom", {"CustomRecID"}},
    {"qdcustomfieldlistdef", {"CustomRecID"}},
    {"qdolxref", {"Account"}},
    {"qdolxref", {"EntryID"}},
    {"qdcatalogitem", {"FileName"}},
    {"qdsmtpaccounts", {"Email"}},
};

// Names are quoted: Default is a keyword.
QString quotedName(const QString &name)
{
    return u'"' + name + u'"';
}

QString declaredType(ColumnKind kind)
{
    switch (kind) {
    case ColumnKind::Text:
        return QStringLiteral("TEXT COLLATE NOCASE");
    case ColumnKind::Long:
    case ColumnKind::Integer:
        return QStringLiteral("INTEGER");
    case ColumnKind::Single:
        return QStringLiteral("REAL");
    case ColumnKind::DateTime:
        // Stored as 'YYYY-MM-DD HH:MM:SS'; the declared type tells the
        // database layer to hand the values back as date-times.
        return QStringLiteral("DATETIME");
    }
    return {};
}

QString createTable(const RecordLayout &l)
{
    QStringList columns;
    for (int i = 0; i < l.columns.size(); ++i) {
        const RecordColumn &c = l.columns[i];
        QString def = quotedName(c.tableName) + u' ' + declaredType(c.kind);
        if (i == l.keyIndex)
            def += QStringLiteral(" NOT NULL PRIMARY KEY");
        columns << def;
    }
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)").arg(l.table, columns.join(QStringLiteral(", ")));
}

QString indexName(const Index &index)
{
    return QStringLiteral("ix_%1_%2").arg(QString::fromLatin1(index.table), index.columns.join(u'_'));
}

QString createIndex(const Index &index)
{
    const QString table = QString::fromLatin1(index.table);
    QStringList quoted;
    for (const QString &c : index.columns)
        quoted << quotedName(c);
    return QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
        .arg(indexName(index), table, quoted.join(QStringLiteral(", ")));
}

// The records' helpers open recordsets on a shared connection; the schema
// works on the caller's, which outlives every read made here.
std::shared_ptr<db::Connection> borrowed(db::Connection &connection)
{
    return std::shared_ptr<db::Connection>(std::shared_ptr<void>(), &connection);
}

const std::vector<const RecordLayout *> &layouts()
{
    static const std::vector<const RecordLayout *> all = {
        &qdcatalogitem().layout(),       &qdclients().layout(),           &qdclientscustom().layout(),
        &qdclientsmrktcmp().layout(),    &qdcontrolparameters().layout(), &qdcustomfielddef().layout(),
        &qdcustomfieldlistdef().layout(), &qdmrktcmp().layout(),          &qdmrktcmphistory().layout(),
        &qdmrktcmpitems().layout(),      &qdolxref().layout(),            &qdsentitems().layout(),
        &qdsinglemessageconfig().layout(), &qdsmtpaccounts().layout(),
    };
    return all;
}

// The tables and indexes the file has, by name as SQLite folds them.
QSet<QString> schemaNames(db::Connection &connection)
{
    QSet<QString> names;
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table', 'index')"),
            borrowed(connection), {}, db::adOpenStatic);
    for (; !rs.Eof(); rs.MoveNext())
        names << rs.Fields(0).toString().toLower();
    return names;
}

bool lacksAny(const QSet<QString> &names)
{
    for (const RecordLayout *l : layouts())
        if (!names.contains(l->table.toLower()))
            return true;
    for (const Index &index : Indexes)
        if (!names.contains(indexName(index).toLower()))
            return true;
    return false;
}

void createMissing(db::Connection &connection)
{
    for (const RecordLayout *l : layouts())
        connection.Execute(createTable(*l));
    for (const Index &index : Indexes)
        connection.Execute(createIndex(index));
}

// Step n takes a file from version n - 1 to version n, written against the
// shape version n - 1 left. A step that adds to a table checks first: a table
// the file lacked was made from today's declarations by the first step.
using Step = void (*)(db::Connection &);
constexpr Step Steps[] = {
    // 1: the shape of the files made before versions began; a table or index
    // such a file lacks is made.
    createMissing,
};
static_assert(std::size(Steps) == RecordSchema::CurrentVersion, "one step per version");

} // namespace

int RecordSchema::version(db::Connection &connection)
{
    db::Recordset rs;
    rs.Open(QStringLiteral("PRAGMA user_version"), borrowed(connection), {}, db::adOpenStatic);
    return rs.Eof() ? 0 : rs.Fields(0).toInt();
}

void RecordSchema::ensure(db::Connection &connection)
{
    // Most opens find the file as it should be: read only, take no write lock.
    if (version(connection) >= CurrentVersion && !lacksAny(schemaNames(connection)))
        return;
    db::Transaction transaction(connection);
    const int from = version(connection); // again, now no other program can change it
    const bool fresh = schemaNames(connection).isEmpty();
    if (!fresh)
        for (int v = from; v < CurrentVersion; ++v)
            Steps[v](connection);
    createMissing(connection);
    if (from < CurrentVersion)
        connection.Execute(QStringLiteral("PRAGMA user_version = %1").arg(CurrentVersion));
    transaction.commit();
    qCDebug(lcSupport) << "schema of" << connection.FileName() << (fresh ? "made at version" : "brought to version")
                       << std::max(from, CurrentVersion) << "from" << from;
}
