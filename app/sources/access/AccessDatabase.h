#pragma once

#include <QString>
#include <QList>
#include <QStringList>
#include <memory>
#include <vector>

// An Access (Jet) database as the imports read it: its user tables, a
// table's columns, and its rows one at a time with every value as text or
// null. Read only. Two implementations stand behind it: MdbDatabase over
// libmdb for real .mdb files, and SqliteTableDatabase over a SQLite file,
// which tests use where a table is clearer written as SQL.
//
// Tables are found by name among those the catalog lists; no statement is
// ever built from a name, so a quote or bracket in a name changes nothing.

// One column of a table, in the table's own order.
struct AccessColumn {
    enum class Kind {
        Text,     // text and memo
        Integer,  // byte, integer, long integer, auto-number
        Real,     // single, double, currency, decimal
        Boolean,  // yes/no
        DateTime, // date/time
        Other,    // binary, OLE object, replication ID: always null
    };

    QString name;
    Kind kind = Kind::Text;
};

// The values of one row, column by column. A value's text is
// - for text: as stored;
// - for numbers: digits with "." as the decimal separator, whatever the
//   locale ("42", "-3.5");
// - for yes/no: "true" or "false", whatever the file stores for true;
// - for dates: "yyyy-MM-dd HH:mm:ss" (Jet's date zero is 1899-12-30);
// - for Other: always null.
class AccessRow
{
public:
    int size() const { return int(m_values.size()); }
    const QString &text(int column) const { return m_values[size_t(column)]; }
    bool isNull(int column) const { return m_nulls[size_t(column)]; }

    // For the implementations.
    void resize(int columns);
    void set(int column, const QString &text) { m_values[size_t(column)] = text, m_nulls[size_t(column)] = false; }
    void setNull(int column) { m_values[size_t(column)].clear(), m_nulls[size_t(column)] = true; }

private:
    std::vector<QString> m_values;
    std::vector<bool> m_nulls;
};

// The rows of one table, read forward once.
class AccessTableRows
{
public:
    virtual ~AccessTableRows() = default;

    const std::vector<AccessColumn> &columns() const { return m_columns; }
    // The number of rows the table holds, as its definition records it.
    qint64 rowCount() const { return m_rowCount; }
    // The position of the column named `name` without regard to case, or -1.
    int columnIndex(const QString &name) const;

    // The columns (positions) the caller reads: the others may be left
    // null, unread. A value of one of them longer than the import's value
    // limit stops the read (failed() names the row and column), where a
    // value of another column, never used, is only cut. Until this is
    // called every column is read and none stops the read.
    virtual void readOnly(const QList<int> &) {}

    // Moves to the next row: false at the end of the table, and false too
    // when the read failed (failed() then says so). The row stays valid
    // until the next call.
    virtual bool next() = 0;
    const AccessRow &row() const { return m_row; }

    // Whether a read stopped before the table's end, and why (a damaged
    // page, fewer rows than the definition records).
    bool failed() const { return !m_errorText.isEmpty(); }
    const QString &errorText() const { return m_errorText; }

protected:
    std::vector<AccessColumn> m_columns;
    qint64 m_rowCount = 0;
    AccessRow m_row;
    QString m_errorText;
};

class AccessDatabase
{
public:
    enum class OpenFailure {
        None,
        NotReadable, // missing, a folder, a device, or refused by the system
        NotDatabase, // not a database file of this kind, or damaged
    };

    virtual ~AccessDatabase() = default;

    // The user tables in the catalog's order: every table but those whose
    // name contains "MSys" in any case (the engine's own), saved queries
    // and linked tables.
    virtual QStringList tableNames() const = 0;
    // The columns of the listed table whose name equals `table` without
    // regard to case (the first such); empty when there is none.
    virtual std::vector<AccessColumn> columns(const QString &table) = 0;
    // Opens the listed table named `table` (as columns() finds it) for a
    // read; nothing when there is no such table or it cannot be read.
    virtual std::unique_ptr<AccessTableRows> openTable(const QString &table) = 0;
};

// Opens a database file; nothing, with the reason in `failure`, when it is
// not one. Only a regular file is opened.
using AccessDatabaseOpener = std::unique_ptr<AccessDatabase> (*)(const QString &path,
                                                                 AccessDatabase::OpenFailure &failure);

// Whether `name` is a table the imports list (no "MSys" anywhere, any case).
bool isListedTableName(const QString &name);
// The first of `names` that equals `name` without regard to case; empty
// when none does.
QString findTableName(const QStringList &names, const QString &name);
