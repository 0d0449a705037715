#include "app/lists/frmBldListCustom.h"

#include "hbQDSupport/records/CustomValueCodec.h"
#include "common/GeneralModule.h"
#include "hbQDSupport/core/HbqdError.h"
#include "common/ui/DataArray.h"
#include "common/ui/DataGrid.h"
#include "common/ui/DialogHelpers.h"
#include "common/ui/GridDropDown.h"

frmBldListCustom::frmBldListCustom(QWidget *parent) : ListBuilderFrame(QStringLiteral("frmBldListCustom"), parent)
{
    setWindowTitle(QStringLiteral("Build List Using Custom Properties"));
    setSizeGripEnabled(true);
    setHeaderTexts(QStringLiteral("Build List By Custom Properties"),
                   QStringLiteral("Use this feature to build a list using custom properties as criteria.  "
                                  "Select the Source List and Operation before continuing."));
    TDBGrid1 = new DataGrid(this);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    TDBDropDown1 = new GridDropDown(this);
    TDBDropDown1->setObjectName(QStringLiteral("TDBDropDown1"));
    const char *captions[] = {"RecID", "CustomRecID", "FieldType", "ListType", "#", "Field Name", "Value"};
    for (int c = 0; c < ColumnCount; ++c) {
        TDBGrid1->addColumn(c, QLatin1String(captions[c]));
        TDBGrid1->setColumnReadOnly(c, c != Value);
        TDBGrid1->setColumnVisible(c, c >= Number);
    }
    TDBGrid1->setColumnDropDown(Value, TDBDropDown1);
    connect(TDBGrid1, &DataGrid::currentCellChanged, this, [this](int) { rebuildDropDown(); });
    connect(TDBGrid1, &DataGrid::dropDownOpened, this, [this](int) { rebuildDropDown(); });
    addChoiceRow(QStringLiteral("lblProps"), QStringLiteral("Props:"), TDBGrid1);
    resize(560, 480);
    finishToolLoad();
    ApplyUserFontToGrid(TDBGrid1);
}

frmBldListCustom::~frmBldListCustom() = default;

void frmBldListCustom::LoadData()
{
    ListBuilderFrame::LoadData();
    Init();
}

void frmBldListCustom::Init()
{
    m_properties.clear();
    m_pickLists.clear();
    try {
        m_properties = CustomPropertyQueries::definitions(m_connection);
        for (const auto &p : m_properties)
            m_pickLists.push_back(CustomListCriteria::pickList(m_connection, p));
    } catch (const HbqdError &e) {
        ShowErrorMessage(e.message());
        m_properties.clear();
        m_pickLists.clear();
    }
    m_customFieldCount = int(m_properties.size());
    m_rows = std::make_shared<DataArray>(1, m_customFieldCount, 0, ColumnCount - 1);
    for (int i = 0; i < m_customFieldCount; ++i) {
        const auto &p = m_properties[i];
        const int r = i + 1;
        m_rows->setValue(r, CustomRecID, p.RecID);
        m_rows->setValue(r, FieldType, p.FieldType);
        m_rows->setValue(r, ListType, p.FieldListType);
        m_rows->setValue(r, Number, r);
        m_rows->setValue(r, FieldName, CustomValueCodec::nameText(p.Caption, p.FieldType));
    }
    TDBGrid1->setArray(m_rows);
    if (m_customFieldCount > 0)
        TDBGrid1->setBookmark(1);
}

void frmBldListCustom::rebuildDropDown()
{
    const int row = TDBGrid1->bookmark().value_or(0);
    // A row that names no pick list offers only the empty choice.
    TDBDropDown1->setChoices(row >= 1 && row <= int(m_pickLists.size()) ? m_pickLists[row - 1]
                                                                        : QStringList{QString()});
}

std::vector<CustomListCriteria::Criterion> frmBldListCustom::criteria() const
{
    std::vector<CustomListCriteria::Criterion> out;
    for (int r = 1; r <= m_customFieldCount; ++r) {
        const QString text = m_rows->value(r, Value).toString();
        if (text.trimmed().isEmpty())
            continue;
        const auto &p = m_properties[r - 1];
        out.push_back({text, p.RecID, p.FieldType, p.Caption});
    }
    return out;
}

bool frmBldListCustom::criteriaAccepted()
{
    TDBGrid1->commitPendingEdit();
    const QString refusal = CustomListCriteria::unreadableCriterion(criteria());
    if (refusal.isEmpty())
        return true;
    ShowErrorMessage(refusal);
    return false;
}

ListBuildSource frmBldListCustom::buildSource() const
{
    return CustomListCriteria::source(m_connection, sourceKey(), criteria());
}
