#include "common/ui/GridDropDown.h"

#include "common/ui/DataArray.h"

#include <algorithm>

GridDropDown::GridDropDown(QObject *parent)
    : QObject(parent), m_model(new DataGridModel(this))
{
    m_model->insertColumns(0, 1);
}

void GridDropDown::setArray(std::shared_ptr<DataArray> array)
{
    m_model->setArray(std::move(array));
}

void GridDropDown::setChoices(const QStringList &items)
{
    auto rows = std::make_shared<DataArray>(1, std::max<int>(1, int(items.size())), 0, 0);
    for (int k = 0; k < items.size(); ++k)
        rows->setValue(k + 1, 0, items[k]);
    setArray(std::move(rows));
}

void GridDropDown::refresh()
{
    m_model->refresh();
}

void GridDropDown::setVisibleColumns(int count)
{
    const int current = m_model->columnCount();
    if (count > current)
        m_model->insertColumns(current, count - current);
    else if (count >= 1 && count < current)
        m_model->removeColumns(count, current - count);
}

void GridDropDown::setColumnCaptions(const QStringList &captions)
{
    setVisibleColumns(int(captions.size()));
    for (int k = 0; k < captions.size(); ++k) {
        GridColumn column = m_model->column(k);
        column.caption = captions[k];
        m_model->setColumn(k, column);
    }
}

bool GridDropDown::hasCaptions() const
{
    for (int k = 0; k < m_model->columnCount(); ++k)
        if (!m_model->column(k).caption.isEmpty())
            return true;
    return false;
}

QVariant GridDropDown::pickValue(int row) const
{
    return m_model->index(row - m_model->firstRow(), 0).data(Qt::EditRole);
}
