#pragma once

#include "app/import/FieldMapping.h"
#include "app/sources/access/AccessDatabase.h"

#include <QLocale>
#include <functional>

class ImportSink;

// One table of an Access database read into an import sink through a field
// mapping, without a window: each mapped target takes its column's value as
// the user's locale writes it, neither trimmed nor otherwise changed.
namespace AccessTableImport {

// Values as the user's locale shows them: text as stored; a number with the
// locale's decimal sign and no group separators; yes/no as "True" or
// "False"; a date in the general form (the date alone at midnight, the time
// alone on the zero date); a null as empty text. The locale and its formats
// are looked up once, not once a value.
class ValueTexts
{
public:
    ValueTexts();
    QString text(const AccessRow &row, int column, AccessColumn::Kind kind) const;

private:
    QString numberText(const QString &stored) const;
    QString dateText(const QString &stored) const;

    QLocale m_locale;
    QString m_dateFormat;
    QString m_timeFormat;
};

// The mapping's names that name no column of the table (columns are
// compared without regard to case), each once.
QStringList unknownNames(const FieldMapping &mapping, const std::vector<AccessColumn> &columns);

// Reads every row of `table` into the sink, calling progress with the rows
// read and the rows the table holds before each row is handed on. A row
// whose mapped values are all blank is not handed on, nor one without an
// address when skipBlankEmails. False, with the reason in errorText, when the
// table cannot be opened or its read stops before its end.
bool readInto(AccessDatabase &database, const QString &table, const FieldMapping &mapping, bool skipBlankEmails,
              ImportSink &sink, const std::function<void(qint64 done, qint64 total)> &progress, QString &errorText);

} // namespace AccessTableImport
