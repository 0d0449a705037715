/*
 * Builds a grid with one value per custom property for an import, and hands the edited values
 * back. Init reads the definitions and pick lists into m_table. LoadData, which depends on that
 * table, builds a shared cell array from them and the values passed in. The grid edits that array
 * in place, and xOut reads the same array back.
 */
#include "app/contacts/frmqdImportCustom.h"

#include "app/contacts/PropertyValueGrid.h"
#include "common/GeneralModule.h"
#include "common/core/HbqdError.h"
#include "common/ui/DataGrid.h"

#include <QHeaderView>

frmqdImportCustom::frmqdImportCustom(QWidget *parent)
    : PropertyGridDialog(QStringLiteral("frmqdImportCustom"), parent, HeaderLook::plainStrip())
{
    setWindowTitle(QStringLiteral("Import Custom Properties"));
    picHdr->hide(); // this window has no header strip
    // Both lambdas are read each time the grid needs them, so a later LoadData that replaces
    // m_rows is seen. The pick-list lambda shifts the grid row by one: grid row 1 asks m_table for
    // pick list 0.
    TDBDropDown1 = PropertyValueGrid::setUp(
        this, TDBGrid1,
        {QStringLiteral("RecID"), QStringLiteral("CustomRecID"), QStringLiteral("FieldType"),
         QStringLiteral("ListType"), QString(), QStringLiteral("Field Name"), QStringLiteral("Value")},
        QStringLiteral("Verdana"), [this] { return m_rows.get(); },
        [this](int row) { return m_table.pickList(row - 1); });
    TDBGrid1->horizontalHeader()->setStretchLastSection(true);
    // Exit and the window frame only hide the window: Cancelled stays as it is.
    finishGridLoad(520, 380);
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
        // After a failed read the table is emptied, so LoadData builds rows from no definitions
        // instead of half-read ones.
        m_table = {};
    }
}

void frmqdImportCustom::LoadData()
{
    m_rows = std::make_shared<DataArray>(CustomValueArray::build(m_table.properties, m_in).cells());
    TDBGrid1->setArray(m_rows);
    TDBGrid1->setBookmark(1);
}

void frmqdImportCustom::saveCommand()
{
    TDBGrid1->commitPendingEdit();
    // An open cell edit is committed first so that the refusal check sees it.
    const QString refusal = xOut().refusal();
    if (!refusal.isEmpty()) {
        ShowErrorMessage(refusal);
        return;
    }
    m_cancelled = false;
    accept();
}
