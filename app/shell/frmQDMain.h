#pragma once

#include <QMainWindow>
#include <QSize>
#include <QVariant>
#include <memory>

class CampaignTree;
class CommandTable;
class MemberList;
class MemberListModel;
class PictureBox;
class QFrame;
class QLabel;
class QMenu;
class QProgressBar;
class QStatusBar;
class QToolBar;
class QTreeWidgetItem;
class WebPane;
class idgen;
namespace db {
class Connection;
}

// The main window: toolbar, the campaign tree on the left, a movable
// splitter, and on the right the member list under its title strip or the
// web pane; the status bar with its progress bar across the bottom. Closing
// it (after a confirmation) or File > Exit ends the program. The tree and
// the list are classes of their own (CampaignTree, MemberList); the window
// lays them out and keeps their public operations as forwards.
class frmQDMain : public QMainWindow
{
    Q_OBJECT
    Q_PROPERTY(QString HelpCode READ HelpCode CONSTANT)

public:
    explicit frmQDMain(QWidget *parent = nullptr);

    void setConnection(const std::shared_ptr<db::Connection> &connection);
    void setIDGenerator(const std::shared_ptr<idgen> &generator) { m_idGenerator = generator; }
    QString HelpCode() const { return QStringLiteral("frmqdmain"); }
    void LoadURL(const QString &address);
    void Init();
    // The tree's operations (CampaignTree).
    void LoadMarketingCampaigns();
    void SetRootNodeAsCurrent();
    void SetCurrentNodeByKey(const QString &key);
    // Paints the title strip for the master list or a campaign node.
    void WriteTitle(const QTreeWidgetItem *node);
    // Paints one line of text into a header strip.
    void writePictureBox(PictureBox *box, const QString &text);
    // The member list's fills (MemberList).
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
    MemberListModel *memberList() const;
    // True while a fill of the member list runs.
    bool MemberListLoading() const;
    // Whether the contact table held 2000 or more rows at the last Init.
    bool MasterListIsLarge() const;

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
    CampaignTree *TreeView1 = nullptr;
    QFrame *ctlDiv1 = nullptr;
    QFrame *ctlDiv2 = nullptr;
    PictureBox *picTitle = nullptr;
    MemberList *ListView1 = nullptr;
    WebPane *wb1 = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    QProgressBar *pbar1 = nullptr;
    QLabel *Image1 = nullptr;

    QMenu *mnuFile = nullptr;
    QMenu *mnuEdit = nullptr;
    QMenu *mnuTools = nullptr;
    QMenu *mnuSetup = nullptr;
    QMenu *mnuHelp = nullptr;
    // The popups of the tree and of the member list.
    QMenu *mnuListOps = nullptr;
    QMenu *mnuListMemberOps = nullptr;

    // Every menu entry, popup entry and toolbar button by its control name;
    // feature folders give the commands their handlers.
    CommandTable &commands() const { return *m_commands; }
    // Takes the user font again after it was changed: the window's font and
    // the pane headers repainted for the selected node.
    void userFontChanged();
    // Asks and ends the program (File > Exit).
    void exitProgram();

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
    void applyFonts();
    void buildToolbar();
    void buildPanes();
    void buildStatusBar();
    void connectParts();
    // The panes for a list node: the member list under its title, filled.
    void showList(QTreeWidgetItem *node);
    // The pane for the root: the web pane.
    void showRootPane();

    // The popups (frmQDMainPopups.cpp).
    // The member commands the menu bar and the toolbar reach work on the
    // list on show; while the root shows the web pane they are disabled.
    void followShownList();
    void showListPopup(const QPoint &globalPosition);
    void showMemberPopup(const QPoint &globalPosition);
    void layoutPanes();
    void splitterEvent(QEvent *event);
    // The work both ways of ending share once the user has confirmed.
    void closeSharedResources();

    std::shared_ptr<db::Connection> m_connection;
    std::shared_ptr<idgen> m_idGenerator;
    CommandTable *m_commands = nullptr;
    QWidget *m_panes = nullptr;
    QLabel *m_statusPanel = nullptr;
    QSize m_minimumLayout;
    int m_splitterX = 200;
    int m_linkStart = -1;
    int m_linkEnd = -1;
};
