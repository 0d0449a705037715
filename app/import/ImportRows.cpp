#include "app/import/ImportRows.h"

#include "hbQDSupport/core/AsciiCase.h"
#include "hbQDSupport/core/HugePages.h"

#include <QStringEncoder>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <cstring>
#include <numeric>

namespace {

// The first blocks are small, so a small import takes little; once an
// import is large its blocks are huge pages, which the system fills with a
// fraction of the page faults.
constexpr size_t BlockBytes = 256 * 1024;
constexpr size_t LargeBlockBytes = HugePages::PageBytes;
constexpr size_t SmallBlocks = 4;

// A length as 7-bit groups, low first; the high bit says another follows.
char *putLength(char *at, size_t length)
{
    while (length >= 0x80) {
        *at++ = char(0x80 | (length & 0x7F));
        length >>= 7;
    }
    *at++ = char(length);
    return at;
}

const char *getLength(const char *at, size_t &length)
{
    length = 0;
    int shift = 0;
    unsigned char b;
    do {
        b = static_cast<unsigned char>(*at++);
        length |= size_t(b & 0x7F) << shift;
        shift += 7;
    } while (b & 0x80);
    return at;
}

size_t lengthBytes(size_t length)
{
    size_t n = 1;
    while (length >= 0x80) {
        length >>= 7;
        ++n;
    }
    return n;
}

bool isAscii(QByteArrayView text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

unsigned char lowerAscii(char c)
{
    return static_cast<unsigned char>(AsciiCase::lowerByte(c));
}

// Ascending without regard to case: ASCII letters compare lowered, and a text
// with other letters was case-folded beforehand (its ASCII letters are lower
// already), so both kinds compare alike.
bool lessWithoutCase(QByteArrayView a, QByteArrayView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char x = lowerAscii(a[i]);
        const unsigned char y = lowerAscii(b[i]);
        if (x != y)
            return x < y;
    }
    return a.size() < b.size();
}

} // namespace

ImportRows::ImportRows() = default;
ImportRows::~ImportRows() = default;
ImportRows::ImportRows(ImportRows &&) noexcept = default;
ImportRows &ImportRows::operator=(ImportRows &&) noexcept = default;

void ImportRows::FreeBlock::operator()(char *block) const
{
    std::free(block);
}

char *ImportRows::space(size_t bytes)
{
    if (bytes > m_left) {
        const bool large = m_blocks.size() >= SmallBlocks;
        size_t size = std::max(bytes, large ? LargeBlockBytes : BlockBytes);
        char *block = HugePages::allocate(size);
        if (!block)
            throw std::bad_alloc();
        m_blocks.emplace_back(block);
        m_free = block;
        m_left = size;
    }
    char *at = m_free;
    m_free += bytes;
    m_left -= bytes;
    return at;
}

const char *ImportRows::store(const QByteArrayView (&cells)[ColumnCount])
{
    size_t bytes = 0;
    for (const QByteArrayView &cell : cells)
        bytes += lengthBytes(size_t(cell.size())) + size_t(cell.size());
    char *start = space(bytes);
    char *at = start;
    for (const QByteArrayView &cell : cells)
        at = putLength(at, size_t(cell.size()));
    for (const QByteArrayView &cell : cells) {
        if (!cell.isEmpty())
            std::memcpy(at, cell.data(), size_t(cell.size()));
        at += cell.size();
    }
    return start;
}

