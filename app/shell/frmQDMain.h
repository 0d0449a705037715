#pragma once

#include <QMainWindow>
#include <QSize>
#include <QVariant>
#include <functional>
#include <memory>

class MemberListModel;
class MemberRows;
class PictureBox;
class QAction;
class QFrame;
class QLabel;
class QMenu;
class QProgressBar;
class QStatusBar;
class QToolBar;
class QTreeView;
class QTreeWidget;
class QTreeWidgetItem;
class WebPane;
class idgen;
namespace db {
class Connection;
}

// The main window: toolbar, the campaign tree on the left, a movable
// splitter, and on the right the member list under its title strip or the
// web pane; the status bar with its progress bar across the bottom. Closing
// it (after a confirmation) or File > Exit ends the program.
class frmQDMain : public QMainWindow
{
    Q_OBJECT
    Q_PROPERTY(QString HelpCode READ HelpCode CONSTANT)

public:
    explicit frmQDMain(QWidget *parent = nullptr);

    void setConnection(const std::shared_ptr<db::Connection> &connection) { m_connection = connection; }
    void setIDGenerator(const std::shared_ptr<idgen> &generator) { m_idGenerator = generator; }
    void LoadURL(const QString &address);
    void Init();
    // Selects the root node and runs the node-click handling for it.
    void SetRootNodeAsCurrent();
    // Selects the node with the key (without regard to case) and runs the
    // node-click handling for it; a key no longer in the tree selects the root.
    void SetCurrentNodeByKey(const QString &key);
    QString HelpCode() const { return QStringLiteral("frmqdmain"); }
    // Rebuilds the campaign tree from the database; the caller then selects
    // a node. When the campaigns cannot be read the user is told and the
    // tree holds the root and the master list.
    void LoadMarketingCampaigns();
    // Paints the title strip for the master list or a campaign node.
    void WriteTitle(const QTreeWidgetItem *node);
    // Paints one line of text into a header strip.
    void writePictureBox(PictureBox *box, const QString &text);
    // Fill the member list with every contact, or with the members of one
    // campaign (any other key gives an empty list). A given account selects
    // its row afterwards. When the database cannot answer the user is told
    // and the list stays empty.
    void LoadMasterList(const QVariant &account = QVariant());
    void LoadList(const QString &campaignKey, const QVariant &account = QVariant());
    // Asks for the definition of the selected campaign; refuses the root and
    // the master list with an error box.
    void ShowCurrentCampaign();
    // The tree's selected node is the master list / the root.
    bool IsMasterListSelected() const;
    bool IsRootNodeSelected() const;
    // The key of the tree's selected node; empty when none is.
    QString selectedKey() const;

    // The member list's rows.
    MemberListModel *memberList() const { return m_members; }
    // True while a fill of the member list runs.
    bool MemberListLoading() const { return m_memberListLoading; }
    // Whether the contact table held 2000 or more rows at the last Init.
    bool MasterListIsLarge() const { return m_masterListIsLarge; }

    // The window state as the settings keep it: 0 normal, 1 minimised, 2 maximised.
    int windowStateCode() const;
    void setWindowStateCode(int code);
    // The text of the status bar's first panel.
    QString statusText() const;
    void setStatusText(const QString &text);
    int splitterPosition() const { return m_splitterX; }
    // The smallest size the panes are laid out for.
    QSize minimumLayoutSize() const { return m_minimumLayout; }
    // The horizontal span of the campaign-type link in the title strip;
    // both -1 when it shows none.
    int linkStart() const { return m_linkStart; }
    int linkEnd() const { return m_linkEnd; }

    QToolBar *Toolbar1 = nullptr;
    PictureBox *lblLeftPanel = nullptr;
    PictureBox *lblRightPanel = nullptr;
    QTreeWidget *TreeView1 = nullptr;
    QFrame *ctlDiv1 = nullptr;
    QFrame *ctlDiv2 = nullptr;
    PictureBox *picTitle = nullptr;
    QTreeView *ListView1 = nullptr;
    WebPane *wb1 = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    QProgressBar *pbar1 = nullptr;
    QLabel *Image1 = nullptr;

    QMenu *mnuFile = nullptr;
    QMenu *mnuEdit = nullptr;
    QMenu *mnuTools = nullptr;
    QMenu *mnuSetup = nullptr;
    QMenu *mnuHelp = nullptr;
    QMenu *mnuListOps = nullptr;
    QMenu *mnuListMemberOps = nullptr;
    QAction *mnuiFile_Exit = nullptr;
    QAction *mnuHelp_About = nullptr;

