#pragma once

#include <QString>
#include <array>

// One contact as every import source hands it to the preview: sixteen texts
// in the import order (address, last name, first name, ...), any of them
// empty. The preview's row adds the effective date after the address.
struct ImportRecord
{
    enum Field {
        Email,
        Last,
        First,
        Middle,
        Company,
        Address,
        POBox,
        City,
        State,
        Country,
        Postal,
        MainPhone,
        AltPhone,
        CellPhone,
        Fax,
        Title,
        FieldCount
    };

    std::array<QString, FieldCount> values;

    QString &operator[](Field field) { return values[size_t(field)]; }
    const QString &operator[](Field field) const { return values[size_t(field)]; }
    // True when every value is empty.
    bool isEmpty() const
    {
        for (const QString &value : values)
            if (!value.isEmpty())
                return false;
        return true;
    }
};
