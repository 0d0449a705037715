#pragma once

#include "hbQDSupport/core/CompactRows.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <QStringList>
#include <vector>

// A long list's rows for its view: column c shows field c of CompactRows,
// decoded only for the rows on screen; a picture before the first column;
// the sort by a clicked column, ascending as text without regard to case
// (CaseFold), stable, that stays for later fills. The member list, the
// search window's results and the queue preview are such lists.
class CompactRowsModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    CompactRowsModel(const QStringList &captions, const QIcon &picture, QObject *parent = nullptr);
    // The rows' memory goes back to the system with the window.
    ~CompactRowsModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Ascending whatever order is asked: the list never sorts the other way.
    // From then on every fill is sorted so.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    void setCaption(int column, const QString &caption);

    // Replaces every row (sorted when a column was clicked before).
    void setRows(CompactRows rows);
    // Empties the list and hands its rows over, emptied, for the next fill.
    CompactRows takeRows();
    // Empties the list and hands its rows over as they are, to be added to.
    CompactRows detachRows();
    // Empties the list and frees its memory (returnFreedMemory gives it back
    // to the system).
    void releaseRows();
    // Adds a row at the end (where it stays until the next fill or sort).
    void appendRow(std::initializer_list<CompactRows::Field> fields);
    // Takes rows off the list (in any order given); the others keep their order.
    void removeRowsAt(const QList<int> &rows);

    const CompactRows &rows() const { return m_rows; }
    QString text(int row, int column) const { return m_rows.text(row, column); }

protected:
    CompactRows m_rows;

private:
    // Sorts by the sort column; gives the old row of each new one (empty
    // when nothing moved).
    std::vector<int> sortRows();

    QStringList m_captions;
    QIcon m_picture;
    int m_sortColumn = -1;
};
