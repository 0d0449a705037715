#pragma once

#include "common/ui/DialogFrame.h"

#include <QPointer>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class dvoESMTP;
class frmDocument;

// "Test Send": sends the active document's message, merged with the sample
// contact, to one address through a chosen account, and says whether the
// server took it. Nothing is recorded in the database. The address can be
// kept as the test address the main program's test mode shares.
class frmEditorSend : public DialogFrame
{
    Q_OBJECT

public:
    explicit frmEditorSend(QWidget *parent = nullptr);
    ~frmEditorSend() override;

    QPointer<frmDocument> ParentForm;
    // The accounts by address (the default preselected, else the first) and
    // the remembered test address.
    void LoadData();

    QLabel *lblEmail = nullptr;
    QLineEdit *txtEmail = nullptr;
    QLabel *lblMailAccount = nullptr;
    QComboBox *cmbMailAccounts = nullptr;
    QCheckBox *chkSave = nullptr;
    QPushButton *CommandSave = nullptr;
    QPushButton *CommandCancel = nullptr;
    QPushButton *CommandHelp = nullptr;

protected:
    void showHelp() override;
    void reject() override;
    void closeEvent(QCloseEvent *event) override;

private:
    void send();
    void setBusy(bool busy);

    bool m_busy = false;
    std::shared_ptr<dvoESMTP> m_client;
};
