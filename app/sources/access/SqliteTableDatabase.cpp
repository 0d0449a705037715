/*
 * Reads a SQLite file through the AccessDatabase interface. open checks the file's header and
 * opens it read-only. SqliteDatabase lists its tables once, when it is built, and openTable first
 * counts a table's rows and then prepares the SELECT that SqliteRows steps through. Column kinds
 * come from the declared types. A table name reaches SQL only after findTableName has matched it
 * against the listed names, and then only through quotedIdentifier.
 */
#include "app/sources/access/SqliteTableDatabase.h"

#include "hbQDSupport/core/RegularFile.h"

#include <QFile>
#include <sqlite3.h>

namespace {

// Maps a declared SQLite type to a column kind by comparing its trimmed, upper-case text: "
// integer " gives "INTEGER", which starts with "INT" and so is Integer; "DATETIME" is DateTime;
// "VARCHAR(40)" matches nothing and falls through to Text.
AccessColumn::Kind kindOf(const QString &declared)
{
    const QString type = declared.trimmed().toUpper();
    if (type == QLatin1String("YESNO") || type == QLatin1String("BOOLEAN") || type == QLatin1String("BIT"))
        return AccessColumn::Kind::Boolean;
    if (type.startsWith(QLatin1String("DATE")))
        return AccessColumn::Kind::DateTime;
    if (type.startsWith(QLatin1String("INT")) || type == QLatin1String("LONG") || type == QLatin1String("COUNTER"))
        return AccessColumn::Kind::Integer;
    if (type == QLatin1String("REAL") || type == QLatin1String("DOUBLE") || type == QLatin1String("FLOAT")
        || type == QLatin1String("SINGLE") || type == QLatin1String("CURRENCY"))
        return AccessColumn::Kind::Real;
    if (type == QLatin1String("BLOB") || type == QLatin1String("BINARY") || type.startsWith(QLatin1String("OLE")))
        return AccessColumn::Kind::Other;
    return AccessColumn::Kind::Text;
}

QString columnText(sqlite3_stmt *statement, int column)
{
    // The text is fetched before its byte count so that the count matches the UTF-8 form; a NULL
    // gives a null pointer and 0 bytes, which become an empty string.
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
    return QString::fromUtf8(text, sqlite3_column_bytes(statement, column));
}

// A name the catalog gave, as an SQL identifier: the only way a table's
// name reaches a statement here.
QString quotedIdentifier(const QString &name)
{
    QString quoted = name;
    // Each embedded quote is doubled and the whole name wrapped: a"b becomes "a""b".
    quoted.replace(u'"', QLatin1String("\"\""));
    return u'"' + quoted + u'"';
}

struct Statement {
    sqlite3_stmt *handle = nullptr;
    ~Statement() { sqlite3_finalize(handle); }
};

class SqliteRows : public AccessTableRows
{
public:
    // Takes ownership of the prepared statement, which is finalized either when next reaches the
    // end or in the destructor.
    SqliteRows(std::vector<AccessColumn> columns, qint64 rowCount, sqlite3_stmt *statement) : m_statement(statement)
    {
        m_columns = std::move(columns);
        m_rowCount = rowCount;
        m_row.resize(int(m_columns.size()));
    }
    ~SqliteRows() override { sqlite3_finalize(m_statement); }

