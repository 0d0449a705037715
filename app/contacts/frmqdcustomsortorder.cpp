#include "app/contacts/frmqdcustomsortorder.h"

#include "app/contacts/CustomFieldDefinitions.h"
#include "common/GeneralModule.h"
#include "common/core/HbqdError.h"
#include "common/ui/DataArray.h"
#include "common/ui/DataGrid.h"
#include "common/ui/DialogHelpers.h"

#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

using namespace CustomFieldDefinitions;

frmqdcustomsortorder::frmqdcustomsortorder(QWidget *parent)
    : DialogFrame(QStringLiteral("frmqdcustomsortorder"), parent)
{
    setWindowTitle(QStringLiteral("Change Sort Order"));
    setSizeGripEnabled(true);
    setHeaderTexts(QStringLiteral("1.  Change Display Order"),
                   QStringLiteral("Use this feature to change the order in which the fields display in the ")
                       + QStringLiteral("list during client properties input."),
                   QStringLiteral("lblTitle"), QStringLiteral("lblInstructions"));

    TDBGrid1 = new DataGrid(this);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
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
    body()->addWidget(TDBGrid1, 1);

    CommandSave = addCommandButton(QStringLiteral("CommandSave"), QStringLiteral("&Save"));
    CommandCancel = addCommandButton(QStringLiteral("CommandCancel"), QStringLiteral("E&xit"));
    CommandHelp = addHelpButton();
    connect(CommandSave, &QPushButton::clicked, this, &frmqdcustomsortorder::saveCommand);
    connect(CommandCancel, &QPushButton::clicked, this, &QDialog::reject);

    resize(460, 380);
    finishLoad(CommandSave, CommandCancel, CommandHelp);
    ApplyUserFontToGrid(TDBGrid1);
    setMinimumSize(size());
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
    const QString failure = saveOrder(m_connection, *m_rows);
    if (!failure.isEmpty()) {
        ShowErrorMessage(failure);
        return;
    }
    if (AskYesNo(QStringLiteral("Data Has Been Saved.  Do You Wish To Exit?")))
        accept();
    else
        LoadData();
}
