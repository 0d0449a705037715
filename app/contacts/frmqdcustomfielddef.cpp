/*
 * A two-page wizard for custom properties. The first page lists the existing properties after a
 * fixed New Custom Property entry, and the second edits the chosen one's caption, field type, list
 * type and list values. m_page decides the page, and ShowWizardStep shows it and sets the buttons.
 * Next loads the selected definition and its choice table. Finish saves them and returns to a
 * reloaded list. Delete and Sort Order act from the list page, and each is followed by a reload.
 */
#include "app/contacts/frmqdcustomfielddef.h"

#include "app/contacts/CustomFieldDefinitions.h"
#include "app/contacts/frmqdcustomsortorder.h"
#include "common/GeneralModule.h"
#include "hbQDSupport/core/HbqdError.h"
#include "common/ui/DataArray.h"
#include "common/ui/DataGrid.h"
#include "common/ui/DialogHelpers.h"
#include "common/ui/DialogOpener.h"
#include "common/ui/LinkLabel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <iterator>

namespace {

using namespace CustomFieldDefinitions;

// Row 0 always holds this entry and carries no key, so selectedKey is empty for it.
const QString NewCustomProperty = QStringLiteral("New Custom Property");

struct Code {
    const char *text;
    int code;
};
// Each entry pairs the shown text with the stored code. The codes are not in list order (Yes Or No
// is 5 but listed third), so the boxes are matched by item data, never by index.
constexpr Code FieldTypes[] = {{"Text Field", 0},    {"Numeric", 1},   {"Yes Or No", 5},
                               {"Date And Time", 2}, {"Date Only", 3}, {"Time Only", 4}};
constexpr Code ListTypes[] = {{"List Not Used", 0}, {"Pick From List Or Edit", 1}, {"Pick From List Only", 2}};

template <size_t N>
void fillCodes(QComboBox *box, const Code (&codes)[N])
{
    for (const Code &c : codes)
        box->addItem(QLatin1String(c.text), c.code);
    box->setCurrentIndex(0);
}

// Selects the first entry tagged with the code; none keeps the selection.
void selectCode(QComboBox *box, int code)
{
    // A code found in neither table, such as 7, gives -1, so the box keeps whatever the previously
    // edited property left selected.
    const int index = box->findData(code);
    if (index >= 0)
        box->setCurrentIndex(index);
}

} // namespace

frmqdcustomfielddef::frmqdcustomfielddef(QWidget *parent) : WizardFrame(QStringLiteral("frmqdcustomfielddef"), parent)
{
    setWindowTitle(QStringLiteral("Custom Field List"));
    setSizeGripEnabled(true);

    Frame1->addWidget(buildListPage());
    Frame1->addWidget(buildDefinitionPage());
    connect(CommandBack, &QPushButton::clicked, this, &frmqdcustomfielddef::backCommand);
    connect(CommandForward, &QPushButton::clicked, this, &frmqdcustomfielddef::nextCommand);
    connect(CommandFinish, &QPushButton::clicked, this, &frmqdcustomfielddef::finishCommand);

    // The chain runs through both pages' controls and then the buttons. Each step links an entry
    // to the one before it, so i starts at 1.
    QWidget *order[] = {List1,          txt,         cmbFieldType,  cmbListType, TDBGrid1, CommandFinish,
                        CommandForward, CommandBack, CommandCancel, CommandHelp};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    setPageTexts(
        {QStringLiteral("Define A New Or Modify An Existing Custom Property"), QStringLiteral("Property Definition")},
        {QStringLiteral("Custom Properties are additional data elements you can track about a contact. ")
             + QStringLiteral("Select New Custom Property to define a new property or select an existing property "
                              "to modify ")
             + QStringLiteral("it's definition. Click Next to continue."),
         QStringLiteral("Define the property.  Specify the caption that displays, the property's data type and "
                        "optionally ")
             + QStringLiteral("a list defining valid choices.  Click Finish when done.")});
    // ShowWizardStep has to follow every change of m_page, so that the shown page and the buttons
    // agree.
    m_page = 0;
    ShowWizardStep();
    finishWizardLoad(560, 440);
    ApplyUserFontToGrid(TDBGrid1);
}

