#pragma once

#include "common/ui/DialogFrame.h"

#include <QSet>
#include <QStringList>

class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class frmImportPreview;

// "Import Email Addresses From Text or HTML Files": the import source for
// files that carry addresses in free form. The user gathers files in a list
// (dropped from a file manager or pasted), selects the ones to read and
// presses Continue: every address found (scan mode), or the sender of each
// saved message (From: mode), becomes a row of one preview. The window never
// touches the database; it hands its opener's connection and keys on. During
// a run its commands, drops and closing are refused, so the list never
// changes under the run and no second run starts inside it.
class frmqdImportFiles : public DialogFrame
{
    Q_OBJECT

public:
    explicit frmqdImportFiles(QWidget *parent = nullptr);

    QString CampaignRecID;
    QString CurrentNode;
    // 1: the From: mode; anything else: the scan mode. Changes the instructions.
    void setMode(qint16 mode);
    qint16 Mode() const { return m_mode; }

    // Adds a row per path not yet listed, selected, as a drop or a paste does.
    void addFiles(const QStringList &paths);
    // Whether a run is reading files now.
    bool running() const { return m_running; }

    QLabel *lblInstructions = nullptr;
    QTreeWidget *ListView1 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QLabel *lblCurrentFile = nullptr;
    QPushButton *CommandSave = nullptr;
    QPushButton *CommandCancel = nullptr;
    QPushButton *CommandHelp = nullptr;
    QPushButton *CommandSelectAll = nullptr;
    QPushButton *CommandLaunchExplorer = nullptr;

    QMenu *mnuFiles = nullptr;
    QAction *mnuFiles_Cut = nullptr;
    QAction *mnuFiles_Copy = nullptr;
    QAction *mnuFiles_Paste = nullptr;
    QAction *mnuFiles_SelectAll = nullptr;
    QAction *mnuFiles_SelectNone = nullptr;
    QAction *mnuFiles_Delete = nullptr;

    // The menu's commands and the buttons' (public for the tests and the menu).
    void Cut();
    void Copy();
    void Paste();
    void Delete();
    void SelectAll();
    void SelectNone();
    void LaunchExplorer();
    void Continue();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void buildMenu();
    // Copies the selected paths to the clipboard, top to bottom, or bottom to
    // top removing each (Cut).
    void copySelected(bool remove);
    void readFiles(frmImportPreview &preview);
    void setRunning(bool running);

    qint16 m_mode = 0;
    QString m_lastFolder;
    QSet<QString> m_keys;
    int m_sortColumn = -1;
    bool m_running = false;
};
