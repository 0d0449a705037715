#include "app/sources/workbook/WorkbookSheet.h"

void WorkbookSheet::setText(int row, int column, const QString &text)
{
    if (row < 1 || column < 1 || text.isEmpty())
        return;
    if (size_t(row) > m_rows.size())
        m_rows.resize(size_t(row));
    std::vector<QString> &cells = m_rows[size_t(row) - 1];
    if (size_t(column) > cells.size())
        cells.resize(size_t(column));
    cells[size_t(column) - 1] = text;
    m_columnCount = std::max(m_columnCount, column);
}

QString WorkbookSheet::text(int row, int column) const
{
    if (row < 1 || column < 1 || size_t(row) > m_rows.size())
        return QString();
    const std::vector<QString> &cells = m_rows[size_t(row) - 1];
    return size_t(column) <= cells.size() ? cells[size_t(column) - 1] : QString();
}

bool WorkbookSheet::filled(int row, int column) const
{
    if (row < 1 || column < 1 || size_t(row) > m_rows.size())
        return false;
    const std::vector<QString> &cells = m_rows[size_t(row) - 1];
    return size_t(column) <= cells.size() && !cells[size_t(column) - 1].isEmpty();
}

WorkbookCells::CellRange WorkbookSheet::dataBlock() const
{
    return WorkbookCells::currentRegion([this](int row, int column) { return filled(row, column); }, rowCount(),
                                        columnCount());
}
