#pragma once

#include "common/ui/DialogFrame.h"
#include "hbQDSupport/db/DatabaseMaintenance.h"

#include <QtGlobal>
#include <functional>

class LinkLabel;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// "Database Location": shows and changes the path of the contact database
// (the "Data" setting). Opened from Setup it also offers Backup, Optimize and
// Restore of the database; the copying itself is db::DatabaseMaintenance's.
// Save, Cancel and the close box only hide it; its opener reads Cancelled and
// then destroys it. While a maintenance operation has the shared connection
// closed, the window refuses to close and starts nothing else; the work runs
// off the window's thread, so the window repaints and a wait for another
// program's lock never freezes it.
class frmqdDatabaseLocation : public DialogFrame
{
    Q_OBJECT

public:
    explicit frmqdDatabaseLocation(QWidget *parent = nullptr);

    // False once Save has stored a path.
    bool Cancelled() const { return m_cancelled; }
    // Puts the "Data" setting into the path box unchanged.
    void LoadData();
    // Shows the Backup, Optimize and Restore links.
    void ShowAdvanced();
    // True while Backup, Optimize or Restore runs.
    bool OperationRunning() const { return m_operationRunning; }

    QLabel *lblDatabase = nullptr;
    QLineEdit *txtDatabase = nullptr;
    QPushButton *CommandBrowse = nullptr;
    QPushButton *CommandSave = nullptr;
    QPushButton *CommandCancel = nullptr;
    QPushButton *CommandHelp = nullptr;
    LinkLabel *lblBackup = nullptr;
    LinkLabel *lblCompress = nullptr;
    LinkLabel *lblRestore = nullptr;
    // The progress of a running copy or compaction.
    QProgressBar *pbarOperation = nullptr;

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void browse();
    void save();
    void backupDatabase();
    void CompressDatabase();
    void RestoreDatabase();

    // The database the maintenance works on: "Data", or the default file.
    QString databasePath() const;
    // Closes the shared connection and locks the window / opens it again.
    void beginOperation();
    void endOperation();
    // While an operation runs the commands are off, each saying why.
    void setCommandsEnabled(bool enabled);
    void showProgress(qint64 done, qint64 total);
    // Runs work on a thread of its own while the window's event loop runs,
    // so no wait for another program's lock holds the window; the commands
    // are off meanwhile. The progress the work reports is shown from here;
    // what it throws is thrown here.
    void runOffUiThread(const std::function<void(const db::MaintenanceProgress &)> &work);
    // Reopens the shared connection and has the main window reload itself on
    // it; false (after telling the user why) when the database did not open.
    bool reconnect(const QString &database);

    bool m_cancelled = true;
    bool m_operationRunning = false;
};

// The Setup menu's way of opening the window: with the maintenance links.
void openDatabaseLocationFromSetup(QWidget *owner);
