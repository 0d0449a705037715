#pragma once

#include "common/ui/DialogFrame.h"
#include "hbQDSupport/records/qdcatalogitem.h"

class LinkLabel;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Catalog Entry": adds, changes or deletes one entry of the message catalog
// (a message file's full path, a description, a category). It saves and
// deletes by itself and tells its opener through Cancelled whether the
// catalog changed; Exit, Escape and the frame only hide it.
class frmqdCatalogEntry : public DialogFrame
{
    Q_OBJECT

public:
    explicit frmqdCatalogEntry(QWidget *parent = nullptr);

    // The entry's key; empty for a new entry. A save leaves the saved row's key here.
    QString RecID;
    // Fills the three boxes from the entry whose key is RecID.
    void LoadData();
    // Fills the category list: an empty item, then every category in use.
    void Init();
    // False once an entry has been saved or deleted here.
    bool Cancelled() const { return m_cancelled; }

    QLabel *lblFileName = nullptr;
    QLineEdit *txtFileName = nullptr;
    QLabel *lblDescription = nullptr;
    QLineEdit *txtDescription = nullptr;
    QLabel *lblCategory = nullptr;
    QComboBox *cmbCategory = nullptr;
    QPushButton *CommandBrowse = nullptr;
    QPushButton *CommandSave = nullptr;
    QPushButton *CommandCancel = nullptr;
    QPushButton *CommandHelp = nullptr;
    LinkLabel *lblDelete = nullptr;

private:
    void browse();
    void save();
    void deleteEntry();

    bool m_cancelled = true;
    qdcatalogitem m_record;
};
