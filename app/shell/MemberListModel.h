#pragma once

#include "app/shell/MemberListRow.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <vector>

// The member list's rows for the view: the fifteen columns of a
// MemberListRow, the "contact" picture on the row text, and the sort by a
// clicked column that stays for later fills.
class MemberListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit MemberListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // Rows can be dragged onto the campaign tree.
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Ascending as text without regard to case, whatever order is asked:
    // the list never sorts the other way. From then on every fill is sorted so.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // Replaces every row (sorted when a column was clicked before).
    void setRows(MemberRows rows);
    // Empties the list and hands its rows over, emptied, for the next fill.
    MemberRows takeRows();
    const MemberListRow &row(int index) const { return m_rows[index]; }
    // The last row whose Account equals the text without regard to case; -1 when none.
    int findAccount(const QString &account) const;
    // The first row whose key equals the text without regard to case; -1 when none.
    int findKey(const QString &key) const;
    // One row written anew in its place, or added at the end (where it stays
    // until the next fill or sort), for a window that changed one member.
    void replaceRow(int index, const MemberListRow::Source &source);
    void appendRow(const MemberListRow::Source &source);

    // The caption of the "Effective" column: "Since" while the master list is shown.
    void setEffectiveCaption(const QString &caption);

private:
    // Sorts by the sort column; gives the old row of each new one (empty
    // when nothing moved).
    std::vector<int> sortRows();

    MemberRows m_rows;
    QString m_effectiveCaption = QStringLiteral("Effective");
    int m_sortColumn = -1;
    QIcon m_contactIcon;
};
