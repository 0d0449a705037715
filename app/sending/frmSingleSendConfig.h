#pragma once

#include "common/ui/DialogFrame.h"

#include <memory>

class DataArray;
class DataGrid;
class GridDropDown;
class QPushButton;

// "Single Message Send Configuration": the rules that put the recipient of
// a single send into campaigns by the message file sent. One row per rule
// (campaign picked from a drop-down, file typed or browsed) and 64 spare
// rows for new ones; Save writes them all, Exit drops the edits.
class frmSingleSendConfig : public DialogFrame
{
    Q_OBJECT

public:
    explicit frmSingleSendConfig(QWidget *parent = nullptr);
    ~frmSingleSendConfig() override;

    // Reads the campaigns and the rules into the grid.
    void LoadData();
    // Writes the grid back to the rules; false (after saying why) when the
    // rules could not be written, and then nothing was.
    bool SaveData();

    DataGrid *TDBGrid1 = nullptr;
    GridDropDown *TDBDropDown1 = nullptr;
    QPushButton *CommandSave = nullptr;
    QPushButton *CommandCancel = nullptr;
    QPushButton *CommandHelp = nullptr;

private:
    void save();
    void campaignPicked(int choice);
    void browse(int row, int column);
    // The open-file dialog for one rule; the chosen path, or empty when cancelled.
    QString SelectMessageFile(const QString &file);

    std::shared_ptr<DataArray> m_rules;
    std::shared_ptr<DataArray> m_campaigns;
};
