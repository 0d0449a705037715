#include "app/sources/workbook/WorkbookSheet.h"

#include <algorithm>

namespace {

template <typename Cell>
bool before(const Cell &a, const Cell &b)
{
    return a.row != b.row ? a.row < b.row : a.column < b.column;
}

} // namespace

void WorkbookSheet::Builder::setText(int row, int column, const QString &text)
{
    if (row < 1 || column < 1 || text.isEmpty())
        return;
    if (!m_cells.empty() && m_ordered) {
        Cell &last = m_cells.back();
        if (last.row == row && last.column == column) {
            last.text = text;
            return;
        }
        m_ordered = before(last, Cell{row, column, {}});
    }
    m_cells.push_back({row, column, text});
}

WorkbookSheet WorkbookSheet::Builder::finish()
{
    if (!m_ordered) {
        // Readers meet cells in order as a rule; a file that repeats or
        // reorders them is put in order once, the last cell at a place kept.
        std::stable_sort(m_cells.begin(), m_cells.end(), before<Cell>);
        auto kept = m_cells.begin();
        for (auto it = m_cells.begin(); it != m_cells.end(); ++it) {
            if (kept != it && (kept->row != it->row || kept->column != it->column))
                ++kept;
            if (kept != it)
                *kept = std::move(*it);
        }
        if (kept != m_cells.end())
            m_cells.erase(kept + 1, m_cells.end());
    }
    WorkbookSheet sheet;
    sheet.m_cells = std::move(m_cells);
    for (const Cell &cell : sheet.m_cells)
        sheet.m_columnCount = std::max(sheet.m_columnCount, cell.column);
    *this = Builder();
    return sheet;
}

const WorkbookSheet::Cell *WorkbookSheet::find(int row, int column) const
{
    const Cell key{row, column, {}};
    const auto it = std::lower_bound(m_cells.begin(), m_cells.end(), key, before<Cell>);
    return it != m_cells.end() && it->row == row && it->column == column ? &*it : nullptr;
}

QString WorkbookSheet::text(int row, int column) const
{
    const Cell *cell = find(row, column);
    return cell ? cell->text : QString();
}

bool WorkbookSheet::filled(int row, int column) const
{
    return find(row, column) != nullptr;
}

WorkbookCells::CellRange WorkbookSheet::dataBlock() const
{
    std::vector<int> firstRowOfColumn(size_t(m_columnCount) + 1, 0);
    for (const Cell &cell : m_cells)
        if (firstRowOfColumn[size_t(cell.column)] == 0)
            firstRowOfColumn[size_t(cell.column)] = cell.row;
    const auto firstColumnInRow = [this](int row) {
        const Cell key{row, 0, {}};
        const auto it = std::lower_bound(m_cells.begin(), m_cells.end(), key, before<Cell>);
        return it != m_cells.end() && it->row == row ? it->column : 0;
    };
    const auto firstRowInColumn = [&](int column) {
        return column <= m_columnCount ? firstRowOfColumn[size_t(column)] : 0;
    };
    return WorkbookCells::currentRegion(firstColumnInRow, firstRowInColumn);
}