void ImportRows::append(const QString &address, const ImportRecord &record, const QDate &effective, quint32 number)
{
    // The cells are encoded into one reused buffer, not a new array each:
    // a large import appends millions of them.
    QStringView texts[ColumnCount];
    texts[AddressColumn] = address;
    for (int f = ImportRecord::Last; f < ImportRecord::FieldCount; ++f)
        texts[columnOf(ImportRecord::Field(f))] = record.values[size_t(f)];
    QStringEncoder utf8(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
    size_t room = 0;
    for (const QStringView &text : texts)
        room += size_t(utf8.requiredSpace(text.size()));
    if (m_scratch.size() < room)
        m_scratch.resize(room);
    qsizetype ends[ColumnCount];
    char *at = m_scratch.data();
    for (int c = 0; c < ColumnCount; ++c) {
        at = utf8.appendToBuffer(at, texts[c]);
        ends[c] = at - m_scratch.data();
    }
    QByteArrayView cells[ColumnCount];
    for (int c = 0; c < ColumnCount; ++c) {
        const qsizetype start = c == 0 ? 0 : ends[c - 1];
        cells[c] = QByteArrayView(m_scratch.data() + start, ends[c] - start);
    }
    Row row;
    row.cells = store(cells);
    row.day = effective.isValid() ? qint32(effective.toJulianDay()) : NoDate;
    row.number = number & 0x7FFFFFFF;
    row.selected = 1;
    m_rows.push_back(row);
}

QByteArrayView ImportRows::utf8(int row, int column) const
{
    const char *at = m_rows[size_t(row)].cells;
    size_t lengths[ColumnCount];
    for (size_t &length : lengths)
        at = getLength(at, length);
    for (int c = 0; c < column; ++c)
        at += lengths[c];
    return QByteArrayView(at, qsizetype(lengths[column]));
}

QDate ImportRows::effectiveDate(int row) const
{
    const qint32 day = m_rows[size_t(row)].day;
    return day == NoDate || day == TypedText ? QDate() : QDate::fromJulianDay(day);
}

void ImportRows::setAllSelected(bool selected)
{
    for (Row &row : m_rows)
        row.selected = selected;
}

int ImportRows::selectedCount() const
{
    return int(std::count_if(m_rows.begin(), m_rows.end(), [](const Row &row) { return row.selected; }));
}

void ImportRows::setText(int row, int column, const QString &text)
{
    const QByteArray replaced = text.toUtf8();
    QByteArrayView cells[ColumnCount];
    for (int c = 0; c < ColumnCount; ++c)
        cells[c] = c == column ? QByteArrayView(replaced) : utf8(row, c);
    // The old texts stay in their block: rows are rewritten rarely and only
    // by the user's commands, so the space is not worth reclaiming.
    m_rows[size_t(row)].cells = store(cells);
}

void ImportRows::setEffective(int row, const QDate &date, const QString &typedText)
{
    setText(row, EffectiveColumn, date.isValid() ? QString() : typedText);
    m_rows[size_t(row)].day = date.isValid() ? qint32(date.toJulianDay()) : typedText.isEmpty() ? NoDate : TypedText;
}

void ImportRows::removeMarked(const std::vector<bool> &marked)
{
    size_t kept = 0;
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (i >= marked.size() || !marked[i])
            m_rows[kept++] = m_rows[i];
    m_rows.resize(kept);
}

void ImportRows::reorder(const std::vector<int> &order)
{
    std::vector<Row> rows;
    rows.reserve(order.size());
    for (const int i : order)
        rows.push_back(m_rows[size_t(i)]);
    m_rows = std::move(rows);
}

std::vector<int> ImportRows::sortedOrder(int column) const
{
    std::vector<int> order(m_rows.size());
    std::iota(order.begin(), order.end(), 0);
    if (column == EffectiveColumn) {
        // Empty and typed cells (NoDate, TypedText) are the two lowest numbers.
        std::stable_sort(order.begin(), order.end(),
                         [this](int a, int b) { return m_rows[size_t(a)].day < m_rows[size_t(b)].day; });
        return order;
    }
    std::vector<QByteArrayView> keys(m_rows.size());
    // Texts beyond ASCII are folded once; a QByteArray keeps its bytes where
    // they are when the vector moves it, so the views stay good.
    std::vector<QByteArray> folded;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        keys[i] = utf8(int(i), column);
        if (!isAscii(keys[i])) {
            folded.push_back(QString::fromUtf8(keys[i]).toCaseFolded().toUtf8());
            keys[i] = folded.back();
        }
    }
    std::stable_sort(order.begin(), order.end(),
                     [&keys](int a, int b) { return lessWithoutCase(keys[size_t(a)], keys[size_t(b)]); });
    return order;
}