    // The list popup of the tree, in menu order.
    QAction *mnuListOps_newlist = nullptr;
    QAction *mnuListOps_newcontact = nullptr;
    QAction *mnuListOps_AddUsingDates = nullptr;
    QAction *mnuListOps_AddressInfo = nullptr;
    QAction *mnuListOps_AddUsingCustom = nullptr;
    QAction *mnuListOps_Advanced = nullptr;
    QAction *mnuListOps_Refresh = nullptr;
    QAction *mnuListOps_import = nullptr;
    QAction *mnuListOps_export = nullptr;
    QAction *mnuListOps_Print = nullptr;
    QAction *mnuListOps_ProcessCampaign = nullptr;
    QAction *mnuListOps_CampaignOperations = nullptr;
    QAction *mnuListOps_CampaignHistory = nullptr;
    QAction *mnuListOps_Delete = nullptr;
    QAction *mnuListOps_Properties = nullptr;

    // The member popup of the list, in menu order.
    QAction *mnuListMemberOps_NewContact = nullptr;
    QAction *mnuListMemberOps_SendPreset = nullptr;
    QAction *mnuListMemberOps_SendBulk = nullptr;
    QAction *mnuListMemberOps_SendQuickText = nullptr;
    QAction *mnuListMemberOps_SendByOutlook = nullptr;
    QAction *mnuListMemberOps_SendByDefault = nullptr;
    QAction *mnuListMemberOps_Cut = nullptr;
    QAction *mnuListMemberOps_Copy = nullptr;
    QAction *mnuListMemberOps_Paste = nullptr;
    QAction *mnuListMemberOps_SetEffectiveDates = nullptr;
    QAction *mnuListMemberOpsA_SetNextContact = nullptr;
    QAction *mnuListMemberOps_SetAddress = nullptr;
    QAction *mnuListMemberOpsA_SetCity = nullptr;
    QAction *mnuListMemberOpsA_SetState = nullptr;
    QAction *mnuListMemberOpsA_SetCountry = nullptr;
    QAction *mnuListMemberOpsA_SetPostal = nullptr;
    QAction *mnuListMemberOps_SetProperties = nullptr;
    QAction *mnuListMemberOps_selectall = nullptr;
    QAction *mnuListMemberOps_SelectNone = nullptr;
    QAction *mnuListMemberOps_Refresh = nullptr;
    QAction *mnuListMemberOps_Delete = nullptr;
    QAction *mnuListMemberOps_DeleteAll = nullptr;
    QAction *mnuListMemberOps_Import = nullptr;
    QAction *mnuListMemberOps_Export = nullptr;
    QAction *mnuListMemberOps_CampaignSpecific = nullptr;
    QAction *mnuListMemberOps_Properties = nullptr;

signals:
    // The campaign-type link of the title strip was clicked.
    void titleLinkClicked();
    // ShowCurrentCampaign wants the definition of this campaign opened.
    void campaignDefinitionRequested(const QString &recId);

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenus();
    void buildPopups();
    void buildToolbar();
    void buildPanes();
    void buildStatusBar();
    void connectTree();
    void connectMemberList();

    // The tree (frmQDMainTree.cpp).
    bool IsMasterListLarge();
    QTreeWidgetItem *rootNode() const;
    QTreeWidgetItem *nodeByKey(const QString &key) const;
    // Makes the node the selected one without running the node-click handling.
    void selectNodeQuietly(QTreeWidgetItem *node);
    void nodeClick(QTreeWidgetItem *node);
    void showRootPane();
    // True when the event is the tree's and must go no further.
    bool treeEvent(QObject *watched, QEvent *event);

    // The member list (frmQDMainMembers.cpp).
    using MemberRowsReader = std::function<void(MemberRows &, const std::function<void(int, int)> &)>;
    void fillMemberList(const QString &effectiveCaption, const MemberRowsReader &read, const QVariant &account);
    void selectAccountRow(const QString &account);
    void memberListEvent(QObject *watched, QEvent *event);

    // The popups (frmQDMainPopups.cpp).
    void showListPopup(const QPoint &globalPosition);
    void showMemberPopup(const QPoint &globalPosition);
    void layoutPanes();
    void splitterEvent(QEvent *event);
    void exitProgram();
    // The work both ways of ending share once the user has confirmed.
    void closeSharedResources();

    std::shared_ptr<db::Connection> m_connection;
    std::shared_ptr<idgen> m_idGenerator;
    MemberListModel *m_members = nullptr;
    bool m_masterListIsLarge = false;
    bool m_memberListLoading = false;
    // A left press on the tree is under way: the click, not the selection
    // change, runs the node-click handling.
    bool m_treeMousePress = false;
    QWidget *m_panes = nullptr;
    QLabel *m_statusPanel = nullptr;
    QSize m_minimumLayout;
    int m_splitterX = 200;
    int m_linkStart = -1;
    int m_linkEnd = -1;
};
