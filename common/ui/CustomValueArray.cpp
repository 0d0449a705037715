/*
 * Builds, checks and writes the table of custom property values an import gives each new contact.
 * build lays out one row per property definition and carries values over from the previous table
 * by row number. refusal runs every nonblank value through the same storeText conversion into a
 * scratch record and reports the first one it rejects. saveFor repeats that conversion into a real
 * record per value and inserts it. Both skip a table that was never sized or has no value column.
 */
#include "common/ui/CustomValueArray.h"

#include "hbQDSupport/records/CustomValueCodec.h"
#include "hbQDSupport/records/GeneralUtilities.h"
#include "hbQDSupport/records/qdclientscustom.h"

using CustomPropertyQueries::CustomProperty;

CustomValueArray CustomValueArray::build(const std::vector<CustomProperty> &properties,
                                         const CustomValueArray &previous)
{
    // Rows 1 to N over columns 0 to ColumnCount - 1; with no properties this is rows 1 to 0, sized
    // but empty, so refusal and saveFor loop zero times.
    DataArray cells(1, int(properties.size()), 0, ColumnCount - 1);
    for (int i = 0; i < int(properties.size()); ++i) {
        const CustomProperty &p = properties[i];
        const int r = i + 1;
        cells.setValue(r, PropertyKey, p.RecID);
        cells.setValue(r, FieldType, p.FieldType);
        cells.setValue(r, ListType, p.FieldListType);
        cells.setValue(r, Number, QString::number(r) + u'.');
        cells.setValue(r, Name, CustomValueCodec::nameText(p.Caption, p.FieldType));
        // Values follow row numbers and not keys: if the definitions come back in another order,
        // the old third value lands on whichever property is now third.
        if (previous.m_cells.contains(r, Value))
            cells.setValue(r, Value, previous.m_cells.value(r, Value));
    }
    return CustomValueArray(std::move(cells));
}

// The caption in a row's name text, before its type label.
static QString caption(const DataArray &cells, int row)
{
    const QString name = cells.value(row, CustomValueArray::Name).toString();
    const qsizetype label = name.lastIndexOf(u' ');
    return label < 0 ? name : name.left(label);
}

QString CustomValueArray::refusal() const
{
    if (!isSized() || m_cells.upperBound(DataArray::Columns) < Value)
        return QString();
    for (int r = m_cells.lowerBound(DataArray::Rows); r <= m_cells.upperBound(DataArray::Rows); ++r) {
        const QString text = m_cells.value(r, Value).toString();
        // A fresh scratch record for each row; it is only converted into to test the text and is
        // never written.
        qdclientscustom probe;
        if (!CustomValueCodec::isBlank(text)
            && !CustomValueCodec::storeText(probe, GeneralUtilities::NCLong(m_cells.value(r, FieldType)), text, true))
            return CustomValueCodec::notADateMessage(caption(m_cells, r), text);
    }
    return QString();
}

void CustomValueArray::saveFor(const CustomPropertyQueries::Connection &connection, idgen &ids,
                               const QString &account) const
{
    if (!isSized() || m_cells.upperBound(DataArray::Columns) < Value)
        return;
    for (int r = m_cells.lowerBound(DataArray::Rows); r <= m_cells.upperBound(DataArray::Rows); ++r) {
        const QString text = m_cells.value(r, Value).toString();
        if (CustomValueCodec::isBlank(text))
            continue;
        qdclientscustom row;
        row.Account = account;
        row.CustomRecID = m_cells.value(r, PropertyKey).toString();
        if (CustomValueCodec::storeText(row, GeneralUtilities::NCLong(m_cells.value(r, FieldType)), text, true))
            CustomPropertyQueries::insertValue(connection, ids, row);
    }
}
