/*
 * Wraps a DataGridModel in a table view and keeps the view's per-column delegates, hidden state
 * and widths in step with the model's GridColumn settings. Each column setter goes through
 * changeColumn, which copies the column, changes it, writes it back to the model and reapplies it
 * to the view. When a cell-kind rule is set, delegates are chosen per cell through
 * itemDelegateForIndex instead of per column. Callers address rows by bookmark, the array row,
 * which the grid turns into a view row by subtracting the model's first row.
 */
#include "common/ui/DataGrid.h"

#include "common/ui/GridDelegates.h"
#include "common/ui/GridDropDown.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>

DataGrid::DataGrid(QWidget *parent)
    : QTableView(parent),
      m_model(new DataGridModel(this)),
      m_textDelegate(new GridTextDelegate(this)),
      m_dropDownDelegate(new GridDropDownDelegate(this)),
      m_pictureDelegate(new GridPictureDelegate(this)),
      m_dateDelegate(new GridDateDelegate(this)),
      m_timeDelegate(new GridTimeDelegate(this))
{
    setModel(m_model);
    // The text delegate serves every column that applyColumn gives no delegate of its own.
    setItemDelegate(m_textDelegate);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Typing on a selected cell starts an edit, as do a double click and the platform's edit key.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                    | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    verticalHeader()->hide();
    // A header click belongs to the window (it may fill the column); it never sorts.
    setSortingEnabled(false);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &DataGrid::headerClicked);
    connect(m_dropDownDelegate, &GridDropDownDelegate::dropDownOpening, this, &DataGrid::dropDownOpened);
    connect(m_model, &QAbstractItemModel::columnsInserted, this, &DataGrid::applyColumns);
    connect(m_model, &QAbstractItemModel::columnsRemoved, this, &DataGrid::applyColumns);
}

void DataGrid::setArray(std::shared_ptr<DataArray> array)
{
    m_model->setArray(std::move(array));
}

void DataGrid::refresh()
{
    // A model reset clears the view's current cell, so the array row and column are read first to
    // put it back. Rows 1..10 cut to 1..5 with row 7 current give an invalid index and leave no
    // current cell.
    const std::optional<int> row = bookmark();
    const int column = currentColumn();
    if (m_model->refresh() && row) {
        const QModelIndex index = m_model->index(*row - m_model->firstRow(), column);
        if (index.isValid())
            setCurrentIndex(index);
    }
    viewport()->update();
}

void DataGrid::commitPendingEdit()
{
    if (state() != QAbstractItemView::EditingState)
        return;
    // m_editing is recorded in edit(); with no editor at that cell there is nothing to commit.
    QWidget *editor = indexWidget(m_editing);
    if (!editor)
        return;
    // The delegate writes the editor's text into the model, and so into the array, before the
    // editor is closed.
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

bool DataGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    const bool opened = QTableView::edit(index, trigger, event);
    // Remembered so commitPendingEdit can find the open editor.
    if (opened)
        m_editing = index;
    return opened;
}

std::optional<int> DataGrid::bookmark() const
{
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return std::nullopt;
    return m_model->bookmarkOf(current.row());
}

bool DataGrid::setBookmark(int row)
{
    int column = currentColumn();
    // Without a current cell the first visible column is taken; when every column is hidden it
    // falls to column 0.
    for (int c = 0; column < 0 && c < columnCount(); ++c) {
        if (!isColumnHidden(c))
            column = c;
    }
    // Bookmark 5 in an array starting at row 1 is grid row 4; a row the grid does not show gives
    // an invalid index.
    const QModelIndex index = m_model->index(row - m_model->firstRow(), qMax(column, 0));
    if (!index.isValid())
        return false;
    setCurrentIndex(index);
    scrollTo(index);
    return true;
}

int DataGrid::currentColumn() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.column() : -1;
}

void DataGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    if (current != previous)
        emit currentCellChanged(previous.isValid() ? previous.column() : -1);
}

void DataGrid::mouseReleaseEvent(QMouseEvent *event)
{
    QTableView::mouseReleaseEvent(event);
    // Picture cells cannot be edited, so a click on one, judged by the column's kind, makes it
    // current and reports its array row and column.
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid() || column(index.column()).kind != GridColumn::Kind::Picture)
        return;
    setCurrentIndex(index);
    emit pictureClicked(m_model->bookmarkOf(index.row()), index.column());
}

void DataGrid::addColumn(int index, const QString &caption)
{
    m_model->insertColumns(index, 1);
    // A column inserted at or before the fill column pushes it one to the right.
    if (m_fillColumn >= index)
        ++m_fillColumn;
    setColumnCaption(index, caption);
}

void DataGrid::removeColumn(int index)
{
    m_model->removeColumns(index, 1);
    // The fill column shifts with the others; removed, no column fills.
    if (m_fillColumn == index)
        m_fillColumn = -1;
    else if (m_fillColumn > index)
        --m_fillColumn;
}

template <typename Change>
void DataGrid::changeColumn(int index, Change change)
{
    // setColumn repaints the header and the column's cells; applyColumn then updates the view's
    // delegate, hidden state and width.
    GridColumn col = m_model->column(index);
    change(col);
    m_model->setColumn(index, col);
    applyColumn(index);
}

void DataGrid::setColumnCaption(int index, const QString &caption)
{
    changeColumn(index, [&](GridColumn &c) { c.caption = caption; });
}

