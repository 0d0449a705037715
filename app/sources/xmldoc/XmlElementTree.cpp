/*
 * Serves a Qt item view the elements of an XmlDocument without storing any tree items. Each index
 * carries its element's number as its internal id, and every query about rows, children, parents
 * or text goes back to the document. Element 1 is the only top-level row, so its parent is the
 * invalid index. setDocument resets the model because each index already handed out names a number
 * in the old document.
 */
#include "app/sources/xmldoc/XmlElementTree.h"

#include "app/sources/xmldoc/XmlDocument.h"

XmlElementTree::XmlElementTree(QObject *parent) : QAbstractItemModel(parent) {}

void XmlElementTree::setDocument(const XmlDocument *document)
{
    beginResetModel();
    // An empty document is held as none, so the top level then has no rows, rather than a root row
    // naming no element.
    m_document = document && document->elementCount() > 0 ? document : nullptr;
    endResetModel();
}

QModelIndex XmlElementTree::indexOf(int number) const
{
    if (!m_document || number < 1 || number > m_document->elementCount())
        return QModelIndex();
    return createIndex(m_document->rowOf(number), 0, quintptr(number));
}

QModelIndex XmlElementTree::index(int row, int column, const QModelIndex &parent) const
{
    if (!m_document || column != 0 || row < 0)
        return QModelIndex();
    if (!parent.isValid())
        return row == 0 ? createIndex(0, 0, quintptr(1)) : QModelIndex();
    const int parentNumber = numberOf(parent);
    if (row >= m_document->childCount(parentNumber))
        return QModelIndex();
    const int child = m_document->childAt(parentNumber, row);
    return createIndex(row, 0, quintptr(child));
}

QModelIndex XmlElementTree::parent(const QModelIndex &child) const
{
    const int number = numberOf(child);
    if (!m_document || number <= 1)
        return QModelIndex();
    // Going through indexOf gives the parent its own row within its parent, as Qt needs for a
    // parent index.
    return indexOf(m_document->parentOf(number));
}

int XmlElementTree::rowCount(const QModelIndex &parent) const
{
    if (!m_document || parent.column() > 0)
        return 0;
    return parent.isValid() ? m_document->childCount(numberOf(parent)) : 1;
}

int XmlElementTree::columnCount(const QModelIndex &) const
{
    return 1;
}

bool XmlElementTree::hasChildren(const QModelIndex &parent) const
{
    return rowCount(parent) > 0;
}

QVariant XmlElementTree::data(const QModelIndex &index, int role) const
{
    const int number = numberOf(index);
    if (!m_document || number < 1)
        return QVariant();
    if (role == Qt::DisplayRole)
        return m_document->tagText(number);
    if (role == KeyRole)
        return QStringLiteral("k") + QString::number(number);
    return QVariant();
}
