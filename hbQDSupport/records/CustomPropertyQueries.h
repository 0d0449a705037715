#pragma once

#include "hbQDSupport/db/Statement.h"
#include "hbQDSupport/records/qdclientscustom.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace db {
class Connection;
}
class idgen;

// The statements of the custom property windows, in one place, every key and
// value bound. All of them throw HbqdError when the database cannot answer;
// the multi-row changes run in one transaction each.
namespace CustomPropertyQueries {

using Connection = std::shared_ptr<db::Connection>;

// One definition row as every list of properties reads it.
struct CustomProperty
{
    QString RecID;
    QString Caption;
    int FieldType = 0;
    int FieldListType = 0;
    qint32 Seq = 0;
};

// Every definition in the order Seq, Caption.
std::vector<CustomProperty> definitions(const Connection &connection);
// One definition; none when no row has the key.
std::optional<CustomProperty> definition(const Connection &connection, const QString &key);

// Every definition with the pick list the value windows offer for it, read
// once when such a window starts.
struct PropertyTable
{
    std::vector<CustomProperty> properties;
    std::vector<QStringList> pickLists;

    void read(const Connection &connection);
    int size() const { return int(properties.size()); }
    // Index from 0; an empty list out of range.
    QStringList pickList(int index) const;
};

// One stored pick-list choice.
struct Choice
{
    QString RecID;
    QString CustomRecID;
    qint32 Seq = 0;
    QString TextValue;
};
// A property's choices in the order Seq alone, as the definition wizard shows them.
std::vector<Choice> storedChoices(const Connection &connection, const QString &propertyKey);
// A property's stored choices (TextValue) in the order Seq, TextValue.
QStringList choices(const Connection &connection, const QString &propertyKey);
// The property's pick list as the value windows offer it (no query for
// yes/no properties and those without a list).
QStringList pickList(const Connection &connection, const CustomProperty &property);

// The value rows of some contacts, read in one query; the first row of a
// contact and a property (the earliest stored) is the one shown, updated or
// deleted, as with a search from the first row. Only first rows are kept.
class ValueRows
{
public:
    ValueRows(const Connection &connection, const QStringList &accounts);
    // Every contact's rows of these properties (the list builder's read).
    struct OfProperties {
        QStringList keys;
    };
    ValueRows(const Connection &connection, const OfProperties &properties);
    ~ValueRows();
    // Null when the contact has no row for the property.
    const qdclientscustom *find(const QString &account, const QString &propertyKey) const;
    // The same row, for a save that writes it and then writes over it here.
    qdclientscustom *find(const QString &account, const QString &propertyKey);
    // What a save wrote, so that a contact listed twice finds it again.
    void remember(const qdclientscustom &row);
    void forget(const QString &account, const QString &propertyKey);

private:
    // Reads the rows whose keyColumn is one of keys.
    void load(const Connection &connection, const char *keyColumn, const QStringList &keys);

    // A contact and a property key, equal as the database's NOCASE finds them
    // equal. The texts are a kept row's own (or, to look one up, the
    // caller's), so no folded copy is made.
    struct Key
    {
        const QString *account;
        const QString *property;
        size_t hash;
        // The table compares every key on a bucket's way: the hashes first.
        bool operator==(const Key &other) const { return hash == other.hash && equalTexts(other); }
        bool equalTexts(const Key &other) const;
    };
    friend size_t qHash(const Key &key, size_t seed) { return key.hash ^ seed; }
    static size_t hashOf(size_t accountHash, size_t propertyHash);
    static Key keyOf(const QString &account, const QString &propertyKey);

    struct First
    {
        qdclientscustom *row = nullptr;
        qint64 rowid = 0; // its place in the table; a row this object wrote comes last
    };
    std::deque<qdclientscustom> m_rows; // a deque: the rows stay where the keys point
    QHash<Key, First> m_first;
};

// Single-row writes of the save loops; the caller holds the transaction.
void deleteValue(const Connection &connection, const QString &valueKey);
// Writes all four value columns of the row with the row's key.
void updateValue(const Connection &connection, const qdclientscustom &row);
// The same through one statement held for a save loop.
class ValueUpdates
{
public:
    explicit ValueUpdates(const Connection &connection);
    void write(const qdclientscustom &row);

private:
    db::Statement m_update;
};
// Inserts the row under a new key from the generator, which the row then holds.
void insertValue(const Connection &connection, idgen &ids, qdclientscustom &row);

// Single-row writes of the definition wizard's save; the caller holds the
// transaction. A new definition takes its key from the generator and Seq 0;
// an update keeps the stored Seq.
void insertDefinition(const Connection &connection, idgen &ids, CustomProperty &property);
void updateDefinition(const Connection &connection, const CustomProperty &property);
void deleteChoice(const Connection &connection, const QString &choiceKey);
void updateChoice(const Connection &connection, const Choice &choice);
void insertChoice(const Connection &connection, idgen &ids, Choice &choice);

// A definition, its choices and every contact's value of it, in one transaction.
void deleteProperty(const Connection &connection, const QString &propertyKey);
// Sets the display positions of definitions, one transaction.
void setSequences(const Connection &connection, const std::vector<std::pair<QString, qint32>> &sequences);

} // namespace CustomPropertyQueries
