#include "app/contacts/frmContactCustom.h"

#include "app/contacts/PropertyValueGrid.h"
#include "common/GeneralModule.h"
#include "hbQDSupport/core/HbqdError.h"
#include "common/ui/DataArray.h"
#include "common/ui/DataGrid.h"

#include <QLabel>

using Col = ContactCustomValues::Column;

frmContactCustom::frmContactCustom(QWidget *parent) : PropertyGridDialog(QStringLiteral("frmContactCustom"), parent)
{
    setWindowTitle(QStringLiteral("Contact Custom Properties"));
    setHeaderTexts(QString(), QString());
    instructionLabel->hide();
    lblTitle = titleLabel;
    TDBDropDown1 = PropertyValueGrid::setUp(
        this, TDBGrid1,
        {QStringLiteral("RecID"), QStringLiteral("CustomRecID"), QStringLiteral("FieldType"),
         QStringLiteral("ListType"), QStringLiteral("#"), QStringLiteral("Field Name"), QStringLiteral("Value")},
        QString(), [this] { return m_rows.get(); }, [this](int row) { return m_values.pickListOfRow(row); });
    finishGridLoad(560, 420);
}

frmContactCustom::~frmContactCustom() = default;

void frmContactCustom::Init()
{
    m_values.init(m_connection);
}

void frmContactCustom::LoadData()
{
    try {
        m_rows = m_values.load(m_connection, Account);
        lblTitle->setText(ContactCustomValues::contactName(m_connection, Account)
                          + QStringLiteral(" Custom Properties"));
    } catch (const HbqdError &e) {
        ShowErrorMessage(e.message());
        if (!m_rows)
            m_rows = std::make_shared<DataArray>(1, 0, 0, Col::ColumnCount - 1);
    }
    TDBGrid1->setArray(m_rows);
    TDBGrid1->setBookmark(1);
}

void frmContactCustom::saveCommand()
{
    TDBGrid1->commitPendingEdit();
    if (!m_rows)
        return;
    afterSave(m_values.save(m_connection, *m_idGenerator, Account, *m_rows), [this] { LoadData(); });
}
