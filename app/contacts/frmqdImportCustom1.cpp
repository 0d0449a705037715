/*
 * Shows one of four entry controls, all built hidden, and returns the value entered in it. The
 * opener sets FieldType, FieldListType and ListItems, then calls LoadData, which shows one control
 * and records it in m_entry. setCommand asks for confirmation, reads the control LoadData chose
 * and stores its text, plus the date for a date entry.
 */
#include "app/contacts/frmqdImportCustom1.h"

#include "common/GeneralModule.h"
#include "common/core/DateValues.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// No header strip: the title and the picture stand on the window's own colour.
frmqdImportCustom1::frmqdImportCustom1(QWidget *parent)
    : DialogFrame(QStringLiteral("frmqdImportCustom1"), parent, HeaderLook::plainStrip())
{
    setWindowTitle(QStringLiteral("Set Value"));
    setHeaderTexts(QStringLiteral("Enter Value"), QString(), QStringLiteral("lblScreenTitle"));
    txtTextValue = new QLineEdit(this);
    txtTextValue->setObjectName(QStringLiteral("txtTextValue"));
    cmbCombo = new QComboBox(this);
    cmbCombo->setObjectName(QStringLiteral("cmbCombo"));
    cmbCombo->setEditable(true);
    // NoInsert keeps typed text out of the list items; the typed text is still returned through
    // currentText.
    cmbCombo->setInsertPolicy(QComboBox::NoInsert);
    cmbDropDown = new QComboBox(this);
    cmbDropDown->setObjectName(QStringLiteral("cmbDropDown"));
    DTPicker1 = new QDateEdit(QDate::currentDate(), this);
    DTPicker1->setObjectName(QStringLiteral("DTPicker1"));
    DTPicker1->setDisplayFormat(DateValues::shortDateFormat());
    DTPicker1->setCalendarPopup(true);
    for (QWidget *entry : std::initializer_list<QWidget *>{txtTextValue, cmbCombo, cmbDropDown, DTPicker1}) {
        entry->hide();
        body()->addWidget(entry);
    }
    body()->addStretch(1);

    CommandSave = addCommandButton(QStringLiteral("CommandSave"), QStringLiteral("Set"));
    CommandCancel = addCommandButton(QStringLiteral("CommandCancel"), QStringLiteral("Cancel"));
    CommandHelp = addHelpButton();
    connect(CommandSave, &QPushButton::clicked, this, &frmqdImportCustom1::setCommand);
    connect(CommandCancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(360, 170);
    finishLoad(CommandSave, CommandCancel, CommandHelp);
}

void frmqdImportCustom1::LoadData()
{
    // Every control is hidden again, so reusing the dialog with other codes never leaves two
    // entries showing.
    for (QWidget *entry : std::initializer_list<QWidget *>{txtTextValue, cmbCombo, cmbDropDown, DTPicker1})
        entry->hide();
    auto fill = [this](QComboBox *box) {
        box->clear();
        box->addItems(ListItems);
        // No item starts selected, so an untouched pick-only list returns empty text rather than
        // its first item.
        box->setCurrentIndex(-1);
        box->show();
    };
    // The list type is checked before the field type, so a date property with a pick list gets a
    // list. Codes outside every branch, such as FieldType 5 with list type 0, show no control and
    // leave m_entry as it was, which is None on a first load.
    if (FieldListType == 1) {
        fill(cmbCombo);
        m_entry = Entry::Combo;
    } else if (FieldListType == 2) {
        fill(cmbDropDown);
        m_entry = Entry::DropDown;
    } else if (FieldType == 0 || FieldType == 1) {
        txtTextValue->show();
        m_entry = Entry::Text;
    } else if (FieldType >= 2 && FieldType <= 4) {
        DTPicker1->show();
        m_entry = Entry::Date;
    }
}

void frmqdImportCustom1::setCommand()
{
    if (!AskYesNo(QStringLiteral("Confirm Setting Value(s)?")))
        return;
    m_cancelled = false;
    // Cleared first, so only the date case returns a date and every other case leaves DateValue
    // null.
    m_date = QDate();
    switch (m_entry) {
    case Entry::Text:
        m_value = txtTextValue->text();
        break;
    case Entry::Combo:
        m_value = cmbCombo->currentText();
        break;
    case Entry::DropDown:
        // currentIndex stays -1 until the user picks, and that gives empty text.
        m_value = cmbDropDown->currentIndex() < 0 ? QString() : cmbDropDown->currentText();
        break;
    case Entry::Date:
        m_date = DTPicker1->date();
        m_value = DateValues::shortDateText(m_date);
        break;
    case Entry::None:
        m_value.clear();
        break;
    }
    accept();
}
