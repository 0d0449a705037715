#include "app/contacts/frmqdImportCustom1.h"

#include "common/GeneralModule.h"
#include "common/core/DateValues.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmqdImportCustom1::frmqdImportCustom1(QWidget *parent) : DialogFrame(QStringLiteral("frmqdImportCustom1"), parent)
{
    setWindowTitle(QStringLiteral("Set Value"));
    picHdr->hide(); // no header strip
    lblScreenTitle = new QLabel(QStringLiteral("Enter Value"), this);
    lblScreenTitle->setObjectName(QStringLiteral("lblScreenTitle"));
    body()->addWidget(lblScreenTitle);

    txtTextValue = new QLineEdit(this);
    txtTextValue->setObjectName(QStringLiteral("txtTextValue"));
    SelectTextOnFocus(txtTextValue);
    cmbCombo = new QComboBox(this);
    cmbCombo->setObjectName(QStringLiteral("cmbCombo"));
    cmbCombo->setEditable(true);
    cmbDropDown = new QComboBox(this);
    cmbDropDown->setObjectName(QStringLiteral("cmbDropDown"));
    DTPicker1 = new QDateEdit(QDate::currentDate(), this);
    DTPicker1->setObjectName(QStringLiteral("DTPicker1"));
    DTPicker1->setDisplayFormat(DateValues::shortDateFormat());
    DTPicker1->setCalendarPopup(true);
    for (QWidget *entry : {static_cast<QWidget *>(txtTextValue), static_cast<QWidget *>(cmbCombo),
                           static_cast<QWidget *>(cmbDropDown), static_cast<QWidget *>(DTPicker1)}) {
        body()->addWidget(entry);
        entry->hide();
    }
    body()->addStretch(1);

    CommandSave = addCommandButton(QStringLiteral("CommandSave"), QStringLiteral("Set"));
    CommandCancel = addCommandButton(QStringLiteral("CommandCancel"), QStringLiteral("Cancel"));
    CommandHelp = addHelpButton();
    connect(CommandSave, &QPushButton::clicked, this, &frmqdImportCustom1::setCommand);
    connect(CommandCancel, &QPushButton::clicked, this, &QWidget::hide);
    resize(360, 170);
    finishLoad(CommandSave, CommandCancel, CommandHelp);
    setMinimumSize(size());
}

void frmqdImportCustom1::LoadData()
{
    for (QWidget *entry : {static_cast<QWidget *>(txtTextValue), static_cast<QWidget *>(cmbCombo),
                           static_cast<QWidget *>(cmbDropDown), static_cast<QWidget *>(DTPicker1)})
        entry->hide();
    QComboBox *list = FieldListType == 1 ? cmbCombo : FieldListType == 2 ? cmbDropDown : nullptr;
    if (list) {
        list->clear();
        list->addItems(ListItems);
        list->setCurrentIndex(-1);
        list->show();
        m_entryCode = FieldListType;
    } else if (FieldType == 0 || FieldType == 1) {
        txtTextValue->show();
        m_entryCode = 0;
    } else if (FieldType >= 2 && FieldType <= 4) {
        DTPicker1->show();
        m_entryCode = 3;
    }
}

void frmqdImportCustom1::setCommand()
{
    if (!AskYesNo(QStringLiteral("Confirm Setting Value(s)?")))
        return;
    m_cancelled = false;
    m_pickedDate = QDate();
    switch (m_entryCode) {
    case 0:
        m_value = txtTextValue->text();
        break;
    case 1:
        m_value = cmbCombo->currentText();
        break;
    case 2:
        m_value = cmbDropDown->currentIndex() < 0 ? QString() : cmbDropDown->currentText();
        break;
    case 3:
        m_pickedDate = DTPicker1->date();
        m_value = DateValues::shortDateText(m_pickedDate);
        break;
    }
    hide();
}

void frmqdImportCustom1::closeEvent(QCloseEvent *event)
{
    // Closing only hides: the opener unloads the dialog and reads Cancelled.
    event->ignore();
    hide();
}
