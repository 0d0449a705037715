#pragma once

#include "hbQDSupport/records/CustomPropertyQueries.h"
#include "app/lists/CustomListCriteria.h"
#include "app/lists/ListBuilderFrame.h"

#include <memory>
#include <vector>

class DataArray;
class DataGrid;
class GridDropDown;

// "Build List Using Custom Properties": adds to the target list the
// contacts of the source list whose custom property values meet the
// criteria typed or picked in the grid, one row per property; a row left
// blank asks nothing. The opener calls LoadData and shows the dialog only
// when CustomFieldCount is above 0.
class frmBldListCustom : public ListBuilderFrame
{
    Q_OBJECT

public:
    enum Column { RecID = 0, CustomRecID, FieldType, ListType, Number, FieldName, Value, ColumnCount };

    explicit frmBldListCustom(QWidget *parent = nullptr);
    ~frmBldListCustom() override;

    // The frame's choices, then Init.
    void LoadData();
    // Reads the property definitions and their pick lists and fills the grid.
    void Init();
    int CustomFieldCount() const { return m_customFieldCount; }

    DataGrid *TDBGrid1 = nullptr;
    GridDropDown *TDBDropDown1 = nullptr;

protected:
    bool criteriaAccepted() override;
    QString confirmQuestion() const override { return QStringLiteral("Confirm Building List?"); }
    ListBuildSource buildSource() const override;

private:
    void rebuildDropDown();
    std::vector<CustomListCriteria::Criterion> criteria() const;

    int m_customFieldCount = 0;
    std::vector<CustomPropertyQueries::CustomProperty> m_properties;
    std::vector<QStringList> m_pickLists; // by grid row - 1
    std::shared_ptr<DataArray> m_rows;
};
