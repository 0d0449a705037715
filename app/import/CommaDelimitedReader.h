#pragma once

#include "app/import/DelimitedFile.h"
#include "app/import/FieldMapping.h"
#include "app/import/ImportReader.h"
#include "hbQDSupport/core/CommaQuoteFields.h"

#include <QString>
#include <QStringList>

// The comma wizard's file: one stream of values in the comma and quote
// syntax (CommaQuoteFields), cut into records of as many values as the
// first line has fields, wherever the line ends fall: a line of more values
// hands its extra ones to the next record, a line of fewer takes the
// missing ones from the next line. Every value stays text as read. A record
// the end of the file cuts short is mapped with its missing values empty.
class CommaDelimitedReader : public ImportReader
{
public:
    CommaDelimitedReader(const QString &path, int fieldCount, const MappedFields &mapped, bool skipFirstRecord);

    // The first line's fields: its values in the comma syntax, each sample
    // without its quotes and without the commas quoted inside it.
    static DelimitedFile::Scan scan(const QString &path, qint64 window = DelimitedFile::ScanWindowBytes);

    bool open() override;
    std::optional<ImportRecord> next() override;
    ImportProgress progress() const override { return {m_fields.position(), m_fields.size()}; }
    QString errorText() const override { return m_error; }

private:
    QString m_path;
    int m_fieldCount;
    MappedFields m_mapped;
    bool m_skipFirstRecord;
    CommaQuoteFields m_fields;
    qint64 m_recordNumber = 0;
    QStringList m_values;
    QString m_error;
};
