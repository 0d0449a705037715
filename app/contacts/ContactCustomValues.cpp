/*
 * Loads and saves one contact's custom property values as the DataArray table the header
 * describes, using the definitions that init reads once into m_table. load builds rows 1 to
 * CustomFieldCount from the definitions and fills the value key and text wherever a stored value
 * exists. save walks the rows in one transaction and returns without committing on the first date
 * it cannot store or on an HbqdError. contactName is a separate lookup on the contact itself.
 */
#include "app/contacts/ContactCustomValues.h"

#include "hbQDSupport/records/CustomValueCodec.h"
#include "hbQDSupport/core/HbqdError.h"
#include "common/ui/DataArray.h"
#include "hbQDSupport/db/Connection.h"
#include "hbQDSupport/db/Recordset.h"
#include "hbQDSupport/records/GeneralUtilities.h"
#include "hbQDSupport/records/qdclientscustom.h"

using namespace CustomPropertyQueries;

void ContactCustomValues::init(const Connection &connection)
{
    m_table.read(connection);
}

QStringList ContactCustomValues::pickListOfRow(int row) const
{
    // Table rows are 1-based and pick lists 0-based: row 1 reads pickList(0).
    return m_table.pickList(row - 1);
}

std::shared_ptr<DataArray> ContactCustomValues::load(const Connection &connection, const QString &account) const
{
    // Rows 1 to CustomFieldCount and columns 0 to ColumnCount - 1; with three properties the rows
    // are 1, 2 and 3.
    auto rows = std::make_shared<DataArray>(1, CustomFieldCount(), 0, ColumnCount - 1);
    // All of the account's values are read once; a property with no stored value keeps ValueKey
    // and Value empty.
    const ValueRows values(connection, {account});
    for (int i = 0; i < CustomFieldCount(); ++i) {
        const CustomProperty &p = m_table.properties[i];
        const int r = i + 1;
        rows->setValue(r, PropertyKey, p.RecID);
        rows->setValue(r, FieldType, p.FieldType);
        rows->setValue(r, ListType, p.FieldListType);
        rows->setValue(r, Number, QString::number(r) + u'.');
        rows->setValue(r, Name, CustomValueCodec::nameText(p.Caption, p.FieldType));
        if (const qdclientscustom *row = values.find(account, p.RecID)) {
            rows->setValue(r, ValueKey, row->RecID);
            rows->setValue(r, Value, CustomValueCodec::shownText(*row, p.FieldType));
        }
    }
    return rows;
}

QString ContactCustomValues::save(const Connection &connection, idgen &ids, const QString &account,
                                  const DataArray &rows) const
{
    try {
        db::Transaction transaction(*connection);
        // The array's own bounds are walked, not CustomFieldCount, so a caption lookup below needs
        // a range guard.
        for (int r = rows.lowerBound(DataArray::Rows); r <= rows.upperBound(DataArray::Rows); ++r) {
            const QString key = rows.value(r, ValueKey).toString().trimmed();
            const QString text = rows.value(r, Value).toString();
            const int type = GeneralUtilities::NCLong(rows.value(r, FieldType));
            // A blank value with a key deletes the stored row; a blank value without a key writes
            // nothing.
            if (CustomValueCodec::isBlank(text)) {
                if (!key.isEmpty())
                    deleteValue(connection, key);
                continue;
            }
            qdclientscustom row;
            row.RecID = key;
            row.Account = account;
            row.CustomRecID = rows.value(r, PropertyKey).toString();
            // A false result is reported with the not-a-date message; returning before the commit
            // leaves the transaction uncommitted.
            if (!CustomValueCodec::storeText(row, type, text, true)) {
                // Rows past the definitions get an empty caption.
                const QString caption = r - 1 < CustomFieldCount() ? m_table.properties[r - 1].Caption : QString();
                return CustomValueCodec::notADateMessage(caption, text);
            }
            if (key.isEmpty())
                insertValue(connection, ids, row);
            else
                updateValue(connection, row);
        }
        transaction.commit();
        return QString();
    } catch (const HbqdError &e) {
        return e.message();
    }
}

QString ContactCustomValues::contactName(const Connection &connection, const QString &account)
{
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT Company, First, Middle, Last, Email FROM qdclients WHERE Account = ?;"), connection,
            QVariantList{account}, db::adOpenForwardOnly);
    // An unknown account gives an empty name.
    if (rs.Eof())
        return QString();
    const QString company = GeneralUtilities::NCString(rs.Fields(0));
    if (!company.trimmed().isEmpty())
        return company;
    QString name;
    for (int i : {1, 2}) {
        QString part = GeneralUtilities::NCString(rs.Fields(i));
        // Only leading spaces are stripped, and each non-empty part gets one trailing space: "
        // Ann", "" and "Lee" give "Ann Lee".
        while (part.startsWith(u' '))
            part.remove(0, 1);
        if (!part.isEmpty())
            name += part + u' ';
    }
    name += GeneralUtilities::NCString(rs.Fields(3));
    // A name of spaces alone falls through to the e-mail address.
    if (!name.trimmed().isEmpty())
        return name;
    return GeneralUtilities::NCString(rs.Fields(4));
}
