#pragma once

#include "app/contacts/ContactCustomValues.h"
#include "app/contacts/PropertyGridDialog.h"

#include <memory>

class DataArray;
class GridDropDown;
class QLabel;

// "Contact Custom Properties": one contact's custom property values, one grid
// row per property with the value beside it. The opener sets Account, calls
// Init and shows the window only when CustomFieldCount is above 0. Save
// writes every row in one transaction (ContactCustomValues) and asks whether
// to leave.
class frmContactCustom : public PropertyGridDialog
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
    GridDropDown *TDBDropDown1 = nullptr;

private:
    void saveCommand() override;

    ContactCustomValues m_values;
    std::shared_ptr<DataArray> m_rows;
};
