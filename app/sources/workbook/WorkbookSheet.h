#pragma once

#include "app/sources/workbook/WorkbookCells.h"

#include <QString>
#include <deque>

// The cells of one worksheet as the import takes them: each cell's text
// (WorkbookCells::cellText), rows and columns from 1. Only the cells that
// hold text are kept, so memory follows the file's cells and not their
// coordinates: one cell in column XFD costs what one in column A does.
class WorkbookSheet
{
    struct Cell
    {
        int row;
        int column;
        QString text;
    };

public:
    // Takes the cells as a reader meets them, in any order; a later cell at
    // the same place replaces an earlier one, and an empty text is no cell.
    class Builder
    {
    public:
        void setText(int row, int column, const QString &text);
        WorkbookSheet finish();

    private:
        std::deque<Cell> m_cells;
        bool m_ordered = true;
    };

    // Empty outside the filled cells.
    QString text(int row, int column) const;
    bool filled(int row, int column) const;

    // The last row and column that hold a cell; 0 for an empty sheet.
    int rowCount() const { return m_cells.empty() ? 0 : m_cells.back().row; }
    int columnCount() const { return m_columnCount; }

    // The data block: the current region of A1.
    WorkbookCells::CellRange dataBlock() const;

private:
    const Cell *find(int row, int column) const;

    // By row, then column; one per place. Kept in blocks rather than one
    // array: a large sheet grows without moving its cells, in pieces the
    // allocator reuses from read to read.
    std::deque<Cell> m_cells;
    int m_columnCount = 0;
};
