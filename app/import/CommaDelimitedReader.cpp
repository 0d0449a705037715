#include "app/import/CommaDelimitedReader.h"

CommaDelimitedReader::CommaDelimitedReader(const QString &path, int fieldCount, const MappedFields &mapped,
                                           bool skipFirstRecord)
    : m_path(path), m_fieldCount(std::max(fieldCount, 1)), m_mapped(mapped), m_skipFirstRecord(skipFirstRecord)
{
}

DelimitedFile::Scan CommaDelimitedReader::scan(const QString &path, qint64 window)
{
    DelimitedFile::Scan scan;
    std::optional<DelimitedFile::Head> head = DelimitedFile::readHead(path, window);
    if (!head)
        return scan;
    // The first line is read as every line is, so it gives as many fields
    // as the read will find values in it.
    CommaQuoteFields line(std::move(head->bytes), head->encoding);
    QStringList samples;
    do {
        samples << line.next().remove(u',');
        if (line.lastDelimiter() == CommaQuoteFields::Delimiter::End) {
            scan.outcome = DelimitedFile::ScanOutcome::NoLineEnd;
            return scan;
        }
    } while (line.lastDelimiter() != CommaQuoteFields::Delimiter::LineEnd);
    scan.outcome = DelimitedFile::ScanOutcome::Read;
    scan.fields = DelimitedFile::namedFields(samples);
    return scan;
}

bool CommaDelimitedReader::open()
{
    if (m_fields.openFile(m_path))
        return true;
    m_error = QStringLiteral("The File Cannot Be Read: ") + m_path;
    return false;
}

std::optional<ImportRecord> CommaDelimitedReader::next()
{
    // The end of the file is tested before a record, never inside one.
    while (!m_fields.atEnd()) {
        m_values.clear();
        for (int i = 0; i < m_fieldCount && !m_fields.atEnd(); ++i)
            m_values.append(m_fields.next());
        if (m_fields.valueTooLong())
            break; // the record it cut is not handed on
        if (++m_recordNumber == 1 && m_skipFirstRecord)
            continue;
        if (std::optional<ImportRecord> record = m_mapped.record(m_values))
            return record;
    }
    m_error = m_fields.stopReason(m_path);
    return std::nullopt;
}
