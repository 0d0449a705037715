#pragma once

#include "app/sources/workbook/WorkbookCells.h"

#include <QString>
#include <vector>

// The cells of one worksheet as the import takes them: each cell's text
// (WorkbookCells::cellText), rows and columns from 1. Rows are kept only as
// long as their last filled cell, so a sparse sheet costs little.
class WorkbookSheet
{
public:
    void setText(int row, int column, const QString &text);
    // Empty outside the filled part.
    QString text(int row, int column) const;
    bool filled(int row, int column) const;

    // The last row and column that hold a cell; 0 for an empty sheet.
    int rowCount() const { return int(m_rows.size()); }
    int columnCount() const { return m_columnCount; }

    // The data block: the current region of A1.
    WorkbookCells::CellRange dataBlock() const;

private:
    std::vector<std::vector<QString>> m_rows;
    int m_columnCount = 0;
};
