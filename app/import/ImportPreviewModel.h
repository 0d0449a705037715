#pragma once

#include "app/import/ImportRows.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <QItemSelection>

// The preview's rows for its list: the seventeen columns, the "contact"
// picture on the row text, the header sort, and each row's selected state,
// which the commits read. The rows own that state; the view's selection
// mirrors it (selectionOf builds the view's ranges, takeSelection takes the
// user's clicks back), so a hundred thousand selected rows are one range.
//
// Rows added while a reader runs reach the view together, once the event
// loop runs or when publish() is called: the view is told one insert of many
// rows in place of many inserts of one.
class ImportPreviewModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit ImportPreviewModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Ascending whatever order is asked; the rows stay in that order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // Every row, the ones the view has not been told of yet included.
    const ImportRows &rows() const { return m_rows; }
    // Adds a selected row (see ImportRows::append).
    void addRow(const QString &address, const ImportRecord &record, const QDate &effective, quint32 number);
    // Tells the view of the rows added since the last time.
    void publish();

    void setAllSelected(bool selected);
    // Writes the text into one column of every selected row.
    void setColumnOfSelected(int column, const QString &text);
    // Dates every selected row (see ImportRows::setEffective).
    void setEffectiveOfSelected(const QDate &date, const QString &typedText);
    // Removes the selected rows; gives how many.
    int removeSelected();
    // Sorts by address and removes every row whose address (without regard
    // to case) equals the row's before it, and every row without an address.
    int removeDuplicateAddresses();

    // The view's selection for the rows first to last: one range per run of
    // selected rows.
    QItemSelection selectionOf(int first, int last) const;
    // The view's selection changed by the user.
    void takeSelection(const QItemSelection &selected, const QItemSelection &deselected);

signals:
    // Rows first to last reached the view; they are selected.
    void rowsPublished(int first, int last);

private:
    void removeMarked(const std::vector<bool> &marked);

    ImportRows m_rows;
    int m_shown = 0; // rows the view knows
    bool m_publishQueued = false;
    QIcon m_contactIcon;
};
