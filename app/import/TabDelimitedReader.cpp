#include "app/import/TabDelimitedReader.h"

#include "hbQDSupport/core/ImportValueLimit.h"
#include "hbQDSupport/core/RegularFile.h"

#include <cstring>
#include <limits>

namespace {

constexpr qint64 ChunkBytes = 64 * 1024;

QByteArrayView withoutCarriageReturn(QByteArrayView line)
{
    return line.endsWith('\r') ? line.chopped(1) : line;
}

// Whether one of the first `count` values of the line is longer than
// `limit` bytes.
bool holdsLongerValue(QByteArrayView line, int count, qint64 limit)
{
    if (line.size() <= limit)
        return false;
    qsizetype from = 0;
    for (int i = 0; i < count; ++i) {
        const qsizetype tab = line.indexOf('\t', from);
        if ((tab < 0 ? line.size() : tab) - from > limit)
            return true;
        if (tab < 0)
            return false;
        from = tab + 1;
    }
    return false;
}

// Decodes the TAB-parted values of a line, at most `limit` of them.
void splitLine(QByteArrayView line, AnsiText::Encoding encoding, int limit, QStringList &values)
{
    values.clear();
    if (line.isEmpty())
        return; // an empty line holds no values at all
    qsizetype from = 0;
    while (values.size() < limit) {
        const qsizetype tab = line.indexOf('\t', from);
        values.append(AnsiText::decode(line.sliced(from, (tab < 0 ? line.size() : tab) - from), encoding));
        if (tab < 0)
            break;
        from = tab + 1;
    }
}

} // namespace

TabDelimitedReader::TabDelimitedReader(const QString &path, const MappedFields &mapped, bool skipFirstLine)
    : m_path(path), m_mapped(mapped), m_needed(mapped.valuesNeeded()), m_skipFirstLine(skipFirstLine)
{
}

DelimitedFile::Scan TabDelimitedReader::scan(const QString &path, qint64 window)
{
    DelimitedFile::Scan scan;
    const std::optional<DelimitedFile::Head> head = DelimitedFile::readHead(path, window);
    if (!head)
        return scan;
    const qsizetype lineFeed = head->bytes.indexOf('\n');
    if (lineFeed < 0) {
        scan.outcome = DelimitedFile::ScanOutcome::NoLineEnd;
        return scan;
    }
    const QByteArrayView line = withoutCarriageReturn(QByteArrayView(head->bytes).first(lineFeed));
    QStringList samples;
    splitLine(line, head->encoding, std::numeric_limits<int>::max(), samples);
    if (samples.isEmpty())
        samples << QString(); // an empty line is one field
    scan.outcome = DelimitedFile::ScanOutcome::Read;
    scan.fields = DelimitedFile::namedFields(samples);
    return scan;
}

bool TabDelimitedReader::open()
{
    m_file.setFileName(m_path);
    std::optional<AnsiText::FileText> text;
    if (RegularFile::openForReading(m_file))
        text = AnsiText::readFileText(m_file);
    if (!text) {
        m_error = QStringLiteral("The File Cannot Be Read: ") + m_path;
        return false;
    }
    m_encoding = text->encoding;
    m_size = text->size;
    m_position = text->start;
    m_valueLimit = ImportValueLimit::bytes();
    return true;
}

bool TabDelimitedReader::refill()
{
    if (m_failed)
        return false;
    m_chunk.resize(ChunkBytes);
    const qint64 n = m_file.read(m_chunk.data(), ChunkBytes);
    if (n < 0)
        m_failed = true;
    m_chunk.resize(qsizetype(std::max<qint64>(n, 0)));
    m_at = 0;
    return n > 0;
}

void TabDelimitedReader::carry(QByteArrayView piece)
{
    qsizetype from = 0;
    while (m_carriedValues < m_needed) {
        const qsizetype tab = piece.indexOf('\t', from);
        if (tab < 0) {
            m_carry.append(piece);
            return;
        }
        if (++m_carriedValues == m_needed) {
            m_carry.append(piece.first(tab)); // the rest of the line is never mapped
            return;
        }
        m_valueStart = m_carry.size() + tab + 1;
        from = tab + 1;
    }
}

bool TabDelimitedReader::nextLine(QByteArrayView &line)
{
    m_carry.clear();
    m_carriedValues = 0;
    m_valueStart = 0;
    bool carrying = false;
    for (;;) {
        if (m_at >= m_chunk.size() && !refill()) {
            line = withoutCarriageReturn(m_carry);
            return carrying; // the last line, without a line end
        }
        const char *start = m_chunk.constData() + m_at;
        const qsizetype left = m_chunk.size() - m_at;
        const auto *lineFeed = static_cast<const char *>(std::memchr(start, '\n', size_t(left)));
        const qsizetype length = lineFeed ? lineFeed - start : left;
        m_at += lineFeed ? length + 1 : length;
        m_position += lineFeed ? length + 1 : length;
        if (lineFeed && !carrying) {
            line = withoutCarriageReturn(QByteArrayView(start, length));
            return true;
        }
        // A line that runs across chunks keeps only the values the mapping
        // reads, and stops the read once one of them outgrows the limit, so
        // no line is ever held whole.
        carrying = true;
        carry(QByteArrayView(start, length));
        // A CR the carried line ends with may be its line end's.
        if (m_carry.size() - m_valueStart - (m_carry.endsWith('\r') ? 1 : 0) > m_valueLimit) {
            m_tooLong = true;
            return false;
        }
        if (lineFeed) {
            line = withoutCarriageReturn(m_carry);
            return true;
        }
    }
}

std::optional<ImportRecord> TabDelimitedReader::next()
{
    QByteArrayView line;
    while (!m_tooLong && nextLine(line)) {
        if (holdsLongerValue(line, m_needed, m_valueLimit)) {
            m_tooLong = true;
            break;
        }
        if (++m_lineNumber == 1 && m_skipFirstLine)
            continue;
        splitLine(line, m_encoding, m_needed, m_values);
        if (std::optional<ImportRecord> record = MapTabRecord(m_values))
            return record;
    }
    if (m_tooLong)
        m_error = ImportValueLimit::lineHoldsTooLongText(m_lineNumber + 1, m_path, m_valueLimit);
    else if (m_failed)
        m_error = QStringLiteral("Reading The File Failed: ") + m_path;
    return std::nullopt;
}
