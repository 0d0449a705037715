#pragma once

#include "common/ui/DialogFrame.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Save To Catalog": enters the active document's message file into the
// message catalog with a description and a category, or updates the entry
// that names the file already. The dialog stores the entry itself; a
// look-up or a save that fails is said and the dialog stays open.
class frmSaveCatalog : public DialogFrame
{
    Q_OBJECT

public:
    explicit frmSaveCatalog(QWidget *parent = nullptr);

    // The full path of the message file, set before LoadData.
    QString FileName;
    // Shows the description and category of the file's entry, if it has
    // one, and lists the categories in use.
    void LoadData();

    QLabel *lblDescription = nullptr;
    QLineEdit *txtDescription = nullptr;
    QLabel *lblCategory = nullptr;
    QComboBox *cmbCategory = nullptr;
    QPushButton *CommandSave = nullptr;
    QPushButton *CommandCancel = nullptr;
    QPushButton *CommandHelp = nullptr;

protected:
    void showHelp() override;

private:
    void save();
};
