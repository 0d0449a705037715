#pragma once

#include <QTreeView>
#include <QVariant>
#include <functional>
#include <memory>

class MemberListModel;
class MemberRows;
class QProgressBar;
namespace db {
class Connection;
}

// The main window's member list: every contact (the master list) or the
// members of one campaign, one compact row each (MemberListModel). It owns
// the fills with their progress and count, the column sort and the mouse:
// the right button's release asks for the member popup, a double click on a
// row for the member's properties.
class MemberList : public QTreeView
{
    Q_OBJECT

public:
    explicit MemberList(QWidget *parent = nullptr);

    void setConnection(const std::shared_ptr<db::Connection> &connection) { m_connection = connection; }
    // The bar that stands in the status bar's place while rows come.
    void setProgressBar(QProgressBar *bar) { m_progress = bar; }

    MemberListModel *rows() const { return m_members; }
    // True while a fill runs.
    bool isLoading() const { return m_loading; }

    // Fill the list with every contact, or with the members of one campaign
    // (any other key gives an empty list). A given account selects its row
    // afterwards. When the database cannot answer the user is told and the
    // list stays empty.
    void LoadMasterList(const QVariant &account = QVariant());
    void LoadList(const QString &campaignKey, const QVariant &account = QVariant());

signals:
    void loadingChanged(bool loading);
    // The status bar's text: empty while a fill runs, then "Count: " and the rows.
    void statusTextChanged(const QString &text);
    void popupRequested(const QPoint &globalPosition);
    void rowDoubleClicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    using Reader = std::function<void(MemberRows &, const std::function<void(int, int)> &)>;
    void fill(const QString &effectiveCaption, const Reader &read, const QVariant &account);
    void selectAccountRow(const QString &account);
    void setLoading(bool loading);

    std::shared_ptr<db::Connection> m_connection;
    MemberListModel *m_members = nullptr;
    QProgressBar *m_progress = nullptr;
    bool m_loading = false;
};
