#pragma once

#include <QString>
#include <QVariantList>
#include <vector>

namespace db {
class Connection;
}
class RecordBase;
class RecordLayout;
class idgen;

// Inserts new rows of one table exactly as the record class's SaveData
// inserts a new record (every column written; the columns not given keep a
// new object's value; a new key), without the key test and the object per
// row that SaveData costs: for bulk work such as an import, inside the
// caller's transaction.
class RecordInsert
{
public:
    // prototype: a new object of the table's record class.
    explicit RecordInsert(const RecordBase &prototype);

    // The place of a column (by property name, case ignored) for set(); -1
    // when the table has none.
    int column(const QString &name) const;
    // The value of a column for the next insert, in the column's kind (a
    // date-time may be given as its stored text).
    void set(int column, const QVariant &value) { m_values[size_t(m_parameterOf[size_t(column)])] = value; }
    // Inserts the row and gives its new key; every value given since the
    // last insert returns to the new object's. Throws HbqdError when the
    // database refuses, and for a text holding a NUL character, which the
    // column could not keep.
    QString insert(db::Connection &connection, idgen &ids);

private:
    const RecordLayout &m_layout;
    QVariantList m_defaults; // the key first, then the other columns in order
    QVariantList m_values;
    std::vector<int> m_parameterOf; // a column's place in the values
};
