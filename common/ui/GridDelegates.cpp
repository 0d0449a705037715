#include "common/ui/GridDelegates.h"

#include "common/ui/DataGridModel.h"
#include "hbQDSupport/core/DateValues.h"
#include "common/ui/GridDropDown.h"

#include <QApplication>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QTableView>
#include <QTimeEdit>

QWidget *GridTextDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                        const QModelIndex &) const
{
    auto *editor = new QLineEdit(parent);
    editor->setFrame(false);
    return editor;
}

void GridTextDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    static_cast<QLineEdit *>(editor)->setText(cellText(index));
}

void GridTextDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    writeText(model, index, static_cast<QLineEdit *>(editor)->text(), cellText(index));
}

QString GridTextDelegate::cellText(const QModelIndex &index) const
{
    return displayText(index.data(Qt::DisplayRole), QLocale());
}

void GridTextDelegate::writeText(QAbstractItemModel *model, const QModelIndex &index, const QString &text,
                                 const QString &shown)
{
    if (text != shown)
        model->setData(index, text);
}

QWidget *GridDateDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                        const QModelIndex &) const
{
    auto *editor = new QDateEdit(parent);
    editor->setDisplayFormat(DateValues::shortDateFormat());
    editor->setCalendarPopup(true);
    return editor;
}

void GridDateDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const QDateTime value = DateValues::toDateTime(index.data(Qt::EditRole));
    static_cast<QDateEdit *>(editor)->setDate(value.isValid() ? value.date() : QDate::currentDate());
}

void GridDateDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    const QDate date = static_cast<QDateEdit *>(editor)->date();
    const QVariant old = index.data(Qt::EditRole);
    if (old.typeId() == QMetaType::QDateTime)
        model->setData(index, QDateTime(date, old.toDateTime().time()));
    else
        model->setData(index, date);
}

// The cell's date and time; the time alone stands on the zero date.
static QDateTime cellDateTime(const QModelIndex &index)
{
    const QVariant value = index.data(Qt::EditRole);
    if (value.typeId() == QMetaType::QDateTime || value.typeId() == QMetaType::QDate)
        return value.toDateTime();
    return DateValues::parseDateOrTimeText(value.toString());
}

QWidget *GridTimeDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                        const QModelIndex &) const
{
    auto *editor = new QTimeEdit(parent);
    editor->setDisplayFormat(DateValues::longTimeFormat());
    return editor;
}

void GridTimeDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const QDateTime value = cellDateTime(index);
    static_cast<QTimeEdit *>(editor)->setTime(value.isValid() ? value.time() : QTime(0, 0));
}

void GridTimeDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    const QDateTime old = cellDateTime(index);
    const QTime time = static_cast<QTimeEdit *>(editor)->time();
    if (time == (old.isValid() ? old.time() : QTime(0, 0)))
        return;
    const QDate day = old.isValid() ? old.date() : DateValues::zeroDate().date();
    model->setData(index, DateValues::dateOrTimeText(QDateTime(day, time)));
}

void GridPictureDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QIcon icon = opt.icon;
    opt.features &= ~QStyleOptionViewItem::HasDecoration;
    opt.icon = QIcon();
    opt.text.clear();
    const QStyle *style = opt.widget ? opt.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
    if (!icon.isNull())
        icon.paint(painter, QStyle::alignedRect(opt.direction, Qt::AlignCenter, opt.decorationSize, opt.rect));
}

GridDropDownEditor::GridDropDownEditor(GridDropDown *dropDown, QWidget *parent)
    : QComboBox(parent), m_dropDown(dropDown)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert); // typed text goes to the cell, never into the choices
    setFrame(false);
    auto *list = new QTableView;
    list->horizontalHeader()->setVisible(dropDown->hasCaptions());
    list->horizontalHeader()->setStretchLastSection(true);
    list->verticalHeader()->hide();
    list->setShowGrid(false);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    setModel(dropDown->model());
    setView(list);
    setCompleter(nullptr); // no inline completion: the cell takes exactly what was typed
    setMaxVisibleItems(dropDown->maxVisibleRows());
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { m_pickedRow.reset(); });
    connect(this, &QComboBox::activated, this, [this](int modelRow) {
        if (!m_dropDown)
            return;
        m_pickedRow = m_dropDown->model()->bookmarkOf(modelRow);
        emit picked(*m_pickedRow);
    });
}

void GridDropDownEditor::showPopup()
{
    const QString text = currentText();
    emit opening();
    // A window that rebinds the choices now resets the list, which empties
    // the text box: what was typed stays.
    setCurrentIndex(findText(text));
    setEditText(text);
    if (m_dropDown)
        setMaxVisibleItems(m_dropDown->maxVisibleRows());
    QComboBox::showPopup();
}

static GridDropDown *dropDownOf(const QModelIndex &index)
{
    const auto *model = qobject_cast<const DataGridModel *>(index.model());
    return model ? model->column(index.column()).dropDown.data() : nullptr;
}

QWidget *GridDropDownDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                            const QModelIndex &index) const
{
    GridDropDown *dropDown = dropDownOf(index);
    if (!dropDown)
        return GridTextDelegate::createEditor(parent, option, index);
    auto *editor = new GridDropDownEditor(dropDown, parent);
    auto *self = const_cast<GridDropDownDelegate *>(this);
    const int column = index.column();
    connect(editor, &GridDropDownEditor::opening, self, [self, column] { emit self->dropDownOpening(column); });
    connect(editor, &GridDropDownEditor::picked, self, [self, editor, dropDown = QPointer(dropDown)](int row) {
        emit self->commitData(editor);
        emit self->closeEditor(editor);
        if (dropDown)
            emit dropDown->rowPicked(row);
    });
    return editor;
}

void GridDropDownDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *dropDownEditor = qobject_cast<GridDropDownEditor *>(editor))
        dropDownEditor->setEditText(cellText(index));
    else
        GridTextDelegate::setEditorData(editor, index);
}

void GridDropDownDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *dropDownEditor = qobject_cast<GridDropDownEditor *>(editor);
    GridDropDown *dropDown = dropDownOf(index);
    if (!dropDownEditor || !dropDown)
        GridTextDelegate::setModelData(editor, model, index);
    else if (const std::optional<int> row = dropDownEditor->pickedRow())
        model->setData(index, dropDown->pickValue(*row));
    else
        writeText(model, index, dropDownEditor->currentText(), cellText(index));
}
