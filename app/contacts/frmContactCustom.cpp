#include "app/contacts/frmContactCustom.h"

#include "app/contacts/PropertyValueGrid.h"
#include "common/GeneralModule.h"
#include "common/core/HbqdError.h"
#include "common/ui/DataArray.h"
#include "common/ui/DataGrid.h"
#include "common/ui/DialogHelpers.h"
#include "common/ui/GridDropDown.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using Col = ContactCustomValues::Column;

frmContactCustom::frmContactCustom(QWidget *parent) : DialogFrame(QStringLiteral("frmContactCustom"), parent)
{
    setWindowTitle(QStringLiteral("Contact Custom Properties"));
    setSizeGripEnabled(true);
    setHeaderTexts(QString(), QString());
    instructionLabel->hide();
    lblTitle = titleLabel;

    TDBGrid1 = new DataGrid(this);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    body()->addWidget(TDBGrid1, 1);
    TDBDropDown1 = new GridDropDown(this);
    TDBDropDown1->setObjectName(QStringLiteral("TDBDropDown1"));
    PropertyValueGrid::setUp(TDBGrid1, TDBDropDown1,
                             {QStringLiteral("RecID"), QStringLiteral("CustomRecID"), QStringLiteral("FieldType"),
                              QStringLiteral("ListType"), QStringLiteral("#"), QStringLiteral("Field Name"),
                              QStringLiteral("Value")},
                             QString(), [this] { return m_rows.get(); });
    connect(TDBGrid1, &DataGrid::currentCellChanged, this, [this](int) { rebuildDropDown(); });
    connect(TDBGrid1, &DataGrid::dropDownOpened, this, [this](int) { rebuildDropDown(); });

    CommandSave = addCommandButton(QStringLiteral("CommandSave"), QStringLiteral("&Save"));
    CommandCancel = addCommandButton(QStringLiteral("CommandCancel"), QStringLiteral("E&xit"));
    CommandHelp = addHelpButton();
    connect(CommandSave, &QPushButton::clicked, this, &frmContactCustom::saveCommand);
    connect(CommandCancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(560, 420);
    finishLoad(CommandSave, CommandCancel, CommandHelp);
    ApplyUserFontToGrid(TDBGrid1);
    setMinimumSize(size());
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
        lblTitle->setText(ContactCustomValues::contactName(m_connection, Account) + QStringLiteral(" Custom Properties"));
    } catch (const HbqdError &e) {
        ShowErrorMessage(e.message());
        if (!m_rows)
            m_rows = std::make_shared<DataArray>(1, 0, 0, Col::ColumnCount - 1);
    }
    TDBGrid1->setArray(m_rows);
    TDBGrid1->setBookmark(1);
}

void frmContactCustom::rebuildDropDown()
{
    TDBDropDown1->setChoices(m_values.pickListOfRow(TDBGrid1->bookmark().value_or(0)));
}

void frmContactCustom::saveCommand()
{
    TDBGrid1->commitPendingEdit();
    if (!m_rows)
        return;
    const QString failure = m_values.save(m_connection, *m_idGenerator, Account, *m_rows);
    if (!failure.isEmpty()) {
        ShowErrorMessage(failure);
        return;
    }
    if (AskYesNo(QStringLiteral("Data Has Been Saved.  Do You Wish To Exit?")))
        accept();
    else
        LoadData();
}