    bool next() override
    {
        if (!m_statement)
            return false;
        // SQLITE_DONE ends the table cleanly; any other code is stored as errorText, so failed()
        // turns true. The statement is released at once, and later calls stop at the null check.
        const int step = sqlite3_step(m_statement);
        if (step != SQLITE_ROW) {
            if (step != SQLITE_DONE)
                m_errorText = QString::fromUtf8(sqlite3_errstr(step));
            sqlite3_finalize(m_statement);
            m_statement = nullptr;
            return false;
        }
        for (int i = 0; i < int(m_columns.size()); ++i) {
            // An Other column is null whatever it stores. A Boolean is read as an integer, so 1
            // and Jet's -1 both give "true" and 0 gives "false".
            if (sqlite3_column_type(m_statement, i) == SQLITE_NULL
                || m_columns[size_t(i)].kind == AccessColumn::Kind::Other) {
                m_row.setNull(i);
            } else if (m_columns[size_t(i)].kind == AccessColumn::Kind::Boolean) {
                m_row.set(i,
                          sqlite3_column_int64(m_statement, i) != 0 ? QStringLiteral("true") : QStringLiteral("false"));
            } else {
                // Integer, Real, Date and Text values all come back in SQLite's own text form for
                // the stored value.
                m_row.set(i, columnText(m_statement, i));
            }
        }
        return true;
    }

private:
    sqlite3_stmt *m_statement;
};

class SqliteDatabase : public AccessDatabase
{
public:
    explicit SqliteDatabase(sqlite3 *db) : m_db(db)
    {
        Statement list;
        // If the prepare fails, the handle stays null, the loop never runs and the database lists
        // no tables. Ordering by rowid keeps the schema's creation order, and the sqlite_ tables
        // are skipped.
        sqlite3_prepare_v2(m_db, "SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY rowid", -1, &list.handle,
                           nullptr);
        while (list.handle && sqlite3_step(list.handle) == SQLITE_ROW) {
            const QString name = columnText(list.handle, 0);
            if (!name.startsWith(QLatin1String("sqlite_")) && isListedTableName(name))
                m_tables << name;
        }
    }
    ~SqliteDatabase() override { sqlite3_close(m_db); }

    QStringList tableNames() const override { return m_tables; }

    std::vector<AccessColumn> columns(const QString &table) override
    {
        std::vector<AccessColumn> found;
        const QString name = findTableName(m_tables, table);
        if (name.isEmpty())
            return found;
        Statement info;
        if (sqlite3_prepare_v2(m_db, "SELECT name, type FROM pragma_table_info(?) ORDER BY cid", -1, &info.handle,
                               nullptr)
            != SQLITE_OK)
            return found;
        const QByteArray utf8 = name.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so the local buffer may go out of scope.
        sqlite3_bind_text(info.handle, 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(info.handle) == SQLITE_ROW)
            found.push_back({columnText(info.handle, 0), kindOf(columnText(info.handle, 1))});
        return found;
    }

    std::unique_ptr<AccessTableRows> openTable(const QString &table) override
    {
        const QString name = findTableName(m_tables, table);
        if (name.isEmpty())
            return nullptr;
        std::vector<AccessColumn> tableColumns = columns(name);
        const QByteArray from = (QStringLiteral(" FROM ") + quotedIdentifier(name)).toUtf8();
        Statement count;
        // The row count is taken by a separate statement before the read, and becomes rowCount.
        if (sqlite3_prepare_v2(m_db, "SELECT count(*)" + from, -1, &count.handle, nullptr) != SQLITE_OK
            || sqlite3_step(count.handle) != SQLITE_ROW)
            return nullptr;
        const qint64 rows = sqlite3_column_int64(count.handle, 0);
        sqlite3_stmt *select = nullptr;
        // Ordering by rowid returns rows in the table's rowid order; a table without a rowid fails
        // to prepare here, so openTable returns nothing.
        if (sqlite3_prepare_v2(m_db, "SELECT *" + from + " ORDER BY rowid", -1, &select, nullptr) != SQLITE_OK) {
            sqlite3_finalize(select);
            return nullptr;
        }
        return std::make_unique<SqliteRows>(std::move(tableColumns), rows, select);
    }

private:
    sqlite3 *m_db;
    QStringList m_tables;
};

} // namespace

namespace SqliteTableDatabase {

std::unique_ptr<AccessDatabase> open(const QString &path, AccessDatabase::OpenFailure &failure)
{
    QFile file(path);
    if (!RegularFile::openForReading(file)) {
        failure = AccessDatabase::OpenFailure::NotReadable;
        return nullptr;
    }
    // A file shorter than 16 bytes reads fewer bytes, fails the comparison and counts as
    // NotDatabase.
    if (file.read(16) != QByteArray("SQLite format 3\0", 16)) {
        failure = AccessDatabase::OpenFailure::NotDatabase;
        return nullptr;
    }
    file.close();
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // sqlite3_open_v2 can hand back a handle even when it fails, so it is closed before
        // returning.
        sqlite3_close(db);
        failure = AccessDatabase::OpenFailure::NotDatabase;
        return nullptr;
    }
    failure = AccessDatabase::OpenFailure::None;
    // From here on SqliteDatabase owns the handle and closes it in its destructor.
    return std::make_unique<SqliteDatabase>(db);
}

} // namespace SqliteTableDatabase
