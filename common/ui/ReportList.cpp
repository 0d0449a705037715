#include "common/ui/ReportList.h"

#include "common/ui/GridColumn.h"

#include <QHeaderView>

namespace {

class ReportListRow : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;

    bool operator<(const QTreeWidgetItem &other) const override
    {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        const QVariant mine = data(column, ReportList::SortRole);
        const QVariant theirs = other.data(column, ReportList::SortRole);
        if (mine.isValid() && theirs.isValid())
            return QVariant::compare(mine, theirs) == QPartialOrdering::Less;
        return text(column).compare(other.text(column), Qt::CaseInsensitive) < 0;
    }
};

} // namespace

ReportList::ReportList(const QString &objectName, const QStringList &captions, QWidget *parent)
    : QTreeWidget(parent)
{
    setObjectName(objectName);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setHeaderLabels(captions);
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(false);
    connect(header(), &QHeaderView::sectionClicked, this, &ReportList::sortByHeader);
}

ReportList::ReportList(const QString &objectName, std::initializer_list<Column> columns, QWidget *parent)
    : ReportList(objectName,
                 [&] {
                     QStringList captions;
                     for (const Column &c : columns)
                         captions << QLatin1String(c.caption);
                     return captions;
                 }(),
                 parent)
{
    int i = 0;
    for (const Column &c : columns) {
        if (c.twips == 0)
            setColumnHidden(i, true);
        else
            setColumnWidth(i, twipsToPixels(c.twips));
        ++i;
    }
}

void ReportList::sortByHeader(int column)
{
    m_sortColumn = column;
    sortItems(column, Qt::AscendingOrder);
}

void ReportList::sortAgain()
{
    if (m_sortColumn >= 0)
        sortItems(m_sortColumn, Qt::AscendingOrder);
}

QTreeWidgetItem *ReportList::addRow(const QStringList &texts, const QVariant &key, const QIcon &picture)
{
    auto *row = new ReportListRow(this, texts);
    row->setData(0, KeyRole, key);
    row->setIcon(0, picture);
    return row;
}

QVariant ReportList::keyOf(const QTreeWidgetItem *row)
{
    return row ? row->data(0, KeyRole) : QVariant();
}

QVariant ReportList::selectedKey() const
{
    const QList<QTreeWidgetItem *> rows = selectedItems();
    return rows.isEmpty() ? QVariant() : keyOf(rows.first());
}
