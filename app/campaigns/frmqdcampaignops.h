#pragma once

#include "app/campaigns/CampaignOperations.h"
#include "common/ui/DialogFrame.h"

#include <QPointer>
#include <optional>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidgetItem;
class ReportList;
class frmQDMain;

// "Campaign Operations": marks one message of a sequential-offset or
// incremental campaign as sent or not sent for the members the user
// selects, without running or sending anything. The work and the row
// texts are CampaignOperations'; the window shows them and asks.
class frmqdcampaignops : public DialogFrame
{
    Q_OBJECT

public:
    // A main window as parent is where the first load reports its progress.
    explicit frmqdcampaignops(QWidget *parent = nullptr);
    ~frmqdcampaignops() override;

    // True while the opener loads the window: the member list then shows
    // its progress on the main window's progress bar.
    void setLoadingFromMainForm(bool loading);
    // The campaign's node in the tree; its key is the campaign's RecID.
    const QTreeWidgetItem *CurrentNode = nullptr;
    // True until the user leaves after a finished operation.
    bool Cancelled() const { return m_cancelled; }

    // Loads the campaign and its messages; no member list yet.
    void LoadData();
    // Fills the member list for the message chosen in cmbFileName.
    void LoadList();

    QLabel *txtCampaignName = nullptr;
    QComboBox *cmbFileName = nullptr;
    QComboBox *cmbOperation = nullptr;
    ReportList *ListView1 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QPushButton *CommandSave = nullptr;
    QPushButton *CommandCancel = nullptr;
    QPushButton *CommandSelectAll = nullptr;
    QPushButton *CommandHelp = nullptr;

    // The columns of ListView1.
    enum Column { EmailColumn, WebsiteColumn, EffectiveColumn, NameColumn, StatusColumn, AccountColumn };

private:
    void buildFields();
    void runOperation();
    void selectAll();
    // The message chosen in cmbFileName; nothing when none is.
    std::optional<QString> chosenMessage() const;
    // Shows progress on the main window while it loads the window, else on
    // the window's own bar.
    QProgressBar *progressBar() const;

    std::unique_ptr<CampaignOperations> m_operations;
    QPointer<frmQDMain> m_mainForm;
    bool m_loadingFromMainForm = false;
    bool m_cancelled = true;
    bool m_fillingFileList = false;
};
