/*
 * Inserts rows of one table by binding a single value list to the layout's insert statement, with
 * no record object per row. The constructor takes the defaults from the prototype, key first, and
 * maps each column to its place in that list; set writes through the map. insert draws a new key
 * and executes the statement, and afterwards the list returns to the defaults whether the insert
 * worked or failed.
 */
#include "hbQDSupport/records/RecordInsert.h"

#include "hbQDSupport/core/HbqdError.h"
#include "hbQDSupport/db/Connection.h"
#include "hbQDSupport/records/RecordBase.h"
#include "hbQDSupport/records/idgen.h"

RecordInsert::RecordInsert(const RecordBase &prototype) : m_layout(prototype.layout())
{
    m_parameterOf.resize(size_t(m_layout.columns.size()));
    m_defaults << QVariant();
    m_parameterOf[size_t(m_layout.keyIndex)] = 0;
    for (int i = 0; i < m_layout.columns.size(); ++i) {
        if (i == m_layout.keyIndex)
            continue;
        // With columns A, K, B and the key at index 1, m_parameterOf becomes {1, 0, 2}, matching
        // "(K, A, B)".
        m_parameterOf[size_t(i)] = int(m_defaults.size());
        m_defaults << m_layout.columns[i].boundValue(m_layout.columns[i].get(prototype));
    }
    m_values = m_defaults;
}

int RecordInsert::column(const QString &name) const
{
    for (int i = 0; i < m_layout.columns.size(); ++i)
        if (m_layout.columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString RecordInsert::insert(db::Connection &connection, idgen &ids)
{
    // The NUL check runs before a key is drawn, so a refused row uses up no key.
    for (int i = 0; i < m_layout.columns.size(); ++i) {
        const QVariant &value = m_values[m_parameterOf[size_t(i)]];
        if (value.typeId() == QMetaType::QString && value.toString().contains(QChar(0))) {
            m_values = m_defaults;
            throw HbqdError(HbqdError::InvalidArgument,
                            QStringLiteral("The value of %1 holds a NUL character (code 0), which cannot be stored.")
                                .arg(m_layout.columns[i].name));
        }
    }
    const QString key = ids.GetNextRecordID();
    m_values[0] = key;
    try {
        connection.Execute(m_layout.insertStatement, m_values);
    } catch (...) {
        // The defaults are restored before rethrowing, so the next row does not inherit values
        // from the failed one.
        m_values = m_defaults;
        throw;
    }
    m_values = m_defaults;
    return key;
}
