#pragma once

#include "common/ui/CustomValueArray.h"
#include "app/import/ImportReader.h"
#include "common/ui/DialogFrame.h"

#include <QDate>
#include <functional>

class ImportPreviewModel;
class ImportRows;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QTableView;

// "Import Preview": the one window every import passes through. A source
// loads it, sets Connection, IDGenerator, CurrentNode, CampaignRecID and
// Mode, calls LoadData, hands it every record through AddLine (it is the
// sink readers are given) and shows it modally. The user inspects the rows,
// sets columns, removes duplicates or rows, picks the target list and the
// custom values for new contacts, and commits: only this window writes
// contacts and memberships (ImportCommit). In update mode (Mode 2) the same
// rows update existing contacts instead (UpdateCommit) and add none.
class frmImportPreview : public DialogFrame, public ImportSink
{
    Q_OBJECT

public:
    explicit frmImportPreview(QWidget *parent = nullptr);
    ~frmImportPreview() override;

    // A selected row with a blank address gets a temporary address when
    // committed (true), or is skipped.
    bool SubstituteBlankEmailAddress = true;
    // The list to preselect; the commit stores the list it wrote to.
    QString CampaignRecID;
    // The key of the main window's selected tree node; kept only.
    QString CurrentNode;
    // 2 switches to update mode; any other value is import mode.
    void setMode(qint16 mode);
    qint16 Mode() const { return m_mode; }

    // Fills the target list and preselects CampaignRecID's entry.
    void LoadData();
    // Adds one record as a selected row: the address in lower case without
    // its surrounding blanks, the other values unchanged, dated today (no
    // date in update mode).
    void AddLine(const ImportRecord &record) override;

    const ImportRows &rows() const;
    ImportPreviewModel *model() const { return m_model; }
    // "k" and the row's running number: the n-th row added since load is "kn".
    QString rowKey(int row) const;
    // The custom values new contacts get ("With Custom").
    const CustomValueArray &customValues() const { return m_customValues; }

    // Asks for a value and writes it into one column of every selected row:
    // 1 effective date, 5 company, 8 city, 9 state, 10 country, 11 postal.
    // In update mode the update then writes the column on the rows that hold
    // a value in it.
    void SetColumnValue(int column);

    // The columns the update writes, of the given fields those it can write:
    // a source read through a mapping names the fields the user mapped, so a
    // column nobody mapped keeps its stored value. Every updatable column
    // until set. The line under the list says which, and which are written
    // only where the user set a value.
    void setUpdateFields(const QList<ImportRecord::Field> &fields);

    QTableView *ListView1 = nullptr;
    QLabel *lblItemCount = nullptr;
    QLabel *lblUpdateColumns = nullptr; // update mode: the columns the update writes
    QLabel *lblImportTo = nullptr;
    QComboBox *cmbImportTo = nullptr;
    QPushButton *CommandNew = nullptr;
    QCheckBox *chkImportCustom = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QPushButton *CommandHelp = nullptr;
    QPushButton *CommandSelectAll = nullptr;
    QPushButton *CommandCancel = nullptr;
    QPushButton *CommandSave = nullptr;

    QMenu *mnuFile = nullptr;
    QAction *mnuFile_SetCompany = nullptr;
    QAction *mnuFile_SetCity = nullptr;
    QAction *mnuFile_SetState = nullptr;
    QAction *mnuFile_SetCountry = nullptr;
    QAction *mnuFile_SetPostal = nullptr;
    QAction *mnuFile_SetEffectiveDate = nullptr;
    QAction *mnuFile_SelectAll = nullptr;
    QAction *mnuFile_SelectNone = nullptr;
    QAction *mnuFile_RemoveDuplicates = nullptr;
    QAction *mnuFile_CustomProperties = nullptr;
    QAction *mnuFile_Delete = nullptr;

    // Refused while a commit runs.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildList();
    void buildBottomRow();
    void buildMenu();
    QDate today();
    void showCount();
    void showSelection();
    void selectAll(bool selected);
    void removeDuplicates();
    void deleteSelected();
    void newCampaign();
    void setCustomProperties();
    void saveCommand();
    void importCommit();
    void updateCommit();
    // Hides or shows what the import commit hides while it runs.
    void showCommitRunning(bool running);

    ImportPreviewModel *m_model = nullptr;
    qint16 m_mode = 0;
    quint32 m_rowCounter = 0;
    bool m_mirroring = false; // the view's selection is being set from the rows
    bool m_committing = false;
    CustomValueArray m_customValues;
    QList<ImportRecord::Field> m_updateFields;
    QList<ImportRecord::Field> m_setFields; // set in the preview, not mapped
    QDate m_today;
    qint64 m_todaySecond = -1;
};

// One run of a source into a new preview, the way every source window runs
// it: the preview gets the source window's connection and record-ID
// generator, the tree node, the target list and the mode, loads, is filled
// by `fill`, and shows modally only when the fill succeeded (false: the fill
// has said why and the preview is dropped).
void runImportPreview(DialogFrame &source, const QString &currentNode, const QString &campaignRecID, qint16 mode,
                      const std::function<bool(frmImportPreview &)> &fill);
