#pragma once

#include "hbQDSupport/records/CustomPropertyQueries.h"
#include "common/ui/CustomValueArray.h"
#include "app/contacts/PropertyGridDialog.h"

#include <memory>

class DataArray;
class GridDropDown;

// "Import Custom Properties": before an import is committed, one value per
// custom property that every contact the import creates will carry. The
// opener passes the values of its last opening (xIn), calls Init and
// LoadData, shows the window and, when not Cancelled, keeps xOut. Nothing is
// written to the database here; Save refuses a value that a date property
// cannot take, so the import never meets one.
class frmqdImportCustom : public PropertyGridDialog
{
    Q_OBJECT

public:
    explicit frmqdImportCustom(QWidget *parent = nullptr);
    ~frmqdImportCustom() override;

    // The values the window starts from; an array never sized gives none.
    void xIn(const CustomValueArray &values) { m_in = values; }
    // The grid rows with the user's edits.
    CustomValueArray xOut() const;
    // A cell of the grid rows; empty outside them.
    QVariant Value(int row, int column) const;
    bool Cancelled() const { return m_cancelled; }

    // Reads the definitions and their pick lists.
    void Init();
    // Builds the grid rows from the definitions and the values passed in.
    void LoadData();

    GridDropDown *TDBDropDown1 = nullptr;

private:
    void saveCommand() override;

    CustomPropertyQueries::PropertyTable m_table;
    CustomValueArray m_in;
    std::shared_ptr<DataArray> m_rows;
    bool m_cancelled = true;
};
