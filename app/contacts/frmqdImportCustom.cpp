#include "app/contacts/frmqdImportCustom.h"

#include "app/contacts/PropertyValueGrid.h"
#include "common/GeneralModule.h"
#include "common/core/HbqdError.h"
#include "common/ui/DataGrid.h"
#include "common/ui/DialogHelpers.h"
#include "common/ui/GridDropDown.h"

#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>


frmqdImportCustom::frmqdImportCustom(QWidget *parent) : DialogFrame(QStringLiteral("frmqdImportCustom"), parent)
{
    setWindowTitle(QStringLiteral("Import Custom Properties"));
    setSizeGripEnabled(true);
    picHdr->hide(); // this window has no header strip

    TDBGrid1 = new DataGrid(this);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    body()->addWidget(TDBGrid1, 1);
    TDBDropDown1 = new GridDropDown(this);
    TDBDropDown1->setObjectName(QStringLiteral("TDBDropDown1"));
    PropertyValueGrid::setUp(TDBGrid1, TDBDropDown1,
                             {QStringLiteral("RecID"), QStringLiteral("CustomRecID"), QStringLiteral("FieldType"),
                              QStringLiteral("ListType"), QString(), QStringLiteral("Field Name"),
                              QStringLiteral("Value")},
                             QStringLiteral("Verdana"), [this] { return m_rows.get(); });
    TDBGrid1->horizontalHeader()->setStretchLastSection(true);
    connect(TDBGrid1, &DataGrid::currentCellChanged, this, [this](int) { rebuildDropDown(); });
    connect(TDBGrid1, &DataGrid::dropDownOpened, this, [this](int) { rebuildDropDown(); });

    CommandSave = addCommandButton(QStringLiteral("CommandSave"), QStringLiteral("&Save"));
    CommandCancel = addCommandButton(QStringLiteral("CommandCancel"), QStringLiteral("E&xit"));
    CommandHelp = addHelpButton();
    connect(CommandSave, &QPushButton::clicked, this, &frmqdImportCustom::saveCommand);
    // Exit and the window frame only hide the window: Cancelled stays as it is.
    connect(CommandCancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(520, 380);
    finishLoad(CommandSave, CommandCancel, CommandHelp);
    ApplyUserFontToGrid(TDBGrid1);
    setMinimumSize(size());
}

frmqdImportCustom::~frmqdImportCustom() = default;

CustomValueArray frmqdImportCustom::xOut() const
{
    return m_rows ? CustomValueArray(*m_rows) : CustomValueArray();
}

QVariant frmqdImportCustom::Value(int row, int column) const
{
    return m_rows && m_rows->contains(row, column) ? m_rows->value(row, column) : QVariant();
}

void frmqdImportCustom::Init()
{
    try {
        m_table.read(m_connection);
    } catch (const HbqdError &e) {
        ShowErrorMessage(e.message());
        m_table = {};
    }
}

void frmqdImportCustom::LoadData()
{
    m_rows = std::make_shared<DataArray>(CustomValueArray::build(m_table.properties, m_in).cells());
    TDBGrid1->setArray(m_rows);
    TDBGrid1->setBookmark(1);
}

void frmqdImportCustom::rebuildDropDown()
{
    const std::optional<int> row = TDBGrid1->bookmark();
    TDBDropDown1->setChoices(row ? m_table.pickList(*row - 1) : QStringList());
}

void frmqdImportCustom::saveCommand()
{
    TDBGrid1->commitPendingEdit();
    const QString refusal = xOut().refusal();
    if (!refusal.isEmpty()) {
        ShowErrorMessage(refusal);
        return;
    }
    m_cancelled = false;
    accept();
}
