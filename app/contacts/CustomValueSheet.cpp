/*
 * Builds the grid of many contacts' custom values and saves it back. Contacts are collected with
 * add, init reads the property table once, load fills a DataArray with the three fixed columns and
 * each contact's stored values, and save walks the same layout, deleting, updating or inserting
 * one value row per cell inside one transaction. A grid column maps to a property by subtracting
 * FixedColumns, so column 3 is the first property. init must run before load and save, since both
 * go through m_table's properties.
 */
#include "app/contacts/CustomValueSheet.h"

#include "hbQDSupport/records/CustomValueCodec.h"
#include "hbQDSupport/core/HbqdError.h"
#include "common/ui/DataArray.h"
#include "hbQDSupport/db/Connection.h"
#include "hbQDSupport/records/qdclientscustom.h"

using namespace CustomPropertyQueries;

void CustomValueSheet::clear()
{
    m_contacts.clear();
    // Resetting the table drops the properties an earlier init read.
    m_table = {};
}

void CustomValueSheet::add(const QString &account, const QString &email, const QString &name)
{
    m_contacts.push_back({account, email, name});
}

void CustomValueSheet::init(const Connection &connection)
{
    m_table.read(connection);
}

const CustomProperty *CustomValueSheet::propertyOfColumn(int column) const
{
    const int p = column - FixedColumns;
    // For example with two properties, column 4 gives p 1, the second property; column 2 gives -1
    // and null.
    return p >= 0 && p < int(m_table.properties.size()) ? &m_table.properties[p] : nullptr;
}

QStringList CustomValueSheet::pickListOfColumn(int column) const
{
    return m_table.pickList(column - FixedColumns);
}

// The many-contacts grid shows any non-zero yes/no value as "YES" and the
// date of a property of an unknown type.
static QString cellText(const qdclientscustom &row, int fieldType)
{
    // Any field type outside TextField to YesNo is shown as its date value.
    if (fieldType < CustomValueCodec::TextField || fieldType > CustomValueCodec::YesNo)
        return CustomValueCodec::dateText(row.DateValue);
    return CustomValueCodec::shownText(row, fieldType, false);
}

std::shared_ptr<DataArray> CustomValueSheet::load(const Connection &connection) const
{
    // With two properties the columns run 0 to 4.
    auto rows = std::make_shared<DataArray>(1, contactCount(), 0, FixedColumns - 1 + int(m_table.properties.size()));
    QStringList accounts;
    for (const Contact &c : m_contacts)
        accounts << c.account;
    // One query reads every listed contact's rows; a contact listed twice finds the same rows.
    const ValueRows values(connection, accounts);
    for (int k = 0; k < contactCount(); ++k) {
        const Contact &c = m_contacts[k];
        // Columns follow Account, Name, Email, unlike add's parameter order of account, email,
        // name.
        rows->setValue(k + 1, 0, c.account);
        rows->setValue(k + 1, 1, c.name);
        rows->setValue(k + 1, 2, c.email);
        for (int p = 0; p < int(m_table.properties.size()); ++p)
            if (const qdclientscustom *row = values.find(c.account, m_table.properties[p].RecID))
                rows->setValue(k + 1, FixedColumns + p, cellText(*row, m_table.properties[p].FieldType));
    }
    return rows;
}

void CustomValueSheet::fillColumn(DataArray &rows, int column, const QString &value)
{
    for (int r = rows.lowerBound(DataArray::Rows); r <= rows.upperBound(DataArray::Rows); ++r)
        rows.setValue(r, column, value);
}

QString CustomValueSheet::save(const Connection &connection, idgen &ids, const DataArray &rows,
                               const std::function<void(int, int)> &progress) const
{
    try {
        const int first = rows.lowerBound(DataArray::Rows), last = rows.upperBound(DataArray::Rows);
        QStringList accounts;
        // Column 0 of each row is taken as the contact's account.
        for (int r = first; r <= last; ++r)
            accounts << rows.value(r, 0).toString();
        db::Transaction transaction(*connection);
        // The rows are read inside the transaction, so the writes below compare against the same
        // read.
        ValueRows values(connection, accounts);
        ValueUpdates updates(connection);
        for (int r = first; r <= last; ++r) {
            // Row numbers passed are 1-based: rows 1 to 5 report (1,5) through (5,5).
            if (progress)
                progress(r - first + 1, last - first + 1);
            // accounts is indexed from 0 while grid rows start at first.
            const QString &account = accounts[r - first];
            for (int p = 0; p < int(m_table.properties.size()); ++p) {
                const CustomProperty &property = m_table.properties[p];
                const QString text = rows.value(r, FixedColumns + p).toString();
                qdclientscustom *found = values.find(account, property.RecID);
                if (CustomValueCodec::isBlank(text)) {
                    if (found) {
                        deleteValue(connection, found->RecID);
                        // Forgetting the deleted row keeps a later repeat of the same contact from
                        // deleting or updating it again.
                        values.forget(account, property.RecID);
                    }
                    continue;
                }
                // A refused text leaves the row as it was, and the save writes nothing.
                if (found) {
                    if (!CustomValueCodec::storeText(*found, property.FieldType, text, false))
                        return CustomValueCodec::notADateMessage(property.Caption, text);
                    updates.write(*found);
                    continue;
                }
                qdclientscustom row;
                row.Account = account;
                row.CustomRecID = property.RecID;
                if (!CustomValueCodec::storeText(row, property.FieldType, text, true))
                    return CustomValueCodec::notADateMessage(property.Caption, text);
                insertValue(connection, ids, row);
                // Remembering the new row makes a repeat of the contact later in the table update
                // it instead of inserting a second row.
                values.remember(row);
            }
        }
        transaction.commit();
        return QString();
    } catch (const HbqdError &e) {
        return e.message();
    }
}
