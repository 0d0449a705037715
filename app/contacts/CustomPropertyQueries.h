#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace db {
class Connection;
}
class idgen;
class qdclientscustom;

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
// A property's stored choices (TextValue) in the order Seq, TextValue.
QStringList choices(const Connection &connection, const QString &propertyKey);
// The property's pick list as the value windows offer it (no query for
// yes/no properties and those without a list).
QStringList pickList(const Connection &connection, const CustomProperty &property);

// The value rows of some contacts, read in one query and kept in the read
// order (by CustomRecID); the first row of a contact and a property is the
// one shown, updated or deleted, as with a search from the first row.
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
    // What a save wrote, so that a contact listed twice finds it again.
    void remember(const qdclientscustom &row);
    void forget(const QString &account, const QString &propertyKey);

private:
    // Reads the rows whose keyColumn is one of keys.
    void load(const Connection &connection, const char *keyColumn, const QStringList &keys);

    std::vector<std::unique_ptr<qdclientscustom>> m_rows;
    QHash<QString, const qdclientscustom *> m_first; // folded account + '\n' + folded key
};

// Single-row writes of the save loops; the caller holds the transaction.
void deleteValue(const Connection &connection, const QString &valueKey);
// Writes all four value columns of the row with the row's key.
void updateValue(const Connection &connection, const qdclientscustom &row);
// Inserts the row under a new key from the generator, which the row then holds.
void insertValue(const Connection &connection, idgen &ids, qdclientscustom &row);

// A definition, its choices and every contact's value of it, in one transaction.
void deleteProperty(const Connection &connection, const QString &propertyKey);
// Sets the display positions of definitions, one transaction.
void setSequences(const Connection &connection, const std::vector<std::pair<QString, qint32>> &sequences);

} // namespace CustomPropertyQueries
