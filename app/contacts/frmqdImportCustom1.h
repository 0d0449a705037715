#pragma once

#include "common/ui/DialogFrame.h"

#include <QDate>
#include <QStringList>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

// "Set Value": asks for one value and hands it back. The opener chooses the
// kind of entry with a FieldType and a FieldListType (the custom property
// codes): a pick list (typed text allowed, or pick only), a text box for
// text and numbers, a date picker for dates and times. A picked date comes
// back as a date (DateValue) as well as its short-date text, so the opener
// never reads a date back from text. Closing the window any other way than
// Set leaves Cancelled true.
class frmqdImportCustom1 : public DialogFrame
{
    Q_OBJECT

public:
    explicit frmqdImportCustom1(QWidget *parent = nullptr);

    qint32 FieldType = 0;
    qint32 FieldListType = 0;
    // Values offered by a pick list, in order.
    QStringList ListItems;

    QString Value() const { return m_value; }
    // The picked date when the date picker was shown; null otherwise.
    QDate DateValue() const { return m_date; }
    // Which entry LoadData showed: 0 text, 1 editable list, 2 pick-only list, 3 date.
    int entryCode() const { return static_cast<int>(m_entry); }
    bool Cancelled() const { return m_cancelled; }

    // Shows the entry control for the codes.
    void LoadData();

    QLineEdit *txtTextValue = nullptr;
    QComboBox *cmbCombo = nullptr;
    QComboBox *cmbDropDown = nullptr;
    QDateEdit *DTPicker1 = nullptr;
    QPushButton *CommandSave = nullptr;
    QPushButton *CommandCancel = nullptr;
    QPushButton *CommandHelp = nullptr;

private:
    void setCommand();

    enum class Entry { Text, Combo, DropDown, Date, None };
    Entry m_entry = Entry::None;
    QString m_value;
    QDate m_date;
    bool m_cancelled = true;
};
