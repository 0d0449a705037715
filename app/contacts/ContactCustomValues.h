#pragma once

#include "hbQDSupport/records/CustomPropertyQueries.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class DataArray;
class idgen;

// The custom property values of one contact as a table: one row per property
// in the order Seq, Caption, with the columns value-row key, property key,
// FieldType, FieldListType, "n.", the property's name text and the value as
// text. A save walks the rows: a blank value deletes the row, a value with a
// key rewrites all four value columns, a value without one inserts a row;
// all in one transaction.
class ContactCustomValues
{
public:
    enum Column { ValueKey = 0, PropertyKey, FieldType, ListType, Number, Name, Value, ColumnCount };

    // Reads the definitions and their pick lists; fixed from then on.
    void init(const CustomPropertyQueries::Connection &connection);
    int CustomFieldCount() const { return m_table.size(); }
    const std::vector<CustomPropertyQueries::CustomProperty> &properties() const { return m_table.properties; }
    // The pick list of a row (1-based); empty for a row out of range.
    QStringList pickListOfRow(int row) const;

    std::shared_ptr<DataArray> load(const CustomPropertyQueries::Connection &connection,
                                    const QString &account) const;
    // Empty when saved; else the reason, and nothing was written.
    QString save(const CustomPropertyQueries::Connection &connection, idgen &ids, const QString &account,
                 const DataArray &rows) const;

    // The name shown for a contact: the company; else first, middle and last
    // names; else the e-mail address.
    static QString contactName(const CustomPropertyQueries::Connection &connection, const QString &account);

private:
    CustomPropertyQueries::PropertyTable m_table;
};
