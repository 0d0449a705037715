#pragma once

#include "app/import/DelimitedFile.h"
#include "app/import/FieldMapping.h"
#include "app/import/ImportReader.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

// The tab wizard's file: one record a line, values parted by TAB, nothing
// quoted or escaped (quotes, commas and blanks are ordinary characters). A
// line ends at CR LF or at LF alone (files saved on Linux); a CR elsewhere
// stays in its value. The file is read a chunk at a time, never whole, and
// each line's values go through the mapping (MapTabRecord). The last line
// needs no line end. A mapped value longer than the import's value limit
// (ImportValueLimit) stops the read at its line, which is not handed on;
// values past the mapped ones are passed over unkept, so a file of one
// endless line is never held whole.
class TabDelimitedReader : public ImportReader
{
public:
    TabDelimitedReader(const QString &path, const MappedFields &mapped, bool skipFirstLine);

    // The first line's fields, one per TAB-parted value (a line without a
    // TAB is one field; two TABs in a row give a field with an empty sample).
    static DelimitedFile::Scan scan(const QString &path, qint64 window = DelimitedFile::ScanWindowBytes);

    bool open() override;
    std::optional<ImportRecord> next() override;
    ImportProgress progress() const override { return {m_position, m_size}; }
    QString errorText() const override { return m_error; }

    // The record rule for one line's values.
    std::optional<ImportRecord> MapTabRecord(const QStringList &values) const { return m_mapped.record(values); }

private:
    // The next line without its line end, valid until the next call; false
    // at the end of the file.
    bool nextLine(QByteArrayView &line);
    // Keeps of a piece of a line that runs across chunks the values the
    // mapping reads; the rest of the line is passed over.
    void carry(QByteArrayView piece);
    bool refill();

    QString m_path;
    MappedFields m_mapped;
    int m_needed = 0; // values past this one are never mapped, so never decoded
    bool m_skipFirstLine = false;
    QFile m_file;
    AnsiText::Encoding m_encoding = AnsiText::Encoding::Utf8;
    QByteArray m_chunk;
    qsizetype m_at = 0;
    QByteArray m_carry; // a line that runs across chunks, its mapped values
    int m_carriedValues = 0; // values of the carried line ended by a TAB
    qint64 m_position = 0;
    qint64 m_size = 0;
    qint64 m_lineNumber = 0;
    qint64 m_valueLimit = 0;
    qsizetype m_valueStart = 0; // where the last value of the carried line begins
    bool m_failed = false;
    bool m_tooLong = false;
    QStringList m_values;
    QString m_error;
};
