#pragma once

#include "common/ui/DialogFrame.h"

#include <memory>

class DataArray;
class DataGrid;
class GridDropDown;
class QPushButton;
class qdclients;
class qdmrktcmp;

// "Contact Campaign History": for one contact and one campaign, every
// message of the campaign with its sent status, which the user may change
// and save. A message's Send cell opens the single send on it for the
// contact; its View cell hands the file to the desktop.
class frmContactCampaignHistory : public DialogFrame
{
    Q_OBJECT

public:
    explicit frmContactCampaignHistory(QWidget *parent = nullptr);
    ~frmContactCampaignHistory() override;

    // The contact (qdclients.Account) and the campaign (qdmrktcmp.RecID).
    QString Account;
    QString CampaignRecID;

    // Loads the contact, the campaign and the messages with their statuses.
    void LoadData();

    DataGrid *TDBGrid1 = nullptr;
    GridDropDown *TDBDropDown1 = nullptr;
    QPushButton *CommandSave = nullptr;
    QPushButton *CommandCancel = nullptr;
    QPushButton *CommandHelp = nullptr;

private:
    void save();
    void cellCommand(int row, int column);

    std::unique_ptr<qdclients> m_contact;
    std::unique_ptr<qdmrktcmp> m_campaign;
    std::shared_ptr<DataArray> m_rows;
};
