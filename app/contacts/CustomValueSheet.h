#pragma once

#include "hbQDSupport/records/CustomPropertyQueries.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class DataArray;
class idgen;

// The values of many contacts as one table: one row per contact (in the order
// they were added, repeats kept), the columns Account, Name and Email and
// then one column per custom property in the order Seq, Caption. Reads every
// listed contact's value rows in one query; a save writes every cell in one
// transaction (a blank cell deletes the contact's row for the property, an
// update changes only the column of the property's type).
class CustomValueSheet
{
public:
    static constexpr int FixedColumns = 3; // Account, Name, Email

    void clear();
    void add(const QString &account, const QString &email, const QString &name);
    int contactCount() const { return int(m_contacts.size()); }

    // Reads the definitions and their pick lists; fixed from then on.
    void init(const CustomPropertyQueries::Connection &connection);
    const std::vector<CustomPropertyQueries::CustomProperty> &properties() const { return m_table.properties; }
    // The property of a grid column; null for the fixed columns.
    const CustomPropertyQueries::CustomProperty *propertyOfColumn(int column) const;
    // The pick list of a grid column; empty for the fixed columns.
    QStringList pickListOfColumn(int column) const;

    // Rows 1 to the number of contacts, columns 0 to 2 + the number of
    // properties, holding the stored values as text.
    std::shared_ptr<DataArray> load(const CustomPropertyQueries::Connection &connection) const;
    // Writes one text into a column of every row.
    static void fillColumn(DataArray &rows, int column, const QString &value);
    // Writes every cell. Empty when saved; else the reason, and nothing was
    // written. progress(row, rows) runs before each row.
    QString save(const CustomPropertyQueries::Connection &connection, idgen &ids, const DataArray &rows,
                 const std::function<void(int, int)> &progress = {}) const;

private:
    struct Contact
    {
        QString account, email, name;
    };
    std::vector<Contact> m_contacts;
    CustomPropertyQueries::PropertyTable m_table;
};
