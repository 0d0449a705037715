#pragma once

#include "common/ui/WizardFrame.h"

#include <QStringList>
#include <array>
#include <memory>

class LinkLabel;
class QCheckBox;
class QLineEdit;
class QListWidget;
class qdsmtpaccounts;

// "Account Configuration": a three-step wizard that adds, changes and deletes
// the SMTP sending accounts. Step 1 picks an account (or "Add New Account"),
// step 2 takes the address, friendly name and default mark, step 3 the server
// and credentials; Finish saves at once through SmtpAccountRules, which keeps
// addresses unique and one default account, and the window stays open for
// the next account. Its opener reads nothing back.
class frmAccountConfig : public WizardFrame
{
    Q_OBJECT

public:
    explicit frmAccountConfig(QWidget *parent = nullptr);
    ~frmAccountConfig() override;

    // Fills the account list and selects "Add New Account".
    void LoadData();

    // The current step, 0 to 2 (shown to the user as steps 1 to 3).
    int currentStep() const { return m_step; }

    QListWidget *List1 = nullptr;
    LinkLabel *lblDelete = nullptr;
    // Email, Friendly, Server, Account, Password (masked), Port.
    std::array<QLineEdit *, 6> txt{};
    // Default, Use Authentication.
    std::array<QCheckBox *, 2> chk{};

private:
    QWidget *buildListStep();
    QWidget *buildAddressStep();
    QWidget *buildServerStep();
    void ShowWizardStep();
    void moveStep(int by);
    void selectEntry(int row);
    void showAccount();
    void finishCommand();
    void deleteCommand();
    // The typed fields into the current account.
    void takeFields();

    int m_step = 0;
    int m_accountCount = 0;
    std::unique_ptr<qdsmtpaccounts> m_account;
};