frmqdcustomfielddef::~frmqdcustomfielddef() = default;

QWidget *frmqdcustomfielddef::buildListPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("Frame1_0"));
    List1 = new QListWidget(page);
    List1->setObjectName(QStringLiteral("List1"));
    lblSortOrder = new LinkLabel(QStringLiteral("lblSortOrder"), QStringLiteral("Sort Order"), page);
    lblDelete = new LinkLabel(QStringLiteral("lblDelete"), QStringLiteral("Delete"), page);
    auto *links = new QHBoxLayout;
    links->addWidget(lblSortOrder);
    links->addSpacing(12);
    links->addWidget(lblDelete);
    links->addStretch(1);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(List1, 1);
    layout->addLayout(links);
    // Delete is enabled only past row 0, the New Custom Property entry; the -1 that comes with an
    // empty list also disables it.
    connect(List1, &QListWidget::currentRowChanged, this, [this](int row) {
        enableWithReason(lblDelete, row > 0, QStringLiteral("Select a custom property to delete it."));
    });
    connect(lblDelete, &LinkLabel::clicked, this, &frmqdcustomfielddef::deleteCommand);
    connect(lblSortOrder, &LinkLabel::clicked, this, &frmqdcustomfielddef::sortOrderCommand);
    return page;
}

QWidget *frmqdcustomfielddef::buildDefinitionPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("Frame1_1"));
    txt = new QLineEdit(page);
    txt->setObjectName(QStringLiteral("txt"));
    SelectTextOnFocus(txt);
    cmbFieldType = new QComboBox(page);
    cmbFieldType->setObjectName(QStringLiteral("cmbFieldType"));
    fillCodes(cmbFieldType, FieldTypes);
    cmbListType = new QComboBox(page);
    cmbListType->setObjectName(QStringLiteral("cmbListType"));
    fillCodes(cmbListType, ListTypes);
    TDBGrid1 = new DataGrid(page);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    const QStringList captions = {QStringLiteral("RecID"), QStringLiteral("ParentRecID"), QStringLiteral("Seq"),
                                  QStringLiteral("Value")};
    for (int c = 0; c < captions.size(); ++c)
        TDBGrid1->addColumn(c, captions[c]);
    // The keys are written back, never typed: hidden and read-only.
    for (int c : {ChoiceKey, ParentKey}) {
        TDBGrid1->setColumnVisible(c, false);
        TDBGrid1->setColumnReadOnly(c, true);
    }
    TDBGrid1->setColumnWidthPixels(ChoiceSeq, 60);
    TDBGrid1->horizontalHeader()->setStretchLastSection(true);

    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(0, 0, 0, 0);
    const QString labels[] = {QStringLiteral("Caption:"), QStringLiteral("Field Type:"), QStringLiteral("ListType:"),
                              QStringLiteral("List Values:")};
    QWidget *fields[] = {txt, cmbFieldType, cmbListType, TDBGrid1};
    // Labels and fields share indexes. Row 3, the choices grid, takes the spare height.
    for (int i = 0; i < 4; ++i) {
        auto *label = new QLabel(labels[i], page);
        label->setObjectName(QStringLiteral("lbl_%1").arg(i));
        label->setBuddy(fields[i]);
        grid->addWidget(label, i, 0, Qt::AlignTop);
        grid->addWidget(fields[i], i, 1);
    }
    grid->setRowStretch(3, 1);
    return page;
}

void frmqdcustomfielddef::ShowWizardStep()
{
    // Focus goes to the list on page 0 and to the caption on page 1.
    showPage(m_page, m_page == 0 ? static_cast<QWidget *>(List1) : txt);
    // Back and Finish work only on page 1 and Next only on page 0; each reason tells the user why
    // a button is off.
    enableWithReason(CommandBack, m_page == 1, QStringLiteral("This is the first page."));
    enableWithReason(CommandForward, m_page == 0, QStringLiteral("This is the last page: Finish saves the property."));
    enableWithReason(CommandFinish, m_page == 1, QStringLiteral("Click Next to define the property first."));
}

