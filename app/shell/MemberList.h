#pragma once

#include "common/ui/CompactList.h"

#include <QVariant>
#include <functional>
#include <memory>

class MemberListModel;
class MemberRows;
class QMimeData;
class QProgressBar;
namespace db {
class Connection;
}

// The main window's member list: every contact (the master list) or the
// members of one campaign, one compact row each (MemberListModel). It owns
// the fills with their progress and count, the column sort and the mouse:
// the right button's release asks for the member popup, a double click on a
// row for the member's properties. Selected rows are dragged out in a
// private format that only this list's campaign tree takes (the rows
// themselves stay here: the tree adds the selected rows); text from another
// program may be dropped on it.
class MemberList : public CompactList
{
    Q_OBJECT

public:
    explicit MemberList(QWidget *parent = nullptr);

    void setConnection(const std::shared_ptr<db::Connection> &connection) { m_connection = connection; }
    // The bar that stands in the status bar's place while rows come.
    void setProgressBar(QProgressBar *bar) { m_progress = bar; }

    MemberListModel *rows() const { return m_members; }
    // The selected rows' numbers in list order (the selection keeps the
    // order the user picked them in); every command on the selection
    // walks them this way. While the list is hidden (the root shows the web
    // pane) no list is on show, and nothing is selected: a command reached
    // from the menu bar, the toolbar or a key then acts on no row.
    QList<int> selectedRowNumbers() const;
    // The current row's number; -1 when there is none or the list is hidden.
    int currentRowNumber() const;
    // True while a fill runs.
    bool isLoading() const { return m_loading; }

    // Fill the list with every contact, or with the members of one campaign
    // (any other key gives an empty list). A given account selects its row
    // afterwards. When the database cannot answer the user is told and the
    // list stays empty.
    void LoadMasterList(const QVariant &account = QVariant());
    void LoadList(const QString &campaignKey, const QVariant &account = QVariant());

    // What a drag of the selected rows carries: this list's own mark.
    QMimeData *memberDragData() const;
    // Whether dropped data is a drag that started in this list.
    bool isOwnDrag(const QMimeData *data) const;
    static const QString MemberDragFormat;

signals:
    void loadingChanged(bool loading);
    // The status bar's text: empty while a fill runs, then "Count: " and the rows.
    void statusTextChanged(const QString &text);
    void popupRequested(const QPoint &globalPosition);
    void rowDoubleClicked();
    // Text from another program was dropped on the list.
    void textDropped(const QMimeData *data);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    using Reader = std::function<void(MemberRows &, const std::function<void(int, int)> &)>;
    void fill(const QString &effectiveCaption, const Reader &read, const QVariant &account);
    void selectAccountRow(const QString &account);
    void setLoading(bool loading);

    std::shared_ptr<db::Connection> m_connection;
    MemberListModel *m_members = nullptr;
    QProgressBar *m_progress = nullptr;
    bool m_loading = false;
    // Tells this list's drags from another window's.
    QByteArray m_dragMark;
};
