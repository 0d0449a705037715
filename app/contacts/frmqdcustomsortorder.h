#pragma once

#include "app/contacts/PropertyGridDialog.h"

#include <memory>

class DataArray;

// "Change Sort Order": one grid row per custom property in which the user
// types its display position (Seq). Save writes every row's number in one
// transaction (CustomFieldDefinitions) and asks whether to leave; No shows
// the properties again in their new order. Opened from the definition
// wizard's Sort Order link.
class frmqdcustomsortorder : public PropertyGridDialog
{
    Q_OBJECT

public:
    explicit frmqdcustomsortorder(QWidget *parent = nullptr);
    ~frmqdcustomsortorder() override;

    void LoadData();

private:
    void saveCommand() override;

    std::shared_ptr<DataArray> m_rows;
};
