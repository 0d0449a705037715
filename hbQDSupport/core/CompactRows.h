#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <initializer_list>
#include <memory>
#include <vector>

// The rows of a long list (the member list, the search window's results,
// the queue preview), kept compact: each row's texts as UTF-8 side by side in
// a few large blocks, with the end of each field, decoded only when shown. A
// row costs its bytes and four bytes a field; 100,000 rows of sixteen fields
// fit in a few tens of megabytes where one object per cell would take
// hundreds. A cleared set of rows keeps the blocks the last fill used for the
// next one (fresh memory costs more to touch than the rows cost to make);
// release() gives them back. Moving the rows keeps every text where it is.
class CompactRows
{
public:
    // A field as the consecutive parts that make its text (at most three),
    // so a row takes a joined text without one being made first.
    struct Field {
        Field(QByteArrayView text = {}) : parts{text, {}, {}} {}
        Field(const QByteArray &text) : parts{text, {}, {}} {}
        Field(QByteArrayView a, QByteArrayView b, QByteArrayView c) : parts{a, b, c} {}
        QByteArrayView parts[3];
    };

    explicit CompactRows(int fieldCount = 0) : m_fieldCount(fieldCount) {}
    CompactRows(CompactRows &&) noexcept = default;
    CompactRows &operator=(CompactRows &&) noexcept = default;

    int fieldCount() const { return m_fieldCount; }
    int size() const { return int(m_starts.size()); }
    bool isEmpty() const { return m_starts.empty(); }

    // Adds a row of fieldCount() fields (fewer leave the rest empty).
    void append(std::initializer_list<Field> fields) { append(fields.begin(), int(fields.size())); }
    void append(const Field *fields, int count);
    // Makes row index anew (its old texts stay in their block until the next clear).
    void replace(int index, const Field *fields, int count);
    void reserve(size_t rows);

    QByteArrayView utf8(int row, int field) const;
    QString text(int row, int field) const { return QString::fromUtf8(utf8(row, field)); }

    // Removes every row; the memory the last fill used is kept for the next.
    void clear();
    // Removes every row and frees all its memory.
    void release();
    // Hands memory freed before back to the system (the allocator would keep
    // it for the process): for a window that has let go of a long list.
    static void returnFreedMemory();
    // Puts the rows in the order given: new row i is old row order[i].
    void reorder(const std::vector<int> &order);
    // Removes the rows given (in any order); the others keep their order.
    void remove(QList<int> rows);

private:
    char *space(size_t bytes);

    struct Block {
        std::unique_ptr<char[]> data;
        size_t size = 0;
    };
    int m_fieldCount = 0;
    std::vector<const char *> m_starts;  // a row's first byte
    std::vector<quint32> m_ends;         // fieldCount() ends per row, from its first byte
    std::vector<Block> m_blocks;
    size_t m_nextBlock = 0; // the blocks before it hold rows
    char *m_free = nullptr;
    size_t m_left = 0;
};
