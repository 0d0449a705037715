#pragma once

#include <QVariant>
#include <vector>

// A two-dimensional table of values (texts, numbers, dates) with explicit
// lower and upper bounds per dimension, the data behind every grid and
// drop-down. A new array is never sized: asking its bounds throws, which
// callers use to tell it from an array that was sized without rows (rows 1
// to 0). Resizing keeps every cell whose row and column exist in both shapes.
class DataArray
{
public:
    // Dimension numbers for lowerBound / upperBound.
    static constexpr int Rows = 1;
    static constexpr int Columns = 2;

    DataArray() = default;
    DataArray(int firstRow, int lastRow, int firstColumn, int lastColumn);

    // Sizes the array, keeping the contents that fit. A last index one below
    // the first gives an empty dimension; anything lower throws HbqdError.
    void redim(int firstRow, int lastRow, int firstColumn, int lastColumn);

    bool isSized() const { return m_sized; }
    // Throws HbqdError for an array that was never sized or a dimension other
    // than Rows or Columns.
    int lowerBound(int dimension) const;
    int upperBound(int dimension) const;

    // 0 for an array that was never sized.
    int rowCount() const { return m_rowCount; }
    int columnCount() const { return m_columnCount; }
    bool contains(int row, int column) const;

    // Cells outside the bounds throw HbqdError.
    QVariant value(int row, int column) const;
    void setValue(int row, int column, const QVariant &value);

private:
    std::size_t offset(int row, int column) const;

    bool m_sized = false;
    int m_firstRow = 0;
    int m_rowCount = 0;
    int m_firstColumn = 0;
    int m_columnCount = 0;
    std::vector<QVariant> m_cells; // row by row
};