void DataGrid::setColumnWidthPixels(int index, int pixels)
{
    changeColumn(index, [&](GridColumn &c) { c.width = pixels; });
}

void DataGrid::setColumnWidthTwips(int index, int twips)
{
    setColumnWidthPixels(index, twipsToPixels(twips));
}

void DataGrid::setColumnVisible(int index, bool visible)
{
    changeColumn(index, [&](GridColumn &c) { c.visible = visible; });
}

void DataGrid::setColumnReadOnly(int index, bool readOnly)
{
    changeColumn(index, [&](GridColumn &c) { c.readOnly = readOnly; });
}

void DataGrid::setColumnFont(int index, const QFont &font)
{
    changeColumn(index, [&](GridColumn &c) { c.font = font; });
}

void DataGrid::setColumnDropDown(int index, GridDropDown *dropDown)
{
    changeColumn(index, [&](GridColumn &c) {
        // A null drop-down turns the column back into plain text.
        c.kind = dropDown ? GridColumn::Kind::DropDown : GridColumn::Kind::Text;
        c.dropDown = dropDown;
    });
}

void DataGrid::setColumnPicture(int index, const QIcon &picture)
{
    changeColumn(index, [&](GridColumn &c) {
        c.kind = GridColumn::Kind::Picture;
        c.picture = picture;
    });
}

void DataGrid::setColumnCheckBox(int index, const QVariant &checkedValue)
{
    changeColumn(index, [&](GridColumn &c) {
        c.kind = GridColumn::Kind::CheckBox;
        c.checkedValue = checkedValue;
    });
}

void DataGrid::setColumnDate(int index)
{
    changeColumn(index, [&](GridColumn &c) { c.kind = GridColumn::Kind::Date; });
}

void DataGrid::setColumnTime(int index)
{
    changeColumn(index, [&](GridColumn &c) { c.kind = GridColumn::Kind::Time; });
}

GridColumn::Kind DataGrid::cellKind(const QModelIndex &index) const
{
    const GridColumn::Kind kind = column(index.column()).kind;
    if (!m_cellKindRule)
        return kind;
    return m_cellKindRule(m_model->bookmarkOf(index.row()), index.column()).value_or(kind);
}

QAbstractItemDelegate *DataGrid::itemDelegateForIndex(const QModelIndex &index) const
{
    // Without a rule, the view's own lookup uses the per-column delegates that applyColumn set.
    if (!m_cellKindRule || !index.isValid())
        return QTableView::itemDelegateForIndex(index);
    switch (cellKind(index)) {
    case GridColumn::Kind::DropDown:
        return m_dropDownDelegate;
    case GridColumn::Kind::Picture:
        return m_pictureDelegate;
    case GridColumn::Kind::Date:
        return m_dateDelegate;
    case GridColumn::Kind::Time:
        return m_timeDelegate;
    case GridColumn::Kind::Text:
    case GridColumn::Kind::CheckBox:
        break;
    }
    return m_textDelegate;
}

void DataGrid::keyPressEvent(QKeyEvent *event)
{
    // A time box cannot be emptied: Delete on the cell empties it instead.
    const QModelIndex current = currentIndex();
    // Only outside an edit, on a cell whose kind (with the rule applied) is Time, in a column that
    // is not read-only; setData still checks the model's flags.
    if (state() != EditingState && current.isValid()
        && (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace)
        && cellKind(current) == GridColumn::Kind::Time && !column(current.column()).readOnly) {
        m_model->setData(current, QString());
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void DataGrid::applyColumn(int index)
{
    const GridColumn &col = m_model->column(index);
    QAbstractItemDelegate *delegate = nullptr;
    switch (col.kind) {
    case GridColumn::Kind::DropDown:
        delegate = m_dropDownDelegate;
        break;
    case GridColumn::Kind::Picture:
        delegate = m_pictureDelegate;
        break;
    case GridColumn::Kind::Date:
        delegate = m_dateDelegate;
        break;
    case GridColumn::Kind::Time:
        delegate = m_timeDelegate;
        break;
    case GridColumn::Kind::Text:
    case GridColumn::Kind::CheckBox:
        break;
    }
    setItemDelegateForColumn(index, delegate);
    // Width 0 hides the column; a negative width leaves the view's width as it is. A column hidden
    // by visible = false shows again at its stored width.
    setColumnHidden(index, !col.visible || col.width == 0);
    if (col.width > 0)
        setColumnWidth(index, col.width);
}

// Inserting or removing a column shifts the ones after it; the per-column
// delegates of the view do not shift by themselves.
void DataGrid::applyColumns()
{
    for (int i = 0; i < columnCount(); ++i)
        applyColumn(i);
    // Indexes past the new count drop the delegate they held, so a later insert does not pick up
    // an old one.
    for (int i = columnCount(); i < m_appliedColumns; ++i)
        setItemDelegateForColumn(i, nullptr);
    m_appliedColumns = columnCount();
}

void DataGrid::setFillColumn(int index, int otherColumnsTwips)
{
    // Only stored here; the width is applied on the next resize.
    m_fillColumn = index;
    m_otherColumnsTwips = otherColumnsTwips;
}

void DataGrid::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    if (m_fillColumn >= 0)
        setColumnWidthPixels(m_fillColumn, std::max(1, width() - twipsToPixels(m_otherColumnsTwips) - 20));
}
