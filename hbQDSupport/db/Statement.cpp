/*
 * Wraps one cached SQLite statement for loops that bind and step many times. The constructor takes
 * the statement from the connection and notes, per column, whether a 19-byte stored text there is
 * read back as a date-time. bind, execute and next drive the statement, and value, isText, text
 * and integer read the current row. execute and next reset the statement at the end so it can be
 * bound and run again. On a failing step, fail throws HbqdError, and the destructor hands the
 * statement back to the connection.
 */
#include "hbQDSupport/db/Statement.h"

#include "hbQDSupport/core/DateValues.h"
#include "hbQDSupport/core/HbqdError.h"
#include "hbQDSupport/db/Connection.h"

#include <limits>
#include <sqlite3.h>

namespace db {

bool readsDates(sqlite3_stmt *stmt, int column)
{
    const char *decl = sqlite3_column_decltype(stmt, column);
    if (!decl)
        return true; // an expression (MAX(EffectiveDate)): told by the stored form alone
    // The match is a substring test on the upper-cased declared type, so DATE, DATETIME and
    // TIMESTAMP all qualify, while TEXT and INTEGER do not.
    const QByteArray d = QByteArray(decl).toUpper();
    return d.contains("DATE") || d.contains("TIME");
}

QVariant columnValue(sqlite3_stmt *stmt, int column, bool readsDates)
{
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_INTEGER: {
        const qint64 v = sqlite3_column_int64(stmt, column);
        // Values that fit in 32 bits come back as int; 3000000000 exceeds 2147483647 and stays a
        // qlonglong.
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
            return QVariant(int(v));
        return QVariant(qlonglong(v));
    }
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, column));
    case SQLITE_BLOB: {
        const auto *data = static_cast<const char *>(sqlite3_column_blob(stmt, column));
        return QVariant(QByteArray(data, sqlite3_column_bytes(stmt, column)));
    }
    // Only text reaches here. 19 bytes is the length of 'YYYY-MM-DD HH:MM:SS'. Such a text that
    // does not parse as a date still falls through to a QString.
    default: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
        const int size = sqlite3_column_bytes(stmt, column);
        if (size == 19 && readsDates) {
            const QDateTime dt = DateValues::fromStoredText(QByteArrayView(text, size));
            if (dt.isValid())
                return QVariant(dt);
        }
        return QVariant(QString::fromUtf8(text, size));
    }
    }
}

Statement::Statement(Connection &connection, const QString &sql)
    : m_connection(connection), m_stmt(connection.acquireStatement(sql))
{
    const int n = sqlite3_column_count(m_stmt);
    // A write has no result columns, so the array stays empty.
    m_dateColumns.resize(n);
    for (int c = 0; c < n; ++c)
        m_dateColumns[c] = readsDates(m_stmt, c);
}

Statement::~Statement()
{
    m_connection.releaseStatement(m_stmt);
}

void Statement::bind(int index, const QString &text)
{
    bindText(m_stmt, index, text);
}

void Statement::bind(int index, double number)
{
    sqlite3_bind_double(m_stmt, index, number);
}

void Statement::bind(int index, qint64 number)
{
    sqlite3_bind_int64(m_stmt, index, number);
}

void Statement::fail()
{
    // The reason is taken before the reset, which would replace it.
    const QString reason = failureReason(m_connection.handle());
    // The reset leaves the cached statement usable again once the exception has passed.
    sqlite3_reset(m_stmt);
    throw HbqdError(HbqdError::CommandFailed, reason);
}

int Statement::execute()
{
    int rc;
    // Any rows a write returns are stepped past and dropped; only SQLITE_DONE counts as success.
    while ((rc = sqlite3_step(m_stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        fail();
    sqlite3_reset(m_stmt);
    // sqlite3_changes reports the connection's most recently completed insert, update or delete,
    // which after the loop above is this statement.
    return sqlite3_changes(m_connection.handle());
}

bool Statement::next()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        fail();
    sqlite3_reset(m_stmt);
    return false;
}

QVariant Statement::value(int column) const
{
    return columnValue(m_stmt, column, m_dateColumns[column]);
}

bool Statement::isText(int column) const
{
    // Mirrors value(): a 19-byte text in a date column may come back as a QDateTime, so it is
    // excluded even when it would not parse.
    return sqlite3_column_type(m_stmt, column) == SQLITE_TEXT
           && !(m_dateColumns[column] && sqlite3_column_bytes(m_stmt, column) == 19);
}

QByteArrayView Statement::text(int column) const
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    // SQLite gives a null pointer for a Null field, which becomes a null view.
    return text ? QByteArrayView(text, sqlite3_column_bytes(m_stmt, column)) : QByteArrayView();
}

qint64 Statement::integer(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

} // namespace db
