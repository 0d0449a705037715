#include "hbQDSupport/core/CompactRows.h"

#include <algorithm>
#include <cstring>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

void CompactRows::append(const Field *fields, int count)
{
    count = std::min(count, m_fieldCount);
    size_t size = 0;
    for (int f = 0; f < count; ++f)
        for (QByteArrayView part : fields[f].parts)
            size += size_t(part.size());
    char *text = space(size);
    m_starts.push_back(text);
    quint32 end = 0;
    for (int f = 0; f < m_fieldCount; ++f) {
        if (f < count)
            for (QByteArrayView part : fields[f].parts) {
                if (!part.isEmpty())
                    memcpy(text + end, part.data(), size_t(part.size()));
                end += quint32(part.size());
            }
        m_ends.push_back(end);
    }
}

void CompactRows::replace(int index, const Field *fields, int count)
{
    if (index < 0 || index >= size())
        return;
    append(fields, count);
    m_starts[size_t(index)] = m_starts.back();
    m_starts.pop_back();
    const auto last = m_ends.end() - m_fieldCount;
    std::copy(last, m_ends.end(), m_ends.begin() + qsizetype(index) * m_fieldCount);
    m_ends.erase(last, m_ends.end());
}

void CompactRows::reserve(size_t rows)
{
    m_starts.reserve(rows);
    m_ends.reserve(rows * size_t(m_fieldCount));
}

QByteArrayView CompactRows::utf8(int row, int field) const
{
    if (row < 0 || row >= size() || field < 0 || field >= m_fieldCount)
        return {};
    const quint32 *ends = m_ends.data() + size_t(row) * size_t(m_fieldCount);
    const quint32 start = field == 0 ? 0 : ends[field - 1];
    return QByteArrayView(m_starts[size_t(row)] + start, qsizetype(ends[field] - start));
}

char *CompactRows::space(size_t bytes)
{
    constexpr size_t BlockSize = 1 << 20;
    if (bytes > m_left) {
        if (m_nextBlock == m_blocks.size() || m_blocks[m_nextBlock].size < bytes) {
            const size_t size = std::max(bytes, BlockSize);
            m_blocks.insert(m_blocks.begin() + qsizetype(m_nextBlock),
                            Block{std::make_unique_for_overwrite<char[]>(size), size});
        }
        m_free = m_blocks[m_nextBlock].data.get();
        m_left = m_blocks[m_nextBlock].size;
        ++m_nextBlock;
    }
    char *start = m_free;
    m_free += bytes;
    m_left -= bytes;
    return start;
}

void CompactRows::clear()
{
    m_starts.clear();
    m_ends.clear();
    // Blocks an earlier, longer fill left unused go; the last fill's stay.
    m_blocks.resize(m_nextBlock);
    m_nextBlock = 0;
    m_free = nullptr;
    m_left = 0;
}

void CompactRows::release()
{
    clear();
    std::vector<const char *>().swap(m_starts);
    std::vector<quint32>().swap(m_ends);
    std::vector<Block>().swap(m_blocks);
}

void CompactRows::returnFreedMemory()
{
#if defined(__GLIBC__)
    // The allocator keeps freed heap pages for later use; a long list's tens
    // of megabytes go back to the system when a window lets go of them.
    malloc_trim(0);
#endif
}

void CompactRows::reorder(const std::vector<int> &order)
{
    // The starts through a new array, the ends in place cycle by cycle: no
    // second copy of the largest part.
    std::vector<const char *> starts(order.size());
    for (size_t i = 0; i < order.size(); ++i)
        starts[i] = m_starts[size_t(order[i])];
    m_starts.swap(starts);
    const size_t n = size_t(m_fieldCount);
    std::vector<bool> placed(order.size());
    std::vector<quint32> first(n);
    for (size_t start = 0; start < order.size(); ++start) {
        if (placed[start])
            continue;
        std::copy_n(m_ends.begin() + qsizetype(start * n), n, first.begin());
        size_t at = start;
        for (;;) {
            placed[at] = true;
            const size_t from = size_t(order[at]);
            if (from == start) {
                std::copy(first.begin(), first.end(), m_ends.begin() + qsizetype(at * n));
                break;
            }
            std::copy_n(m_ends.begin() + qsizetype(from * n), n, m_ends.begin() + qsizetype(at * n));
            at = from;
        }
    }
}

void CompactRows::remove(QList<int> rows)
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    const size_t n = size_t(m_fieldCount);
    size_t kept = 0;
    qsizetype next = 0;
    for (size_t row = 0; row < m_starts.size(); ++row) {
        while (next < rows.size() && rows[next] < int(row))
            ++next;
        if (next < rows.size() && rows[next] == int(row))
            continue;
        if (kept != row) {
            m_starts[kept] = m_starts[row];
            std::copy_n(m_ends.begin() + qsizetype(row * n), n, m_ends.begin() + qsizetype(kept * n));
        }
        ++kept;
    }
    m_starts.resize(kept);
    m_ends.resize(kept * n);
}
