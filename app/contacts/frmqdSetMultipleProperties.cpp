/*
 * Edits the custom property values of a list of contacts in one grid: one row per contact, and
 * after the account, name and email columns one column per property. The caller fills the sheet
 * with Clear and Add. Init lays out the columns from the properties the sheet reads, and LoadData
 * binds a shared array of values that the grid edits in place. One drop-down serves every
 * pick-list column and is refilled when the current column changes. A header click fills a whole
 * column, and Save passes the array to the sheet to write.
 */
#include "app/contacts/frmqdSetMultipleProperties.h"

#include "hbQDSupport/records/CustomValueCodec.h"
#include "app/contacts/frmqdImportCustom1.h"
#include "app/shell/hbQDModule.h"
#include "common/GeneralModule.h"
#include "hbQDSupport/core/HbqdError.h"
#include "common/ui/DataArray.h"
#include "common/ui/DataGrid.h"
#include "common/ui/DialogHelpers.h"
#include "common/ui/DialogOpener.h"
#include "common/ui/GridDropDown.h"

#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

frmqdSetMultipleProperties::frmqdSetMultipleProperties(QWidget *parent)
    : DialogFrame(QStringLiteral("frmqdSetMultipleProperties"), parent)
{
    setWindowTitle(QStringLiteral("Set Properties"));
    setSizeGripEnabled(true);
    setHeaderTexts(QString(),
                   QStringLiteral("This feature allows you to set properties for multiple contacts.  Click the "
                                  "ColumnHeaders to set all values ")
                       + QStringLiteral("in a particular column all at once."),
                   QStringLiteral("lblTitle"), QStringLiteral("lblInstructions"));
    titleLabel->hide();

    TDBGrid1 = new DataGrid(this);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    TDBGrid1->setSortingEnabled(false); // a header click fills the column
    body()->addWidget(TDBGrid1, 1);
    TDBDropDown1 = new GridDropDown(this);
    TDBDropDown1->setObjectName(QStringLiteral("TDBDropDown1"));
    connect(TDBGrid1, &DataGrid::headerClicked, this, &frmqdSetMultipleProperties::headerClick);
    connect(TDBGrid1, &DataGrid::currentCellChanged, this,
            [this](int) { rebuildDropDown(TDBGrid1->currentColumn()); });
    connect(TDBGrid1, &DataGrid::dropDownOpened, this, &frmqdSetMultipleProperties::rebuildDropDown);

    ProgressBar1 = makeProgressBar();
    body()->addWidget(ProgressBar1);

    CommandSave = addCommandButton(QStringLiteral("CommandSave"), QStringLiteral("&Save"));
    CommandCancel = addCommandButton(QStringLiteral("CommandCancel"), QStringLiteral("E&xit"));
    CommandHelp = addHelpButton();
    connect(CommandSave, &QPushButton::clicked, this, &frmqdSetMultipleProperties::saveCommand);
    connect(CommandCancel, &QPushButton::clicked, this, &QDialog::reject);

    resize(770, 570);
    finishLoad(CommandSave, CommandCancel, CommandHelp);
    setMinimumSize(size());
    // The minimum is taken from the size left by finishLoad before maximizing, so restoring the
    // window never shrinks it below that.
    setWindowState(windowState() | Qt::WindowMaximized);
}

frmqdSetMultipleProperties::~frmqdSetMultipleProperties() = default;

void frmqdSetMultipleProperties::Clear()
{
    m_sheet.clear();
}

void frmqdSetMultipleProperties::Add(const QString &account, const QString &email, const QString &name)
{
    m_sheet.add(account, email, name);
}

