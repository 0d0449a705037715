/*
 * Reads the e-mail list or native contact file as a stream of comma-quoted values, cutting it into
 * records of one or sixteen values. next() holds back blank records until a record with a value
 * follows, then returns the blanks one per call before it.
 */
#include "app/import/CommaImportReader.h"

CommaImportReader::CommaImportReader(const QString &path, Kind kind) : m_path(path), m_kind(kind) {}

bool CommaImportReader::open()
{
    if (m_fields.openFile(m_path))
        return true;
    m_error = QStringLiteral("The File Cannot Be Read: ") + m_path;
    return false;
}

ImportRecord CommaImportReader::readRecord()
{
    ImportRecord record;
    // An e-mail list record is one value; a native record takes every ImportRecord field.
    const int count = m_kind == Kind::EmailList ? 1 : int(ImportRecord::FieldCount);
    for (int i = 0; i < count && !m_fields.atEnd(); ++i)
        record.values[size_t(i)] = m_fields.next();
    record[ImportRecord::Email] = record[ImportRecord::Email].trimmed();
    return record;
}

std::optional<ImportRecord> CommaImportReader::next()
{
    for (;;) {
        if (m_held) {
            // Blanks read before the held record go out first, one per call.
            if (m_emptyRecords > 0) {
                --m_emptyRecords;
                return ImportRecord();
            }
            std::optional<ImportRecord> record = std::move(m_held);
            m_held.reset();
            return record;
        }
        // The end of the file is tested before a record, never inside one.
        if (m_fields.atEnd()) {
            m_error = m_fields.stopReason(m_path);
            return std::nullopt;
        }
        ImportRecord record = readRecord();
        if (m_fields.valueTooLong())
            continue; // the record it cut is not handed on; the end says why
        // A blank is only counted, so blanks at the end of the file never go out.
        if (record.isEmpty())
            ++m_emptyRecords;
        else
            m_held = std::move(record);
    }
}

ImportProgress CommaImportReader::progress() const
{
    return {m_fields.position(), m_fields.size()};
}
