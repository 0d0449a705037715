#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVector>
#include <type_traits>

class RecordBase;
class SQLStatement;

// The five kinds a column can be; every column of every table is one of them,
// and within a kind every column is loaded, saved, copied and written to XML
// the same way.
enum class ColumnKind { Text, Long, Integer, Single, DateTime };

template <typename V>
constexpr ColumnKind columnKindOf()
{
    if constexpr (std::is_same_v<V, QString>)
        return ColumnKind::Text;
    else if constexpr (std::is_same_v<V, qint32>)
        return ColumnKind::Long;
    else if constexpr (std::is_same_v<V, qint16>)
        return ColumnKind::Integer;
    else if constexpr (std::is_same_v<V, float>)
        return ColumnKind::Single;
    else {
        static_assert(std::is_same_v<V, QDateTime>, "a column is text, qint32, qint16, float or QDateTime");
        return ColumnKind::DateTime;
    }
}

// One column of a table as its record class declares it: the property's name
// and kind, and where the value lives in the object.
class RecordColumn
{
public:
    QString name;      // property name: the field LoadDataFromDS reads, the XML tag (upper case), Copy's name
    QString savedName; // the name the INSERT/UPDATE of SaveData writes
    QString tableName; // the name the table declares
    ColumnKind kind = ColumnKind::Text;
    bool secret = false; // kept out of XML and messages; held in the secret store

    // The value of this column in a record, typed as its kind.
    QVariant get(const RecordBase &record) const;
    // Stores a value that already has this column's kind.
    void set(RecordBase &record, const QVariant &value) const;

    // The kind's conversions.
    QVariant fromField(const QVariant &value) const;   // recordset field or Copy's source value (Null-safe)
    QVariant fromXmlText(const QString &text) const;    // element text of the record XML
    QString toXmlText(const QVariant &value) const;     // element text of the record XML
    void addTo(SQLStatement &statement, const QVariant &value) const; // the composed save's setter
    // The value SaveData binds: what addTo would write as a literal, so the
    // stored value is the same either way.
    QVariant boundValue(const QVariant &value) const;

    RecordColumn &savedAs(const QString &n) { savedName = n; return *this; }
    RecordColumn &declaredAs(const QString &n) { tableName = n; return *this; }
    RecordColumn &keptSecret() { secret = true; return *this; }

    void *(*address)(RecordBase &) = nullptr;
};

namespace RecordColumns {
template <typename T>
struct MemberOf;
template <typename C, typename V>
struct MemberOf<V C::*> {
    using Class = C;
    using Value = V;
};
} // namespace RecordColumns

// Declares a column bound to the public data member Member of a record class:
//   column<&qdmrktcmp::CampaignName>("CampaignName")
template <auto Member>
RecordColumn column(const QString &name)
{
    using M = RecordColumns::MemberOf<decltype(Member)>;
    RecordColumn c;
    c.name = c.savedName = c.tableName = name;
    c.kind = columnKindOf<typename M::Value>();
    c.address = [](RecordBase &r) -> void * { return &(static_cast<typename M::Class &>(r).*Member); };
    return c;
}

// A table as its record class declares it: name, key column and the columns
// in their fixed order (alphabetical, letter case ignored, key in its place).
class RecordLayout
{
public:
    RecordLayout(const QString &table, const QString &key, const QVector<RecordColumn> &columns);

    QString table;
    QString key;
    QString rootTag; // the table name in upper case
    QVector<RecordColumn> columns;
    int keyIndex = -1;
    int secretIndex = -1; // the one column held in the secret store, if any

    // LoadData's and SaveData's statements, one per shape, with "?" for
    // every value: the row by its key, the key test, the insert (key first,
    // then the other columns in order) and the update (the other columns in
    // order, then the key). One text each keeps one prepared statement each
    // in the connection's cache, however many rows are loaded or saved.
    QString loadQuery;
    QString keyQuery;
    QString insertStatement;
    QString updateStatement;

    const RecordColumn &keyColumn() const { return columns[keyIndex]; }
    // The column named so, letter case ignored; nullptr when none is.
    const RecordColumn *find(const QString &name) const;
};
