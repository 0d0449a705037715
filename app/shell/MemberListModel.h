#pragma once

#include "app/shell/MemberListRow.h"
#include "common/ui/CompactRowsModel.h"

// The member list's rows for the view: the fifteen columns of a
// MemberListRow with the "contact" picture on the row text, the sort of
// every compact list, rows that can be dragged onto the campaign tree, and
// the one-row changes the member windows make.
class MemberListModel : public CompactRowsModel
{
    Q_OBJECT

public:
    explicit MemberListModel(QObject *parent = nullptr);

    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Replaces every row (sorted when a column was clicked before).
    void setRows(MemberRows rows) { CompactRowsModel::setRows(std::move(rows)); }
    // Empties the list and hands its rows over, emptied, for the next fill.
    MemberRows takeRows() { return MemberRows(CompactRowsModel::takeRows()); }
    MemberListRow row(int index) const { return {&m_rows, index}; }
    // The last row whose Account equals the text without regard to case; -1 when none.
    int findAccount(const QString &account) const;
    // The first row whose key equals the text without regard to case; -1 when none.
    int findKey(const QString &key) const;
    // One row written anew in its place, or added at the end (where it stays
    // until the next fill or sort), for a window that changed one member.
    void replaceRow(int index, const MemberListRow::Source &source);
    void appendRow(const MemberListRow::Source &source);

    // The caption of the "Effective" column: "Since" while the master list is shown.
    void setEffectiveCaption(const QString &caption) { setCaption(MemberListRow::Effective, caption); }
};
