#pragma once

#include "common/ui/DialogFrame.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QWidget;

// "Test Mode Setup": edits the two settings of test mode, whether it is on
// and the one address every queued message then goes to instead of its
// contact. The dialog saves by itself; the sending windows only read the
// settings (IsTestModeEnabled, GetTestModeEmail).
class frmqdTestMode : public DialogFrame
{
    Q_OBJECT

public:
    explicit frmqdTestMode(QWidget *parent = nullptr);

    // Shows the stored address as stored and the box as the setting reads.
    void LoadData();

    QLineEdit *txtEmail = nullptr;
    QCheckBox *chkEmailAddressOnly = nullptr;
    QPushButton *CommandSave = nullptr;
    QPushButton *CommandCancel = nullptr;
    QPushButton *CommandHelp = nullptr;

private:
    void save();
};

// The Setup menu's "Test Mode Setup".
void openTestModeSetup(QWidget *owner);
