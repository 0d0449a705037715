#pragma once

#include "hbQDSupport/records/CustomPropertyQueries.h"
#include "common/ui/DataArray.h"

#include <QString>
#include <vector>

class idgen;

// The custom property values an import gives every contact it creates: rows
// 1 to N, one per definition in the order Seq, Caption, and columns 0 to 6
// (nothing, the property's key, FieldType, FieldListType, "n.", the name
// text, the value). The import values window builds and edits it; the import
// preview keeps it between openings (values follow row numbers, not keys)
// and writes it for each new contact. A default-made array was never sized:
// the preview's first opening.
class CustomValueArray
{
public:
    enum Column { Unused = 0, PropertyKey, FieldType, ListType, Number, Name, Value, ColumnCount };

    CustomValueArray() = default;
    explicit CustomValueArray(DataArray cells) : m_cells(std::move(cells)) {}

    // One row per property, with the value of the same row of `previous`
    // when that array has the row and a value column.
    static CustomValueArray build(const std::vector<CustomPropertyQueries::CustomProperty> &properties,
                                  const CustomValueArray &previous);

    const DataArray &cells() const { return m_cells; }
    bool isSized() const { return m_cells.isSized(); }
    int rowCount() const { return m_cells.rowCount(); }

    // The refusal of the first value a date property cannot take (naming the
    // property); empty when every value can be stored.
    QString refusal() const;
    // Inserts the value rows of one new contact (blank values make none);
    // the caller holds the transaction. Throws HbqdError when the database
    // fails; a value refusal() names is skipped.
    void saveFor(const CustomPropertyQueries::Connection &connection, idgen &ids, const QString &account) const;

private:
    DataArray m_cells;
};
