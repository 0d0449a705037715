#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>

struct sqlite3_stmt;

namespace db {

class Connection;

// A statement's columns as a recordset reads them: names (found without
// regard to case) and which columns hand stored date-times back as such.
// Folding and hashing every name costs more than reading a one-row result,
// so the connection keeps the map of each cached statement; it is used
// again only while the statement still gives the same names and types
// (a change of the schema prepares the statement anew).
struct ColumnMap
{
    ColumnMap() = default;
    explicit ColumnMap(sqlite3_stmt *stmt);
    bool describes(sqlite3_stmt *stmt) const;

    QList<QByteArray> rawNames; // as SQLite gives them
    QList<QByteArray> declaredTypes; // a null one for an expression
    QStringList names;
    QHash<QString, int> index;      // lower-case name -> first column of that name
    QHash<QString, int> exactIndex; // the query's own spelling -> the same column
    QVector<bool> dateColumns;      // handing stored date-times back as such (readsDates)
};

// Cursor types as the callers name them.
enum CursorType { adOpenForwardOnly = 0, adOpenKeyset = 1, adOpenDynamic = 2, adOpenStatic = 3 };

// The rows of one query. Static and keyset recordsets read every row when
// they open, so RecordCount is exact at once and later writes to the same
// table do not disturb the loop; a forward-only recordset reads as it moves.
// Fields() gives Null (an invalid QVariant) or a typed value: QString, int or
// qlonglong, double, or QDateTime for stored date-times.
class Recordset
{
public:
    Recordset() = default;
    ~Recordset();
    Recordset(const Recordset &) = delete;
    Recordset &operator=(const Recordset &) = delete;

    // Throws HbqdError when the statement cannot run. The lock type and the
    // command type are accepted for the callers' sake and play no part.
    void Open(const QString &sql, const std::shared_ptr<Connection> &connection,
              int cursorType = adOpenForwardOnly, int lockType = 3, int commandType = 1);
    // The same with values bound to the "?" of the statement, in order.
    void Open(const QString &sql, const std::shared_ptr<Connection> &connection,
              const QVariantList &params, int cursorType = adOpenForwardOnly);
    void Close();

    int State() const { return m_open ? 1 : 0; }
    // True when there is no current row. (The old name EOF is a C macro.)
    bool Eof() const;
    void MoveNext();
    // Exact for static and keyset recordsets; -1 for forward-only ones.
    int RecordCount() const;

    // The field of the current row named so, without regard to case; throws
    // when the row has no such field or there is no current row.
    QVariant Fields(const QString &name) const;
    QVariant Fields(int index) const;
    // The current row's field as the UTF-8 text the file holds (a number as
    // its text), without making a QVariant: the way through for long reads.
    // A Null field gives a null view. The view lives until the next move.
    // Forward-only recordsets only; the others throw.
    QByteArrayView TextField(int index) const;
    int FieldCount() const { return m_columns ? int(m_columns->names.size()) : 0; }

private:
    void openImpl(const QString &sql, const std::shared_ptr<Connection> &connection,
                  const QVariantList &params, int cursorType);
    void step();
    QVariant columnValue(int col) const;
    int indexOf(const QString &name) const;

    std::shared_ptr<Connection> m_connection;
    sqlite3_stmt *m_stmt = nullptr; // live statement of a forward-only read
    bool m_open = false;
    bool m_materialised = false;
    bool m_atEnd = true;
    std::shared_ptr<const ColumnMap> m_columns;
    QVector<QVector<QVariant>> m_rows;
    int m_row = 0;
};

} // namespace db
