#include "app/contacts/frmqdcustomsortorder.h"

#include "app/contacts/CustomFieldDefinitions.h"
#include "common/GeneralModule.h"
#include "common/core/HbqdError.h"
#include "common/ui/DataArray.h"
#include "common/ui/DataGrid.h"

#include <QHeaderView>

using namespace CustomFieldDefinitions;

frmqdcustomsortorder::frmqdcustomsortorder(QWidget *parent)
    // The order dialog's strip keeps the window's colours and shows no picture.
    : PropertyGridDialog(QStringLiteral("frmqdcustomsortorder"), parent, HeaderLook::plainStrip())
{
    setWindowTitle(QStringLiteral("Change Sort Order"));
    setHeaderTexts(QStringLiteral("1.  Change Display Order"),
                   QStringLiteral("Use this feature to change the order in which the fields display in the ")
                       + QStringLiteral("list during client properties input."),
                   QStringLiteral("lblTitle"), QStringLiteral("lblInstructions"));

    TDBGrid1->addColumn(OrderKey, QStringLiteral("RecID"));
    TDBGrid1->addColumn(OrderCaption, QStringLiteral("Caption"));
    TDBGrid1->addColumn(OrderSeq, QStringLiteral("Seq"));
    // The key is what a row is written back by: hidden and read-only. Only
    // the number is saved, so the caption is only for reading.
    TDBGrid1->setColumnVisible(OrderKey, false);
    TDBGrid1->setColumnReadOnly(OrderKey, true);
    TDBGrid1->setColumnReadOnly(OrderCaption, true);
    TDBGrid1->setColumnWidthPixels(OrderCaption, 280);
    TDBGrid1->horizontalHeader()->setStretchLastSection(true);
    finishGridLoad(460, 380);
}

frmqdcustomsortorder::~frmqdcustomsortorder() = default;

void frmqdcustomsortorder::LoadData()
{
    try {
        m_rows = orderTable(m_connection);
    } catch (const HbqdError &e) {
        ShowErrorMessage(e.message());
        m_rows = std::make_shared<DataArray>(1, 0, 0, OrderColumns - 1);
    }
    TDBGrid1->setArray(m_rows);
}

void frmqdcustomsortorder::saveCommand()
{
    TDBGrid1->commitPendingEdit();
    if (!m_rows)
        return;
    afterSave(saveOrder(m_connection, *m_rows), [this] { LoadData(); });
}
