/*
 * Serves CompactRows to Qt views as a table and keeps them sorted by the last clicked column.
 * sortRows builds a case-folded UTF-8 key for each row, orders the row numbers stably by those
 * keys and reorders the rows. sort wraps that in a layout change and moves persistent indexes,
 * while setRows sorts inside a model reset. The other fill and removal methods reset the model
 * around their changes to m_rows.
 */
#include "common/ui/CompactRowsModel.h"

#include "hbQDSupport/core/CaseFold.h"

#include <algorithm>
#include <numeric>

namespace {

bool isAscii(QByteArrayView text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The text folded to one case, as UTF-8: comparing these bytes orders the
// texts as a comparison without regard to case does.
QByteArray foldedKey(QByteArrayView text)
{
    // Pure ASCII can be lowered byte by byte, which skips the full case fold.
    if (isAscii(text))
        return text.toByteArray().toLower();
    return CaseFold::fold(QString::fromUtf8(text)).toUtf8();
}

} // namespace

CompactRowsModel::CompactRowsModel(const QStringList &captions, const QIcon &picture, QObject *parent)
    : QAbstractTableModel(parent), m_captions(captions), m_picture(picture)
{
}

CompactRowsModel::~CompactRowsModel()
{
    // Checked before release, because memory is handed back to the system only when rows were
    // held.
    const bool held = !m_rows.isEmpty();
    m_rows.release();
    if (held)
        CompactRows::returnFreedMemory();
}

int CompactRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

int CompactRowsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_captions.size());
}

QVariant CompactRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role == Qt::DisplayRole)
        return m_rows.text(index.row(), index.column());
    if (role == Qt::DecorationRole && index.column() == 0 && !m_picture.isNull())
        return m_picture;
    return {};
}

QVariant CompactRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_captions.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    return m_captions[section];
}

void CompactRowsModel::setCaption(int column, const QString &caption)
{
    if (column < 0 || column >= m_captions.size() || m_captions[column] == caption)
        return;
    m_captions[column] = caption;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void CompactRowsModel::setRows(CompactRows rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    sortRows();
    endResetModel();
}

CompactRows CompactRowsModel::takeRows()
{
    CompactRows rows = detachRows();
    rows.clear();
    return rows;
}

CompactRows CompactRowsModel::detachRows()
{
    beginResetModel();
    CompactRows rows = std::move(m_rows);
    // Leaves an empty set with the same field count, so later appends still fit the columns.
    m_rows = CompactRows(rows.fieldCount());
    endResetModel();
    return rows;
}

void CompactRowsModel::releaseRows()
{
    beginResetModel();
    m_rows.release();
    endResetModel();
}

void CompactRowsModel::appendRow(std::initializer_list<CompactRows::Field> fields)
{
    const int at = rowCount();
    beginInsertRows(QModelIndex(), at, at);
    m_rows.append(fields);
    endInsertRows();
}

void CompactRowsModel::removeRowsAt(const QList<int> &rows)
{
    if (rows.isEmpty())
        return;
    // A full reset rather than row removals, since the rows given need not be contiguous or
    // ordered.
    beginResetModel();
    m_rows.remove(rows);
    endResetModel();
}

void CompactRowsModel::sort(int column, Qt::SortOrder)
{
    // An out-of-range column is ignored, and the current sort column stays.
    if (column < 0 || column >= columnCount())
        return;
    m_sortColumn = column;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const std::vector<int> order = sortRows();
    // The selection and the current row move with their rows.
    std::vector<int> newRowOf(order.size());
    for (size_t i = 0; i < order.size(); ++i)
        newRowOf[size_t(order[i])] = int(i);
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex &i : from)
        to << index(newRowOf.empty() ? i.row() : newRowOf[size_t(i.row())], i.column());
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

std::vector<int> CompactRowsModel::sortRows()
{
    // With no column clicked yet, or fewer than two rows, the rows keep their order and nothing is
    // reported as moved.
    if (m_sortColumn < 0 || m_rows.size() < 2)
        return {};
    std::vector<QByteArray> keys;
    keys.reserve(size_t(m_rows.size()));
    for (int i = 0; i < m_rows.size(); ++i)
        keys.push_back(foldedKey(m_rows.utf8(i, m_sortColumn)));
    std::vector<int> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    // Stable, so rows with equal folded keys keep their earlier relative order.
    std::stable_sort(order.begin(), order.end(),
                     [&keys](int a, int b) { return keys[size_t(a)] < keys[size_t(b)]; });
    m_rows.reorder(order);
    return order;
}
