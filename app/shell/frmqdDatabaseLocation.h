#pragma once

#include "common/ui/DialogFrame.h"

class QLabel;
class QLineEdit;
class QPushButton;

// "Database Location": shows and changes the path of the contact database
// (the "Data" setting). Save, Cancel and the close box only hide it; its
// opener reads Cancelled and then destroys it.
class frmqdDatabaseLocation : public DialogFrame
{
    Q_OBJECT

public:
    explicit frmqdDatabaseLocation(QWidget *parent = nullptr);

    // False once Save has stored a path.
    bool Cancelled() const { return m_cancelled; }
    // Puts the "Data" setting into the path box unchanged.
    void LoadData();

    QLabel *lblDatabase = nullptr;
    QLineEdit *txtDatabase = nullptr;
    QPushButton *CommandBrowse = nullptr;
    QPushButton *CommandSave = nullptr;
    QPushButton *CommandCancel = nullptr;
    QPushButton *CommandHelp = nullptr;

private:
    void browse();
    void save();

    bool m_cancelled = true;
};
