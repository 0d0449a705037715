#pragma once

#include "app/import/ImportRecord.h"

#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <limits>
#include <memory>
#include <vector>

// The rows of the import preview, kept compact: a user imports a hundred
// thousand contacts and more, so a row is 16 bytes (where its texts are, its
// effective date, its number and whether it is selected) and its seventeen
// texts sit side by side as UTF-8 in a few large blocks, each led by its
// length. Texts are decoded only when shown or committed.
//
// Columns: 0 the address (the row text), 1 the effective date, 2 to 16 the
// import values Last to Title in their order.
class ImportRows
{
public:
    enum Column { AddressColumn = 0, EffectiveColumn = 1, ColumnCount = 17 };
    // The column of an import value (Email is the address column).
    static constexpr int columnOf(ImportRecord::Field field) { return field == ImportRecord::Email ? 0 : field + 1; }
    // The import value of a column from 2 on (Last to Title).
    static constexpr ImportRecord::Field fieldOf(int column) { return ImportRecord::Field(column - 1); }

    ImportRows();
    ~ImportRows();
    ImportRows(ImportRows &&) noexcept;
    ImportRows &operator=(ImportRows &&) noexcept;

    // Adds a selected row: the address as given, the record's other values
    // unchanged, dated effective (no date: an empty cell).
    void append(const QString &address, const ImportRecord &record, const QDate &effective, quint32 number);
    int size() const { return int(m_rows.size()); }

    // A cell's text: the address and values as stored; the effective cell's
    // typed text when it holds no date.
    QByteArrayView utf8(int row, int column) const;
    QString text(int row, int column) const { return QString::fromUtf8(utf8(row, column)); }
    // The row's effective date; invalid when the cell is empty or holds typed
    // text that is no date.
    QDate effectiveDate(int row) const;
    quint32 number(int row) const { return m_rows[size_t(row)].number; }

    bool isSelected(int row) const { return m_rows[size_t(row)].selected; }
    void setSelected(int row, bool selected) { m_rows[size_t(row)].selected = selected; }
    void setAllSelected(bool selected);
    int selectedCount() const;

    // Writes a text into a cell of the row (its other cells unchanged).
    void setText(int row, int column, const QString &text);
    // Dates the row; an invalid date with text keeps that text in the cell.
    void setEffective(int row, const QDate &date, const QString &typedText = QString());

    // Keeps the rows not marked, in their order.
    void removeMarked(const std::vector<bool> &marked);
    // Puts the rows in the order given: new row i is old row order[i].
    void reorder(const std::vector<int> &order);
    // The row order sorted ascending by one column, stable: texts without
    // regard to case, the effective column by date (cells without one first).
    std::vector<int> sortedOrder(int column) const;

private:
    struct Row {
        const char *cells = nullptr; // the seventeen lengths, then the texts
        qint32 day = 0;              // Julian day, or NoDate / TypedText
        quint32 number : 31;
        quint32 selected : 1;
    };
    static constexpr qint32 NoDate = std::numeric_limits<qint32>::min();
    static constexpr qint32 TypedText = NoDate + 1;

    const char *store(const QByteArrayView (&cells)[ColumnCount]);
    char *space(size_t bytes);

    std::vector<Row> m_rows;
    struct FreeBlock {
        void operator()(char *block) const;
    };
    std::vector<std::unique_ptr<char[], FreeBlock>> m_blocks;
    std::vector<char> m_scratch; // the cells of the row being appended, encoded
    char *m_free = nullptr;
    size_t m_left = 0;
};
