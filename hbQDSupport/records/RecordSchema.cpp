#include "hbQDSupport/records/RecordSchema.h"

#include "hbQDSupport/db/Connection.h"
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

#include <QStringList>

namespace {

struct Index {
    const char *table;
    QStringList columns;
};

const Index Indexes[] = {
    {"qdclients", {"EMail"}},
    {"qdclientsmrktcmp", {"CampaignRecID", "EffectiveDate"}},
    {"qdclientsmrktcmp", {"Account"}},
    {"qdmrktcmpitems", {"CampaignRecID", "Interval"}},
    {"qdmrktcmphistory", {"CampaignRecID"}},
    {"qdsentitems", {"CampaignRecID", "CampaignItemRecID", "Account"}},
    {"qdsentitems", {"Account"}},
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

QString createIndex(const Index &index)
{
    const QString table = QString::fromLatin1(index.table);
    QStringList quoted;
    for (const QString &c : index.columns)
        quoted << quotedName(c);
    return QStringLiteral("CREATE INDEX IF NOT EXISTS ix_%1_%2 ON %1 (%3)")
        .arg(table, index.columns.join(u'_'), quoted.join(QStringLiteral(", ")));
}

} // namespace

void RecordSchema::ensure(db::Connection &connection)
{
    const RecordLayout *layouts[] = {
        &qdcatalogitem().layout(),       &qdclients().layout(),           &qdclientscustom().layout(),
        &qdclientsmrktcmp().layout(),    &qdcontrolparameters().layout(), &qdcustomfielddef().layout(),
        &qdcustomfieldlistdef().layout(), &qdmrktcmp().layout(),          &qdmrktcmphistory().layout(),
        &qdmrktcmpitems().layout(),      &qdolxref().layout(),            &qdsentitems().layout(),
        &qdsinglemessageconfig().layout(), &qdsmtpaccounts().layout(),
    };
    db::Transaction transaction(connection);
    for (const RecordLayout *l : layouts)
        connection.Execute(createTable(*l));
    for (const Index &index : Indexes)
        connection.Execute(createIndex(index));
    transaction.commit();
}
