#pragma once

#include "app/contacts/ContactCustomValues.h"
#include "common/ui/DialogFrame.h"

#include <memory>

class DataArray;
class DataGrid;
class GridDropDown;
class QLabel;
class QPushButton;

// "Contact Custom Properties": one contact's custom property values, one grid
// row per property with the value beside it. The opener sets Account, calls
// Init and shows the window only when CustomFieldCount is above 0. Save
// writes every row in one transaction (ContactCustomValues) and asks whether
// to leave.
class frmContactCustom : public DialogFrame
{
    Q_OBJECT

public:
    explicit frmContactCustom(QWidget *parent = nullptr);
    ~frmContactCustom() override;

    QString Account;
    int CustomFieldCount() const { return m_values.CustomFieldCount(); }

    void Init();
    void LoadData();

    QLabel *lblTitle = nullptr;
    DataGrid *TDBGrid1 = nullptr;
    GridDropDown *TDBDropDown1 = nullptr;
    QPushButton *CommandSave = nullptr;
    QPushButton *CommandCancel = nullptr;
    QPushButton *CommandHelp = nullptr;

private:
    void rebuildDropDown();
    void saveCommand();

    ContactCustomValues m_values;
    std::shared_ptr<DataArray> m_rows;
};