void frmqdSetMultipleProperties::Init()
{
    // Columns are removed from the last one, so the remaining indexes stay valid while the loop
    // runs.
    while (TDBGrid1->columnCount() > 0)
        TDBGrid1->removeColumn(TDBGrid1->columnCount() - 1);
    m_sheet.init(m_connection);
    TDBGrid1->addColumn(0, QStringLiteral("Account"));
    TDBGrid1->addColumn(1, QStringLiteral("Name"));
    TDBGrid1->addColumn(2, QStringLiteral("Email"));
    // Name gets zero width: it stays in the array but is not seen.
    TDBGrid1->setColumnWidthPixels(1, 0);
    TDBGrid1->setColumnWidthTwips(2, 2880);
    for (int c = 0; c < CustomValueSheet::FixedColumns; ++c)
        TDBGrid1->setColumnReadOnly(c, true);
    const auto &properties = m_sheet.properties();
    for (int p = 0; p < int(properties.size()); ++p) {
        const int c = CustomValueSheet::FixedColumns + p;
        TDBGrid1->addColumn(c, properties[p].Caption);
        TDBGrid1->setColumnWidthTwips(c, 2160);
        // Both pick-list types share the one drop-down, and a list type takes precedence over the
        // time editor.
        if (properties[p].FieldListType == 1 || properties[p].FieldListType == 2)
            TDBGrid1->setColumnDropDown(c, TDBDropDown1);
        else if (CustomValueCodec::usesTimeEditor(properties[p].FieldType, properties[p].FieldListType))
            TDBGrid1->setColumnTime(c);
    }
    ApplyUserFontToGrid(TDBGrid1);
}

void frmqdSetMultipleProperties::LoadData()
{
    try {
        m_rows = m_sheet.load(m_connection);
    } catch (const HbqdError &e) {
        ShowErrorMessage(e.message());
        // After a failed read the grid still gets an array, so m_rows is never left null once a
        // load has been tried.
        m_rows = std::make_shared<DataArray>(1, 0, 0, CustomValueSheet::FixedColumns - 1);
    }
    TDBGrid1->setArray(m_rows);
    // Resetting forces the next column visit to refill the drop-down for the new rows.
    m_dropDownColumn = -1;
}

void frmqdSetMultipleProperties::rebuildDropDown(int column)
{
    // The choices are refilled only on a change of column, not on every cell move inside one; -1
    // (no current column) is ignored.
    if (column == m_dropDownColumn || column < 0)
        return;
    m_dropDownColumn = column;
    TDBDropDown1->setChoices(m_sheet.pickListOfColumn(column));
}

void frmqdSetMultipleProperties::headerClick(int column)
{
    const CustomPropertyQueries::CustomProperty *property = m_sheet.propertyOfColumn(column);
    if (!property || !m_rows)
        return;
    frmqdImportCustom1 dialog(this);
    // The dialog gets this column's codes and pick list; when it is cancelled the column is left
    // untouched.
    openDialogOn(dialogData(), dialog, [&](frmqdImportCustom1 &d) {
        d.FieldType = property->FieldType;
        d.FieldListType = property->FieldListType;
        d.ListItems = m_sheet.pickListOfColumn(column);
    });
    if (dialog.Cancelled())
        return;
    // Only the grid's array changes here; nothing reaches the database until Save.
    CustomValueSheet::fillColumn(*m_rows, column, dialog.Value());
    TDBGrid1->refresh();
}

void frmqdSetMultipleProperties::saveCommand()
{
    TDBGrid1->commitPendingEdit();
    if (!m_rows)
        return;
    ShowWaitPointer();
    ProgressBar1->show();
    // An empty string means success, and any other text is the message to show. Progress is
    // reported row by row.
    const QString failure = m_sheet.save(m_connection, *m_idGenerator, *m_rows,
                                         [this](int row, int rows) { SetProgressPercent(ProgressBar1, row, rows); });
    ProgressBar1->hide();
    ShowNormalPointer();
    if (!failure.isEmpty()) {
        ShowErrorMessage(failure);
        return;
    }
    if (AskYesNo(QStringLiteral("Data Has Been Saved.  Do You Wish To Exit?"))) {
        accept();
        return;
    }
    // If the user stays, the rows are read again, so the grid shows what was written.
    ShowWaitPointer();
    LoadData();
    ShowNormalPointer();
}
