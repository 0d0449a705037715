#include "hbQDSupport/db/Recordset.h"

#include "hbQDSupport/db/Connection.h"
#include "hbQDSupport/db/Statement.h"
#include "hbQDSupport/core/DateValues.h"
#include "hbQDSupport/core/HbqdError.h"

#include <sqlite3.h>

namespace db {

ColumnMap::ColumnMap(sqlite3_stmt *stmt)
{
    const int n = sqlite3_column_count(stmt);
    dateColumns.fill(false, n);
    for (int c = 0; c < n; ++c) {
        rawNames << QByteArray(sqlite3_column_name(stmt, c));
        const char *declared = sqlite3_column_decltype(stmt, c);
        declaredTypes << (declared ? QByteArray(declared) : QByteArray());
        const QString name = QString::fromUtf8(rawNames.last());
        names << name;
        const QString folded = name.toLower();
        if (!index.contains(folded))
            index.insert(folded, c);
        if (!exactIndex.contains(name) && index.value(folded) == c)
            exactIndex.insert(name, c);
        dateColumns[c] = readsDates(stmt, c);
    }
}

bool ColumnMap::describes(sqlite3_stmt *stmt) const
{
    const int n = sqlite3_column_count(stmt);
    if (n != rawNames.size())
        return false;
    for (int c = 0; c < n; ++c) {
        const char *name = sqlite3_column_name(stmt, c);
        const char *declared = sqlite3_column_decltype(stmt, c);
        if (!name || rawNames[c] != name)
            return false;
        if (declared ? declaredTypes[c].isNull() || declaredTypes[c] != declared : !declaredTypes[c].isNull())
            return false;
    }
    return true;
}

Recordset::~Recordset()
{
    Close();
}

void Recordset::Open(const QString &sql, const std::shared_ptr<Connection> &connection, int cursorType,
                     int lockType, int commandType)
{
    Q_UNUSED(lockType);
    Q_UNUSED(commandType);
    openImpl(sql, connection, {}, cursorType);
}

void Recordset::Open(const QString &sql, const std::shared_ptr<Connection> &connection,
                     const QVariantList &params, int cursorType)
{
    openImpl(sql, connection, params, cursorType);
}

void Recordset::openImpl(const QString &sql, const std::shared_ptr<Connection> &connection,
                         const QVariantList &params, int cursorType)
{
    Close();
    if (!connection || connection->State() != 1)
        throw HbqdError(HbqdError::ObjectClosed,
                        QStringLiteral("Operation is not allowed when the object is closed."));
    sqlite3_stmt *stmt = connection->acquireStatement(sql);
    for (int i = 0; i < params.size(); ++i)
        bindValue(stmt, i + 1, params[i]);

    m_connection = connection;
    m_stmt = stmt;
    m_columns = connection->columnMap(stmt);
    if (!m_columns || !m_columns->describes(stmt)) {
        m_columns = std::make_shared<const ColumnMap>(stmt);
        connection->keepColumnMap(stmt, m_columns);
    }
    const int n = int(m_columns->names.size());
    m_materialised = cursorType != adOpenForwardOnly;
    m_open = true;
    connection->attach(this);
    try {
        step();
        if (m_materialised) {
            while (!m_atEnd) {
                QVector<QVariant> row(n);
                for (int c = 0; c < n; ++c)
                    row[c] = columnValue(c);
                m_rows.push_back(std::move(row));
                step();
            }
            m_row = 0;
            m_atEnd = m_rows.isEmpty();
        }
    } catch (...) {
        Close();
        throw;
    }
}

void Recordset::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) {
        m_atEnd = false;
        return;
    }
    m_atEnd = true;
    if (rc != SQLITE_DONE) {
        const QString msg = failureReason(sqlite3_db_handle(m_stmt));
        throw HbqdError(HbqdError::CommandFailed, msg);
    }
    // Nothing more to read: give the statement back at once, so that no read
    // stays open on the file longer than it must.
    m_connection->releaseStatement(m_stmt);
    m_stmt = nullptr;
}

void Recordset::Close()
{
    if (m_stmt && m_connection)
        m_connection->releaseStatement(m_stmt);
    m_stmt = nullptr;
    if (m_connection)
        m_connection->detach(this);
    m_connection.reset();
    m_rows.clear();
    m_open = false;
    m_atEnd = true;
    m_row = 0;
}

bool Recordset::Eof() const
{
    if (!m_open)
        throw HbqdError(HbqdError::ObjectClosed,
                        QStringLiteral("Operation is not allowed when the object is closed."));
    return m_atEnd;
}

void Recordset::MoveNext()
{
    if (Eof())
        throw HbqdError(HbqdError::ItemNotFound,
                        QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."));
    if (m_materialised) {
        ++m_row;
        m_atEnd = m_row >= m_rows.size();
    } else {
        step();
    }
}

int Recordset::RecordCount() const
{
    if (!m_open)
        throw HbqdError(HbqdError::ObjectClosed,
                        QStringLiteral("Operation is not allowed when the object is closed."));
    return m_materialised ? int(m_rows.size()) : -1;
}

int Recordset::indexOf(const QString &name) const
{
    // Callers nearly always spell a name as the query does: look that up
    // first, without making a folded copy of the name on every read.
    static const ColumnMap none;
    const ColumnMap &columns = m_columns ? *m_columns : none;
    const auto exact = columns.exactIndex.constFind(name);
    if (exact != columns.exactIndex.constEnd())
        return *exact;
    const auto it = columns.index.constFind(name.toLower());
    if (it == columns.index.constEnd())
        throw HbqdError(HbqdError::ItemNotFound,
                        QStringLiteral("Item cannot be found in the collection corresponding to the "
                                       "requested name or ordinal: %1").arg(name));
    return *it;
}

QVariant Recordset::Fields(const QString &name) const
{
    return Fields(indexOf(name));
}

QVariant Recordset::Fields(int index) const
{
    if (Eof())
        throw HbqdError(HbqdError::ItemNotFound,
                        QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."));
    if (index < 0 || index >= m_columns->names.size())
        throw HbqdError(HbqdError::ItemNotFound, QStringLiteral("No field at position %1").arg(index));
    return m_materialised ? m_rows[m_row][index] : columnValue(index);
}

QByteArrayView Recordset::TextField(int index) const
{
    if (m_materialised)
        throw HbqdError(HbqdError::InvalidArgument,
                        QStringLiteral("TextField reads forward-only recordsets only."));
    if (Eof())
        throw HbqdError(HbqdError::ItemNotFound,
                        QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."));
    if (index < 0 || index >= m_columns->names.size())
        throw HbqdError(HbqdError::ItemNotFound, QStringLiteral("No field at position %1").arg(index));
    // Only Null gives no text (an empty text is "", not a null pointer).
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, index));
    return text ? QByteArrayView(text, sqlite3_column_bytes(m_stmt, index)) : QByteArrayView();
}

QVariant Recordset::columnValue(int col) const
{
    return db::columnValue(m_stmt, col, m_columns->dateColumns[col]);
}

} // namespace db