void frmqdcustomfielddef::LoadData()
{
    // Blocking signals stops clear and refill from firing currentRowChanged, so Delete is disabled
    // explicitly at the end instead.
    const QSignalBlocker quiet(List1);
    List1->clear();
    List1->addItem(NewCustomProperty);
    // A failed read still leaves the New Custom Property entry, so a property can still be
    // defined.
    try {
        for (const CustomProperty &p : CustomPropertyQueries::definitions(m_connection)) {
            auto *entry = new QListWidgetItem(p.Caption, List1);
            entry->setData(Qt::UserRole, p.RecID);
        }
    } catch (const HbqdError &e) {
        ShowErrorMessage(e.message());
    }
    List1->setCurrentRow(0);
    enableWithReason(lblDelete, false, QStringLiteral("Select a custom property to delete it."));
}

QString frmqdcustomfielddef::selectedKey() const
{
    const QListWidgetItem *entry = List1->currentItem();
    // Row 0 and no current item both give an empty key.
    return entry && List1->currentRow() > 0 ? entry->data(Qt::UserRole).toString() : QString();
}

void frmqdcustomfielddef::LoadFieldDefinition()
{
    const QString key = selectedKey();
    try {
        // Both reads share one try. If either fails, the page falls back to a blank definition and
        // the choice table for an empty key, so Finish still has a table to save.
        m_definition = loadDefinition(m_connection, key);
        m_choices = choiceTable(m_connection, key);
    } catch (const HbqdError &e) {
        ShowErrorMessage(e.message());
        m_definition = {};
        m_choices = choiceTable(m_connection, QString());
    }
    txt->setText(m_definition.Caption);
    selectCode(cmbFieldType, m_definition.FieldType);
    selectCode(cmbListType, m_definition.FieldListType);
    TDBGrid1->setArray(m_choices);
}

void frmqdcustomfielddef::nextCommand()
{
    // This guard stops a call on page 1 from reloading the definition over the user's edits.
    if (m_page != 0)
        return;
    LoadFieldDefinition();
    m_page = 1;
    ShowWizardStep();
}

void frmqdcustomfielddef::backCommand()
{
    m_page = 0;
    ShowWizardStep();
}

void frmqdcustomfielddef::finishCommand()
{
    // m_choices is set only by LoadFieldDefinition, so Finish does nothing until a definition page
    // has been loaded.
    if (!m_choices)
        return;
    // An open cell edit is committed so that the saved choices include it.
    TDBGrid1->commitPendingEdit();
    // Starting from the loaded definition keeps its key and any other fields; only the caption and
    // the two codes come from the controls.
    CustomProperty edited = m_definition;
    edited.Caption = txt->text();
    edited.FieldType = cmbFieldType->currentData().toInt();
    edited.FieldListType = cmbListType->currentData().toInt();
    const QString failure = saveDefinition(m_connection, *m_idGenerator, edited, *m_choices);
    if (!failure.isEmpty()) {
        // Nothing was written; page 2 keeps what was typed for correction.
        ShowErrorMessage(failure);
        return;
    }
    // After a save the list is read again and page 0 shown, so a new or renamed property appears
    // in it.
    LoadData();
    m_page = 0;
    ShowWizardStep();
}

void frmqdcustomfielddef::deleteCommand()
{
    const QString key = selectedKey();
    if (key.isEmpty())
        return;
    if (!AskYesNo(QStringLiteral("Note.  This Will Delete The Custom Field ") + List1->currentItem()->text()
                  + QStringLiteral(" From The Database.  Do You Wish To Continue?")))
        return;
    ShowWaitPointer();
    try {
        CustomPropertyQueries::deleteProperty(m_connection, key);
    } catch (const HbqdError &e) {
        // The normal pointer comes back before the message box appears. The list is reloaded
        // whether or not the delete succeeded.
        ShowNormalPointer();
        ShowErrorMessage(e.message());
    }
    LoadData();
    ShowNormalPointer();
}

void frmqdcustomfielddef::sortOrderCommand()
{
    ShowWaitPointer();
    frmqdcustomsortorder order(this);
    openDialogOn(dialogData(), order);
    // The list is read again once the sort-order dialog closes, so it reflects any change made
    // there.
    LoadData();
}
