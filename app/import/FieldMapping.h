#pragma once

#include "app/import/ImportRecord.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

// The field mapping every mapping window shares (the delimited-file wizards,
// the spreadsheet, XML and database imports): which source field feeds each
// of the sixteen targets, and the record rule that turns one source record
// into an ImportRecord by that mapping. Sources are named as their window
// names them ("FIELD 3", a column's letters, a tag, a column's name); the
// window resolves the names into positions in its records once, before the
// read, so the rule costs nothing per name.
namespace ImportTargetFields {

struct Target
{
    const char *name;
    ImportRecord::Field field;
};

constexpr int Count = 16;

// The targets in the grid's row order. FIRST stands before LAST here while
// the ImportRecord holds the last name first: a mapping goes by name.
inline constexpr std::array<Target, Count> Targets{{
    {"EMAIL", ImportRecord::Email},         {"FIRST", ImportRecord::First},
    {"LAST", ImportRecord::Last},           {"MIDDLE", ImportRecord::Middle},
    {"COMPANY", ImportRecord::Company},     {"ADDRESS", ImportRecord::Address},
    {"PO BOX", ImportRecord::POBox},        {"CITY", ImportRecord::City},
    {"STATE", ImportRecord::State},         {"COUNTRY", ImportRecord::Country},
    {"POSTAL", ImportRecord::Postal},       {"MAINPHONE", ImportRecord::MainPhone},
    {"ALTPHONE", ImportRecord::AltPhone},   {"CELLPHONE", ImportRecord::CellPhone},
    {"FAX", ImportRecord::Fax},             {"TITLE", ImportRecord::Title},
}};

QStringList names();

} // namespace ImportTargetFields

// One field a source offers: its name and the value its first record holds.
struct SourceField
{
    QString name;
    QString sample;
};

// The delimited files' name for field n (from 1): "FIELD n".
QString delimitedFieldName(int number);
// The field number in such a name: 0 (not mapped) for a blank name, one
// without "FIELD", or one without a number after "FIELD "; blanks before the
// number are skipped and a fraction is cut off.
int GetFieldNumber(const QString &name);

// The record rule with the names resolved: for each target the position of
// its value in a source record (from 0), or -1 when it is not mapped.
class MappedFields
{
public:
    std::array<int, ImportTargetFields::Count> positions;
    // Records without an address are dropped (the skip box of the chooser).
    bool skipBlankEmails = false;

    MappedFields() { positions.fill(-1); }

    // The positions a record needs to hold: one past the highest mapped.
    int valuesNeeded() const;
    // The targets that take their value from the source, in the targets' order.
    QList<ImportRecord::Field> mappedFields() const;
    // One source record as an ImportRecord: each target takes the value at
    // its position, as read (neither trimmed nor cased), or empty text when
    // it is not mapped or the record is shorter. Nothing when every mapped
    // value is blank (a blank line would otherwise become a contact with a
    // placeholder address), or when the address is blank and such records
    // are skipped.
    std::optional<ImportRecord> record(const QStringList &values) const;
};

// Which source feeds each target, by the source's name; empty when none.
struct FieldMapping
{
    std::array<QString, ImportTargetFields::Count> sources;

    // Resolves every name through positionOf (its position in a record, or
    // -1 when no source has that name); a blank name is not mapped.
    MappedFields resolve(const std::function<int(const QString &name)> &positionOf) const;
    // The delimited files' resolution: "FIELD n" is position n - 1.
    MappedFields resolveFieldNumbers() const;
};
