#pragma once

#include "common/ui/DialogFrame.h"

class QComboBox;
class QPushButton;

// "Update Contact Info": where updating existing contacts from a file
// starts. The user picks the kind of file and presses Continue; the chooser
// opens that kind's mapping wizard in update mode, which reads the file
// into the preview, whose update changes only contacts that exist. The
// chooser writes nothing itself and stays open with its choice after each
// run; only Exit closes it.
class frmqdUpdate : public DialogFrame
{
    Q_OBJECT

public:
    // UpdateSourceType: the codes of the list's entries.
    enum UpdateSourceType { CommaDelimitedFile = 1, TabDelimitedFile = 2 };

    explicit frmqdUpdate(QWidget *parent = nullptr);

    // The key of the main window's tree node; handed to the wizards.
    QString CurrentNode;

    // Lists the two kinds of file and selects the first; the opener calls
    // it once.
    bool LoadData();

    QComboBox *cmbUpdateType = nullptr;
    QPushButton *CommandSave = nullptr;
    QPushButton *CommandCancel = nullptr;
    QPushButton *CommandHelp = nullptr;

private:
    void continueCommand();
};
