#pragma once

#include "app/contacts/CustomValueSheet.h"
#include "common/ui/DialogFrame.h"

#include <memory>

class DataGrid;
class GridDropDown;
class QProgressBar;
class QPushButton;

// "Set Properties": the custom property values of the contacts selected in
// the member list, one row per contact and one column per property. A click
// on a property's header sets that property for every row through the
// one-value dialog; Save writes every cell in one transaction (CustomValueSheet).
class frmqdSetMultipleProperties : public DialogFrame
{
    Q_OBJECT

public:
    explicit frmqdSetMultipleProperties(QWidget *parent = nullptr);
    ~frmqdSetMultipleProperties() override;

    void Clear();
    void Add(const QString &account, const QString &email, const QString &name);
    // The columns, property list and pick lists; fixed for the window's life.
    void Init();
    void LoadData();

    DataGrid *TDBGrid1 = nullptr;
    GridDropDown *TDBDropDown1 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QPushButton *CommandSave = nullptr;
    QPushButton *CommandCancel = nullptr;
    QPushButton *CommandHelp = nullptr;

private:
    void headerClick(int column);
    void rebuildDropDown(int column);
    void saveCommand();

    CustomValueSheet m_sheet;
    std::shared_ptr<DataArray> m_rows;
    int m_dropDownColumn = -1;
};
