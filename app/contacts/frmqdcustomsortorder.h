#pragma once

#include "common/ui/DialogFrame.h"

#include <memory>

class DataArray;
class DataGrid;
class QPushButton;

// "Change Sort Order": one grid row per custom property in which the user
// types its display position (Seq). Save writes every row's number in one
// transaction (CustomFieldDefinitions) and asks whether to leave; No shows
// the properties again in their new order. Opened from the definition
// wizard's Sort Order link.
class frmqdcustomsortorder : public DialogFrame
{
    Q_OBJECT

public:
    explicit frmqdcustomsortorder(QWidget *parent = nullptr);
    ~frmqdcustomsortorder() override;

    void LoadData();

    DataGrid *TDBGrid1 = nullptr;
    QPushButton *CommandSave = nullptr;
    QPushButton *CommandCancel = nullptr;
    QPushButton *CommandHelp = nullptr;

private:
    void saveCommand();

    std::shared_ptr<DataArray> m_rows;
};
