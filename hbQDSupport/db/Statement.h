#pragma once

#include <QByteArrayView>
#include <QString>
#include <QVarLengthArray>
#include <QVariant>

struct sqlite3_stmt;

namespace db {

class Connection;

// One statement from the connection's cache, held by a loop that reads or
// writes many rows: values are bound one at a time and fields read where
// they lie, with no QVariant list per write and no QVariant per field. What
// it binds and reads is what Connection::Execute binds and Recordset reads
// for the same values. Given back to the cache when destroyed.
class Statement
{
public:
    // Throws HbqdError when the statement cannot be prepared.
    Statement(Connection &connection, const QString &sql);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    // Binds to the "?" at index (from 1), as bindValue binds the same value.
    void bind(int index, const QString &text);
    void bind(int index, double number);
    void bind(int index, qint64 number);

    // Runs a write to its end and makes the statement ready to be bound and
    // run again. Returns the number of rows changed. Throws.
    int execute();

    // Steps a read: true at a row, false at the end (the statement is then
    // ready to run again). Throws.
    bool next();

    // Fields of the current row, from 0.
    // The field as Recordset::Fields gives it.
    QVariant value(int column) const;
    // True when value() surely gives a QString, which text() then holds.
    bool isText(int column) const;
    // The UTF-8 text the file holds (a number as its text); a null view for
    // Null. The view lives until the next step.
    QByteArrayView text(int column) const;
    qint64 integer(int column) const;

private:
    [[noreturn]] void fail();

    Connection &m_connection;
    sqlite3_stmt *m_stmt = nullptr;
    QVarLengthArray<bool, 16> m_dateColumns;
};

// True when a text of the stored date form in the column is handed back as a
// date-time: the column is declared a date or time, or is an expression.
bool readsDates(sqlite3_stmt *stmt, int column);
// The field of the statement's current row as a QVariant: Null (invalid),
// int or qlonglong, double, QByteArray for a blob, a QDateTime for a stored
// date-time where the column readsDates, else QString.
QVariant columnValue(sqlite3_stmt *stmt, int column, bool readsDates);

} // namespace db
