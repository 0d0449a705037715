#pragma once

#include "common/ui/DialogFrame.h"

#include <QDate>
#include <QStringList>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

// "Set Value": asks one value and hands it back as text. The opener picks the
// kind of entry by FieldType and FieldListType (a list wins over the type: an
// editable or a pick-only combo box; else a text box for text and numbers, a
// date box for the date types) and may lend the list's items. The dialog
// validates nothing and writes nothing; closing it only hides it, so the
// opener always finds Cancelled set right.
class frmqdImportCustom1 : public DialogFrame
{
    Q_OBJECT

public:
    explicit frmqdImportCustom1(QWidget *parent = nullptr);

    int FieldType = 0;
    int FieldListType = 0;
    QStringList ListItems;

    QString Value() const { return m_value; }
    bool Cancelled() const { return m_cancelled; }
    // The date picked in the date box, carried as a date so a caller that
    // wants one never parses the shown text again; null for other entries.
    QDate PickedDate() const { return m_pickedDate; }
    // Which entry LoadData showed: 0 text, 1 editable list, 2 pick-only list, 3 date.
    int entryCode() const { return m_entryCode; }

    void LoadData();

    QLabel *lblScreenTitle = nullptr;
    QLineEdit *txtTextValue = nullptr;
    QComboBox *cmbCombo = nullptr;
    QComboBox *cmbDropDown = nullptr;
    QDateEdit *DTPicker1 = nullptr;
    QPushButton *CommandSave = nullptr;
    QPushButton *CommandCancel = nullptr;
    QPushButton *CommandHelp = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void setCommand();

    QString m_value;
    QDate m_pickedDate;
    bool m_cancelled = true;
    int m_entryCode = 0;
};
