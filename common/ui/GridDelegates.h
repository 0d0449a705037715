#pragma once

#include <QComboBox>
#include <QPointer>
#include <QStyledItemDelegate>
#include <optional>

class GridDropDown;

// Text cells: a plain text box for every value, so that what the user types
// is kept as typed. A cell is written only when its text was changed, so
// numbers and dates that were only looked at keep their type.
class GridTextDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

protected:
    // The cell as it is shown, which is also what its editor starts from.
    QString cellText(const QModelIndex &index) const;
    static void writeText(QAbstractItemModel *model, const QModelIndex &index, const QString &text,
                          const QString &shown);
};

// Date cells: a date box with a four-digit year and a calendar. A cell that
// holds no date starts at today; a date-time keeps its time of day.
class GridDateDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
};

// Time cells: a text that reads as a time of day (a date before it is
// kept), edited with a time box in the locale's long time form. An empty cell
// starts at midnight; a cell is written only when the time was changed.
class GridTimeDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
};

// Picture cells: the column's picture, centred, and nothing else.
class GridPictureDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// The cell editor of a drop-down column: the cell's text, which the user may
// type over, and a popup of the drop-down's rows.
class GridDropDownEditor : public QComboBox
{
    Q_OBJECT
public:
    GridDropDownEditor(GridDropDown *dropDown, QWidget *parent);
    void showPopup() override;
    // The array row picked, until the user types again.
    std::optional<int> pickedRow() const { return m_pickedRow; }

signals:
    void opening();
    void picked(int row);

private:
    QPointer<GridDropDown> m_dropDown;
    std::optional<int> m_pickedRow;
};

// Drop-down cells. The drop-down comes from the cell's column; a pick is
// written, the editor closed, and then the drop-down reports the row. A
// column without a drop-down edits as text.
class GridDropDownDelegate : public GridTextDelegate
{
    Q_OBJECT
public:
    using GridTextDelegate::GridTextDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

signals:
    void dropDownOpening(int column);
};
