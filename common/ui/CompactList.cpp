/*
 * Sets up a tree view as a flat, read-only, multi-select list over a CompactRowsModel, and
 * converts twip widths and selections for its windows. A header click sets an ascending indicator
 * and calls the model's sort, which moves the selection along with its rows.
 */
#include "common/ui/CompactList.h"

#include "common/ui/CompactRowsModel.h"
#include "common/ui/GridColumn.h"

#include <QHeaderView>
#include <algorithm>

CompactList::CompactList(const QString &objectName, CompactRowsModel *model, QWidget *parent)
    : QTreeView(parent), m_rows(model)
{
    setObjectName(objectName);
    setModel(model);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Uniform heights let the view work out its scroll range without measuring each row.
    setUniformRowHeights(true);
    QHeaderView *head = header();
    head->setStretchLastSection(false);
    head->setSectionsClickable(true);
    connect(head, &QHeaderView::sectionClicked, this, [this, head](int column) {
        head->setSortIndicatorShown(true);
        head->setSortIndicator(column, Qt::AscendingOrder);
        m_rows->sort(column);
    });
}

void CompactList::setColumnTwips(int column, int twips)
{
    // A negative width neither hides the column nor resizes it.
    setColumnHidden(column, twips == 0);
    if (twips > 0)
        header()->resizeSection(column, twipsToPixels(twips));
}

QList<int> CompactList::selectedRowNumbers() const
{
    QList<int> rows;
    for (const QModelIndex &index : selectionModel()->selectedRows())
        rows << index.row();
    // Sorted because selectedRows follows the order in which rows were picked, not list order.
    std::sort(rows.begin(), rows.end());
    return rows;
}

int CompactList::currentRowNumber() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}
