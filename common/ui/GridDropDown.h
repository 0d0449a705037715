#pragma once

#include "common/ui/DataGridModel.h"

#include <QObject>
#include <QStringList>
#include <memory>

// The choices a grid column offers in a drop-down list, kept in a DataArray
// of their own. The popup shows the array's first one or two columns and
// never more than maxVisibleRows() rows at once; a pick puts the picked
// row's first column into the cell and then reports the row, so that the
// window can read the row's other columns. Windows usually rebind the array
// when the grid's current cell moves or the list opens (DataGrid::dropDownOpened).
class GridDropDown : public QObject
{
    Q_OBJECT
public:
    explicit GridDropDown(QObject *parent = nullptr);

    void setArray(std::shared_ptr<DataArray> array);
    // Binds a one-column array of the texts, item k at row k; no texts give
    // one empty row.
    void setChoices(const QStringList &items);
    const std::shared_ptr<DataArray> &array() const { return m_model->array(); }
    void refresh();

    void setVisibleColumns(int count);
    int visibleColumns() const { return m_model->columnCount(); }
    // Shows one column per caption, headed by it (a list without captions
    // shows no header).
    void setColumnCaptions(const QStringList &captions);
    bool hasCaptions() const;
    void setMaxVisibleRows(int rows) { m_maxVisibleRows = rows; }
    int maxVisibleRows() const { return m_maxVisibleRows; }

    DataGridModel *model() const { return m_model; }

    // The value a pick of `row` (an array row number) puts into the cell.
    QVariant pickValue(int row) const;

signals:
    void rowPicked(int row);

private:
    DataGridModel *m_model;
    int m_maxVisibleRows = 10;
};
