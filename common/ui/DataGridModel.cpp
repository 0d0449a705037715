/*
 * Presents a shared DataArray as a flat Qt table model, grid row i being array row firstRow + i,
 * with the column count, captions and kinds taken from a GridColumn list held here instead of from
 * the array. Reads and writes go straight to the array; a cell the array lacks reads as empty and
 * cannot be edited. The row shape is cached, so after the array changes refresh must run: it
 * resets the model when the shape moved and otherwise repaints every cell.
 */
#include "common/ui/DataGridModel.h"

#include "hbQDSupport/core/DateValues.h"
#include "common/GeneralModule.h"

#include <QLocale>

QVariant gridDisplayValue(const QVariant &value)
{
    // Other values are shown as stored; a date at midnight shows only its short date, any other
    // time adds the locale's short time.
    if (!DateValues::isDateValue(value))
        return value;
    const QDateTime dt = DateValues::toDateTime(value);
    QString text = FormatShortDate(dt.date());
    if (dt.time() != QTime(0, 0))
        text += u' ' + QLocale().toString(dt.time(), QLocale::ShortFormat);
    return text;
}

static bool isFlagSet(const QVariant &value)
{
    // Text that is not a number counts as unchecked; any nonzero number, 1 or -1 alike, counts as
    // checked.
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok && number != 0;
}

static bool showsPicture(const QVariant &value)
{
    return value.toString() == QLatin1String("-1");
}

void DataGridModel::setArray(std::shared_ptr<DataArray> array)
{
    beginResetModel();
    m_array = std::move(array);
    // The shape is cached and changes only between the reset's begin and end, as Qt requires.
    std::tie(m_firstRow, m_rowCount) = arrayShape();
    endResetModel();
}

bool DataGridModel::refresh()
{
    const auto [firstRow, rowCount] = arrayShape();
    // A moved first row also resets, since every bookmark shifts: rows 1..5 moved to 0..4 show
    // different array rows in the same grid rows.
    if (firstRow != m_firstRow || rowCount != m_rowCount) {
        beginResetModel();
        m_firstRow = firstRow;
        m_rowCount = rowCount;
        endResetModel();
        return true;
    }
    // Same shape: one dataChanged over all cells repaints edits made straight in the array and
    // keeps the current cell.
    if (m_rowCount > 0 && !m_columns.isEmpty())
        emit dataChanged(index(0, 0), index(m_rowCount - 1, int(m_columns.size()) - 1));
    return false;
}

std::pair<int, int> DataGridModel::arrayShape() const
{
    if (!m_array || !m_array->isSized())
        return {0, 0};
    return {m_array->lowerBound(DataArray::Rows), m_array->rowCount()};
}

void DataGridModel::setColumn(int index, const GridColumn &column)
{
    m_columns[index] = column;
    emit headerDataChanged(Qt::Horizontal, index, index);
    if (m_rowCount > 0)
        emit dataChanged(this->index(0, index), this->index(m_rowCount - 1, index));
}

int DataGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rowCount;
}

int DataGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

bool DataGridModel::inArray(const QModelIndex &index) const
{
    // Tested against the array's own bounds, so a grid column beyond the array's columns shows
    // empty and cannot be edited.
    return index.isValid() && m_array && m_array->contains(bookmarkOf(index.row()), index.column());
}

QVariant DataGridModel::cell(const QModelIndex &index) const
{
    return inArray(index) ? m_array->value(bookmarkOf(index.row()), index.column()) : QVariant();
}

QVariant DataGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const GridColumn &col = m_columns.at(index.column());
    using Kind = GridColumn::Kind;
    switch (role) {
    case Qt::DisplayRole:
        // Picture and check box cells draw their own content, so they show no text.
        if (col.kind == Kind::Picture || col.kind == Kind::CheckBox)
            return {};
        return gridDisplayValue(cell(index));
    case Qt::EditRole:
        return cell(index);
    case Qt::FontRole:
        // Only a font with some attribute set overrides the view's font.
        return col.font.resolveMask() ? QVariant(col.font) : QVariant();
    case Qt::DecorationRole:
        if (col.kind == Kind::Picture && showsPicture(cell(index)))
            return col.picture;
        return {};
    case Qt::CheckStateRole:
        if (col.kind == Kind::CheckBox)
            return isFlagSet(cell(index)) ? Qt::Checked : Qt::Unchecked;
        return {};
    default:
        return {};
    }
}

bool DataGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // flags already refuses cells outside the array, read-only columns and picture columns, so the
    // array access below stays in bounds.
    if (!(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
        return false;
    QVariant stored = value;
    if (role == Qt::CheckStateRole)
        stored = value.toInt() == Qt::Checked ? m_columns.at(index.column()).checkedValue : QVariant(0);
    else if (role != Qt::EditRole)
        return false;
    m_array->setValue(bookmarkOf(index.row()), index.column(), stored);
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags DataGridModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!inArray(index))
        return result;
    const GridColumn &col = m_columns.at(index.column());
    if (col.readOnly || col.kind == GridColumn::Kind::Picture)
        return result;
    return result | (col.kind == GridColumn::Kind::CheckBox ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable);
}

QVariant DataGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0
        && section < m_columns.size())
        return m_columns.at(section).caption;
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool DataGridModel::insertColumns(int column, int count, const QModelIndex &parent)
{
    // Inserting at the end (column equal to the count) is allowed; new columns are default
    // GridColumns.
    if (parent.isValid() || column < 0 || column > m_columns.size() || count < 1)
        return false;
    beginInsertColumns(parent, column, column + count - 1);
    m_columns.insert(column, count, GridColumn());
    endInsertColumns();
    return true;
}

bool DataGridModel::removeColumns(int column, int count, const QModelIndex &parent)
{
    if (parent.isValid() || column < 0 || count < 1 || column + count > m_columns.size())
        return false;
    beginRemoveColumns(parent, column, column + count - 1);
    m_columns.remove(column, count);
    endRemoveColumns();
    return true;
}
