/*
 * Holds the helpers that both Access readers share: a row reset to all nulls, and column and table
 * lookups that ignore case and take the first match.
 */
#include "app/sources/access/AccessDatabase.h"

void AccessRow::resize(int columns)
{
    // Each value starts null and empty, so a column that readOnly leaves unread reads as null.
    m_values.assign(size_t(columns), QString());
    m_nulls.assign(size_t(columns), true);
}

int AccessTableRows::columnIndex(const QString &name) const
{
    for (size_t i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

bool isListedTableName(const QString &name)
{
    return !name.contains(QLatin1String("MSys"), Qt::CaseInsensitive);
}

QString findTableName(const QStringList &names, const QString &name)
{
    for (const QString &listed : names) {
        if (listed.compare(name, Qt::CaseInsensitive) == 0)
            return listed;
    }
    return QString();
}
