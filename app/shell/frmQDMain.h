#pragma once

#include <QMainWindow>
#include <QSize>
#include <memory>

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
    QString HelpCode() const { return QStringLiteral("frmqdmain"); }
    // Paints the title strip for the master list or a campaign node.
    void WriteTitle(const QTreeWidgetItem *node);
    // Paints one line of text into a header strip.
    void writePictureBox(PictureBox *box, const QString &text);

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
    QAction *mnuListMemberOps_SendPreset = nullptr;

signals:
    // The campaign-type link of the title strip was clicked.
    void titleLinkClicked();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenus();
    void buildToolbar();
    void buildPanes();
    void buildStatusBar();
    void layoutPanes();
    void splitterEvent(QEvent *event);
    void exitProgram();
    // The work both ways of ending share once the user has confirmed.
    void closeSharedResources();

    std::shared_ptr<db::Connection> m_connection;
    std::shared_ptr<idgen> m_idGenerator;
    QWidget *m_panes = nullptr;
    QLabel *m_statusPanel = nullptr;
    QSize m_minimumLayout;
    int m_splitterX = 200;
    int m_linkStart = -1;
    int m_linkEnd = -1;
};
