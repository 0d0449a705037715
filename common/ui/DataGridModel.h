#pragma once

#include "common/ui/DataArray.h"
#include "common/ui/GridColumn.h"

#include <QAbstractTableModel>
#include <QList>
#include <memory>
#include <utility>

// The table model of a grid or drop-down over a DataArray it shares with its
// window. Model row i is array row firstRow() + i, so a row's bookmark is its
// array row number; model column k is array column k. Edits are written into
// the array at once. The row shape is taken when the array is bound or
// refreshed, so a window may resize the array and then refresh.
class DataGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setArray(std::shared_ptr<DataArray> array);
    const std::shared_ptr<DataArray> &array() const { return m_array; }
    // Shows the array's current contents; returns true when its rows changed
    // shape, which resets the model.
    bool refresh();

    int firstRow() const { return m_firstRow; }
    int bookmarkOf(int modelRow) const { return m_firstRow + modelRow; }

    const GridColumn &column(int index) const { return m_columns.at(index); }
    void setColumn(int index, const GridColumn &column);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool insertColumns(int column, int count, const QModelIndex &parent = QModelIndex()) override;
    bool removeColumns(int column, int count, const QModelIndex &parent = QModelIndex()) override;

private:
    bool inArray(const QModelIndex &index) const;
    QVariant cell(const QModelIndex &index) const;
    std::pair<int, int> arrayShape() const; // first row, row count

    std::shared_ptr<DataArray> m_array;
    int m_firstRow = 0;
    int m_rowCount = 0;
    QList<GridColumn> m_columns;
};

// A date or date-time as the grid shows it: the locale's short date with a
// four-digit year, and the time when it is not midnight. Other values are
// returned unchanged.
QVariant gridDisplayValue(const QVariant &value);
