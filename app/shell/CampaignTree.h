#pragma once

#include <QTreeWidget>
#include <memory>

class QMimeData;
namespace db {
class Connection;
}

// The main window's campaign tree: the root "Email Campaigns", the master
// list and one node per campaign, read from the database. It owns what a
// node click means (the question before a large master list, the fallback
// to the root) and tells the window which pane to show; the right button
// asks for the popup of the selected node, whatever node is under the pointer.
class CampaignTree : public QTreeWidget
{
    Q_OBJECT

public:
    explicit CampaignTree(QWidget *parent = nullptr);

    void setConnection(const std::shared_ptr<db::Connection> &connection) { m_connection = connection; }

    // Rebuilds the tree from the database; the caller then selects a node.
    // When the campaigns cannot be read the user is told and the tree holds
    // the root and the master list.
    void LoadMarketingCampaigns();
    // Counts (up to 2000) the contacts, for the question before the master list.
    void checkMasterListSize();
    bool MasterListIsLarge() const { return m_masterListIsLarge; }

    // The key of the selected node; empty when none is.
    QString selectedKey() const;
    bool IsMasterListSelected() const;
    bool IsRootNodeSelected() const;
    // Selects the root / the node with the key (without regard to case) and
    // runs the node-click handling for it; a key no longer in the tree
    // selects the root.
    void SetRootNodeAsCurrent();
    void SetCurrentNodeByKey(const QString &key);
    // While set, keys typed into the tree are dropped (a list is loading).
    void setKeysBlocked(bool blocked) { m_keysBlocked = blocked; }

signals:
    // The root was clicked: the window shows the web pane.
    void rootChosen();
    // A list was clicked: the window shows and fills the member list. The
    // tree is disabled until the handler returns.
    void listChosen(QTreeWidgetItem *node);
    // The right button was pressed on the tree (not on the root's behalf).
    void popupRequested(const QPoint &globalPosition);
    // A drag of members was dropped on a node; the selection stays as it was.
    void membersDropped(QTreeWidgetItem *target, const QMimeData *data);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // Only members dragged from the member list are taken, and only onto a node.
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QTreeWidgetItem *rootNode() const;
    QTreeWidgetItem *nodeByKey(const QString &key) const;
    // Makes the node the selected one without running the node-click handling.
    void selectNodeQuietly(QTreeWidgetItem *node);
    void nodeClick(QTreeWidgetItem *node);

    std::shared_ptr<db::Connection> m_connection;
    bool m_masterListIsLarge = false;
    bool m_keysBlocked = false;
    // A left press is under way: the click, not the selection change, runs
    // the node-click handling.
    bool m_mousePress = false;
};
