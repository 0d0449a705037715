#pragma once

#include "common/ui/DataArray.h"
#include "common/ui/DataGridModel.h"
#include "common/ui/GridColumn.h"

#include <QPersistentModelIndex>
#include <QTableView>
#include <functional>
#include <memory>
#include <optional>

class GridDateDelegate;
class GridDropDown;
class GridDropDownDelegate;
class GridPictureDelegate;
class GridTextDelegate;
class GridTimeDelegate;

// The data grid every window with a table uses: a view of a DataArray that
// the window owns and shares with it. Grid row i is array row lowerBound + i
// (its bookmark), grid column k shows array column k, and edits go straight
// into the array. Columns are set up by the window; their settings survive
// rebinding. A window that saves first calls commitPendingEdit(), then walks
// the array.
class DataGrid : public QTableView
{
    Q_OBJECT
public:
    explicit DataGrid(QWidget *parent = nullptr);

    // Binds the grid to an array (nullptr for none) and shows it from its
    // first row, with no current cell.
    void setArray(std::shared_ptr<DataArray> array);
    const std::shared_ptr<DataArray> &array() const { return m_model->array(); }
    // Shows what the array holds now, after the window changed or resized it;
    // the current cell stays where it still exists.
    void refresh();

    // Ends an edit in progress, keeping what was typed, and writes it into
    // the array.
    void commitPendingEdit();

    // The array row of the current cell; none without a current cell.
    std::optional<int> bookmark() const;
    // Makes an array row current, keeping the current column; false when the
    // grid shows no such row.
    bool setBookmark(int row);
    // The current column, -1 without a current cell.
    int currentColumn() const;

    // Columns. Indexes run from 0; a new column shows text, at the grid's
    // default width.
    void addColumn(int index, const QString &caption = QString());
    void removeColumn(int index);
    int columnCount() const { return m_model->columnCount(); }
    const GridColumn &column(int index) const { return m_model->column(index); }

    void setColumnCaption(int index, const QString &caption);
    void setColumnWidthPixels(int index, int pixels); // 0 hides the column
    void setColumnWidthTwips(int index, int twips);
    void setColumnVisible(int index, bool visible);
    void setColumnReadOnly(int index, bool readOnly);
    void setColumnFont(int index, const QFont &font);
    void setColumnDropDown(int index, GridDropDown *dropDown);
    void setColumnPicture(int index, const QIcon &picture);
    void setColumnCheckBox(int index, const QVariant &checkedValue = 1);
    void setColumnDate(int index);
    void setColumnTime(int index);
    // The column that takes the width the others leave: on every resize it
    // gets the grid's width less otherColumnsTwips and 20 pixels (at least 1).
    void setFillColumn(int index, int otherColumnsTwips);
    // Cells of one column edited in different ways (a table of properties
    // of different types): the rule names a cell's kind by its array row and
    // column; none keeps the column's kind.
    using CellKindRule = std::function<std::optional<GridColumn::Kind>(int row, int column)>;
    void setCellKindRule(CellKindRule rule) { m_cellKindRule = std::move(rule); }
    GridColumn::Kind cellKind(const QModelIndex &index) const;
    QAbstractItemDelegate *itemDelegateForIndex(const QModelIndex &index) const override;

    DataGridModel *gridModel() const { return m_model; }

    using QTableView::edit;

signals:
    void headerClicked(int column);
    void currentCellChanged(int previousColumn);
    void dropDownOpened(int column);
    void pictureClicked(int row, int column);

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    template <typename Change>
    void changeColumn(int index, Change change);
    void applyColumn(int index);
    void applyColumns();

    DataGridModel *m_model;
    GridTextDelegate *m_textDelegate;
    GridDropDownDelegate *m_dropDownDelegate;
    GridPictureDelegate *m_pictureDelegate;
    GridDateDelegate *m_dateDelegate;
    GridTimeDelegate *m_timeDelegate;
    CellKindRule m_cellKindRule;
    QPersistentModelIndex m_editing;
    int m_appliedColumns = 0;
    int m_fillColumn = -1;
    int m_otherColumnsTwips = 0;
};
