/*
 * Implements a row-by-row QVariant table whose rows and columns may start at any index; a bad
 * shape or an access outside the bounds throws an HbqdError with the subscript-out-of-range code.
 * redim builds the new shape in a separate array and moves the surviving cells across, so a shape
 * that throws leaves the array unchanged.
 */
#include "common/ui/DataArray.h"

#include "hbQDSupport/core/HbqdError.h"

static constexpr int SubscriptOutOfRange = 9;

static HbqdError outOfRange()
{
    return HbqdError(SubscriptOutOfRange, QStringLiteral("Subscript out of range"));
}

DataArray::DataArray(int firstRow, int lastRow, int firstColumn, int lastColumn)
{
    redim(firstRow, lastRow, firstColumn, lastColumn);
}

void DataArray::redim(int firstRow, int lastRow, int firstColumn, int lastColumn)
{
    // Rows 1 to 0 gives an empty dimension; rows 1 to -1 throws.
    if (lastRow < firstRow - 1 || lastColumn < firstColumn - 1)
        throw outOfRange();
    DataArray resized;
    resized.m_sized = true;
    resized.m_firstRow = firstRow;
    resized.m_rowCount = lastRow - firstRow + 1;
    resized.m_firstColumn = firstColumn;
    resized.m_columnCount = lastColumn - firstColumn + 1;
    resized.m_cells.resize(std::size_t(resized.m_rowCount) * std::size_t(resized.m_columnCount));
    // Walks the old shape; a never-sized array has 0 rows, so nothing moves. Rows 1..3 resized to
    // 2..5 keep rows 2 and 3 under the same indexes and drop row 1.
    for (int r = 0; r < m_rowCount; ++r) {
        const int row = m_firstRow + r;
        for (int c = 0; c < m_columnCount; ++c) {
            const int column = m_firstColumn + c;
            if (resized.contains(row, column))
                resized.m_cells[resized.offset(row, column)] = std::move(m_cells[offset(row, column)]);
        }
    }
    *this = std::move(resized);
}

int DataArray::lowerBound(int dimension) const
{
    if (!m_sized || (dimension != Rows && dimension != Columns))
        throw outOfRange();
    return dimension == Rows ? m_firstRow : m_firstColumn;
}

int DataArray::upperBound(int dimension) const
{
    // lowerBound throws first for an unsized array or a bad dimension, so no wrong count is read;
    // rows 1 to 0 give an upper bound of 0.
    return lowerBound(dimension) + (dimension == Rows ? m_rowCount : m_columnCount) - 1;
}

bool DataArray::contains(int row, int column) const
{
    return row >= m_firstRow && row < m_firstRow + m_rowCount && column >= m_firstColumn
        && column < m_firstColumn + m_columnCount;
}

std::size_t DataArray::offset(int row, int column) const
{
    // With first row 1, first column 0 and 7 columns, cell (2, 3) is at 1 * 7 + 3 = 10.
    return std::size_t(row - m_firstRow) * std::size_t(m_columnCount) + std::size_t(column - m_firstColumn);
}

QVariant DataArray::value(int row, int column) const
{
    if (!contains(row, column))
        throw outOfRange();
    return m_cells[offset(row, column)];
}

void DataArray::setValue(int row, int column, const QVariant &value)
{
    if (!contains(row, column))
        throw outOfRange();
    m_cells[offset(row, column)] = value;
}
