#pragma once

#include "common/ui/DialogFrame.h"

#include <memory>

class DataArray;
class DataGrid;
class LinkLabel;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class UpDownButtons;
class idgen;
class qdmrktcmp;
namespace db {
class Connection;
}

// "Campaign Definition": creates a campaign or edits one (its name,
// description, type, start date, interval, reminder and disabled flag) with
// its message sequence in the grid below. Save writes the campaign and its
// messages in one transaction, rebuilds the main window's campaign tree and
// selects the saved campaign there.
class frmCampaignDefinition : public DialogFrame
{
    Q_OBJECT

public:
    explicit frmCampaignDefinition(QWidget *parent = nullptr);
    ~frmCampaignDefinition() override;

    // The campaign to edit; empty for a new campaign.
    QString RecID;

    // Fills the window from the database.
    void LoadData();
    // Checks the entries and writes the campaign and its messages; false when
    // an entry was refused or the write failed (the user has been told, and
    // nothing was written).
    bool SaveData();

    // The rows behind the message grid.
    const std::shared_ptr<DataArray> &CampaignItemArray() const { return m_items; }

    QLineEdit *txtTitle = nullptr;
    QLineEdit *txtDescription = nullptr;
    QComboBox *cmbCampaignType = nullptr;
    QDateEdit *dtEffectiveDate = nullptr;
    QLineEdit *txtInterval = nullptr;
    UpDownButtons *UpDownInterval = nullptr;
    QLineEdit *txtReminder = nullptr;
    UpDownButtons *UpDownReminder = nullptr;
    QCheckBox *chkDisabled = nullptr;
    DataGrid *TDBGrid1 = nullptr;
    LinkLabel *lblCampaignCopy = nullptr;
    LinkLabel *lblHistory = nullptr;
    QPushButton *CommandSave = nullptr;
    QPushButton *CommandCancel = nullptr;
    QPushButton *CommandHelp = nullptr;

private:
    void buildFields();
    void buildGrid();
    void showIntervalCaption();
    qint32 selectedType() const;
    void saveCommand();
    void historyCommand();
    void copyCommand();
    void actionCommand(int row, int column);
    QString BrowseMessageFile(const QString &file);
    QString SelectFromCatalog();

    std::shared_ptr<qdmrktcmp> m_campaign;
    std::shared_ptr<DataArray> m_items;
};
