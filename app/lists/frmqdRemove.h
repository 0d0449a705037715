#pragma once

#include "app/lists/ListToolDialog.h"
#include "app/lists/RemovalSources.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class DataArray;
class DataGrid;
class LinkLabel;
class QAction;
class QFrame;
class QLabel;
class QMenu;
class QMimeData;
class QProgressBar;
class QPushButton;
class QSplitter;
class ReportList;
class hbqdcustom;

// "List Removals": takes contacts out of lists by address, typically to
// honour unsubscribe requests. The addresses are typed into a one-column
// grid or brought in from a comma-delimited file, an XML file (a contact
// export loads as it is), the custom extension or text dropped on the drop
// box; every source appends. Remove takes every contact with each address
// off the chosen lists with their sent items of those lists, or deletes it
// with "MASTER LIST" chosen (RemovalRun), refreshes the main window and
// offers to clear the grid. The dialog stays open for further runs.
class frmqdRemove : public DialogFrame
{
    Q_OBJECT

public:
    explicit frmqdRemove(QWidget *parent = nullptr);
    ~frmqdRemove() override;

    // The node selected in the main window when the dialog was opened; its
    // key says which list to show again after a run.
    ListNode CurrentNode;

    // Fills the targets and gives the grid 256 blank rows.
    void LoadData();
    // A fresh array of 256 blank rows of one column, bound to the grid.
    void ClearArray();

    // The address grid's array (rows from 1, addresses in column 0).
    const std::shared_ptr<DataArray> &AddressArray() const { return m_addresses; }
    // The last batch loaded from a file or the extension, in order.
    const QStringList &LoadedAddresses() const { return m_loaded; }

    // The sources: the file loads ask for the file through the dialog seam;
    // the extension load takes the object to call (made afresh by the menu
    // entry from the plug-in folder).
    void loadCommaDelimited();
    void loadXml();
    void loadFromExtension(hbqdcustom &extension);
    // Text dropped on the drop box.
    void dropAddresses(const QMimeData *data);

    DataGrid *TDBGrid1 = nullptr;
    ReportList *ListView1 = nullptr;
    QSplitter *ctlDiv1 = nullptr;
    LinkLabel *lblClear = nullptr;
    LinkLabel *lblLoadRemovals = nullptr;
    QFrame *picDrop = nullptr;
    QLabel *lblDropMsg = nullptr;
    QMenu *mnuFile = nullptr;
    QAction *mnuFile_CommaDelimited = nullptr;
    QAction *mnuFile_xml = nullptr;
    QAction *mnuFile_Custom = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QPushButton *CommandSave = nullptr;
    QPushButton *CommandCancel = nullptr;
    QPushButton *CommandHelp = nullptr;

    bool isRunning() const { return m_running; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void buildAddressArea();
    void buildTargets();
    void buildMenu();
    void removeCommand();
    void clearCommand();
    void loadFromCustomProcess();
    // The file chosen for a load; none when the user cancelled.
    std::optional<QString> chooseFile(const QString &filter);
    // Chooses a file, reads its addresses with read and appends them; tells
    // failure when the file is not what it seems.
    using FileReader = std::function<std::optional<QStringList>(const QString &, const RemovalSources::Progress &)>;
    void loadFile(const QString &filter, const FileReader &read, const QString &failure);
    // Replaces LoadedAddresses and appends them to the grid.
    void showLoadedAddresses(const QStringList &addresses);
    void setRunning(bool running);

    std::shared_ptr<DataArray> m_addresses;
    QStringList m_loaded;
    QString m_lastFile;
    bool m_running = false;
};
