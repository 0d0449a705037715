#include "app/import/FieldMappingStep.h"

#include "common/GeneralModule.h"
#include "common/ui/DataArray.h"
#include "common/ui/DataGrid.h"
#include "common/ui/DialogHelpers.h"
#include "common/ui/GridDropDown.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace {

constexpr int TargetColumn = 0;
constexpr int SourceColumn = 1;
constexpr int DropDownRows = 17;
constexpr int TargetWidthTwips = 2400;

} // namespace

FieldMappingStep::FieldMappingStep(const Captions &captions, bool fieldNamesBox, QWidget *parent) : QWidget(parent)
{
    TDBGrid1 = new DataGrid(this);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    TDBGrid1->addColumn(TargetColumn, captions.target);
    TDBGrid1->addColumn(SourceColumn, captions.source);
    TDBGrid1->setColumnReadOnly(TargetColumn, true);
    TDBGrid1->setColumnWidthTwips(TargetColumn, TargetWidthTwips);
    TDBGrid1->setFillColumn(SourceColumn, TargetWidthTwips);
    TDBDropDown1 = new GridDropDown(this);
    TDBDropDown1->setObjectName(QStringLiteral("TDBDropDown1"));
    TDBDropDown1->setColumnCaptions(captions.dropDown);
    TDBDropDown1->setMaxVisibleRows(DropDownRows);
    TDBGrid1->setColumnDropDown(SourceColumn, TDBDropDown1);
    ApplyUserFontToGrid(TDBGrid1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(TDBGrid1, 1);
    if (fieldNamesBox) {
        chkfcfn = new QCheckBox(QStringLiteral("First Row Contains Field Names"), this);
        chkfcfn->setObjectName(QStringLiteral("chkfcfn"));
        chkfcfn->setChecked(true);
        layout->addWidget(chkfcfn);
    }
    setSourceFields({});
}

FieldMappingStep::~FieldMappingStep() = default;

void FieldMappingStep::setSourceFields(const QList<SourceField> &fields)
{
    offerSourceFields(fields);
    FillTargetFieldList();
}

void FieldMappingStep::offerSourceFields(const QList<SourceField> &fields)
{
    m_sourceFieldList = std::make_shared<DataArray>(1, int(fields.size()) + 1, 0, 1);
    m_sourceFieldList->setValue(1, 0, QString());
    m_sourceFieldList->setValue(1, 1, QString());
    for (int i = 0; i < fields.size(); ++i) {
        m_sourceFieldList->setValue(i + 2, 0, fields[i].name);
        m_sourceFieldList->setValue(i + 2, 1, fields[i].sample);
    }
    TDBDropDown1->setArray(m_sourceFieldList);
}

void FieldMappingStep::FillTargetFieldList()
{
    m_fieldMap = std::make_shared<DataArray>(1, ImportTargetFields::Count, TargetColumn, SourceColumn);
    for (int i = 0; i < ImportTargetFields::Count; ++i) {
        m_fieldMap->setValue(i + 1, TargetColumn, QLatin1String(ImportTargetFields::Targets[size_t(i)].name));
        m_fieldMap->setValue(i + 1, SourceColumn, QString());
    }
    TDBGrid1->setArray(m_fieldMap);
}

FieldMapping FieldMappingStep::mapping()
{
    TDBGrid1->commitPendingEdit();
    FieldMapping mapping;
    for (int i = 0; i < ImportTargetFields::Count; ++i)
        mapping.sources[size_t(i)] = m_fieldMap->value(i + 1, SourceColumn).toString();
    return mapping;
}

bool FieldMappingStep::requireEmail()
{
    if (!mapping().sources[0].trimmed().isEmpty())
        return true;
    ShowErrorMessage(QStringLiteral("Cannot Continue.  Email Field Not Defined."));
    return false;
}

bool FieldMappingStep::firstRowHoldsNames() const
{
    return chkfcfn && chkfcfn->isChecked();
}
