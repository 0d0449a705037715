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
    int FieldCount() const { return int(m_names.size()); }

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
    QStringList m_names;
    QHash<QString, int> m_index;      // lower-case name -> first column of that name
    QHash<QString, int> m_exactIndex; // the query's own spelling -> the same column
    QVector<bool> m_dateColumns;     // handing stored date-times back as such (readsDates)
    QVector<QVector<QVariant>> m_rows;
    int m_row = 0;
};

} // namespace db
