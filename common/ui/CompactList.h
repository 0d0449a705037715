#pragma once

#include <QTreeView>

class CompactRowsModel;

// The view of a long list (CompactRowsModel): rows of one height so any
// length scrolls at once, several rows selectable, no editing, and a header
// click that sorts by that column, always ascending. The member list, the
// search window's results and the queue preview show their rows in one.
class CompactList : public QTreeView
{
    Q_OBJECT

public:
    CompactList(const QString &objectName, CompactRowsModel *model, QWidget *parent = nullptr);

    CompactRowsModel *rows() const { return m_rows; }
    // A column's width as a window designs it, in twips; 0 hides the column.
    void setColumnTwips(int column, int twips);
    // The selected rows' numbers in list order (the selection keeps the order
    // the user picked them in).
    QList<int> selectedRowNumbers() const;
    // The row the user last pointed at; -1 when there is none.
    int currentRowNumber() const;

private:
    CompactRowsModel *m_rows;
};
