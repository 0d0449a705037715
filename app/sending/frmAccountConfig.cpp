#include "app/sending/frmAccountConfig.h"

#include "app/sending/SmtpAccountRules.h"
#include "common/GeneralModule.h"
#include "hbQDSupport/core/HbqdError.h"
#include "common/ui/DialogHelpers.h"
#include "common/ui/LinkLabel.h"
#include "hbQDSupport/db/Connection.h"
#include "hbQDSupport/records/qdsmtpaccounts.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

namespace {

const QString AddNewAccount = QStringLiteral("Add New Account");
constexpr int LastStep = 2;

} // namespace

frmAccountConfig::frmAccountConfig(QWidget *parent) : WizardFrame(QStringLiteral("frmAccountConfig"), parent)
{
    setWindowTitle(QStringLiteral("Account Configuration"));

    Frame1->addWidget(buildListStep());
    Frame1->addWidget(buildAddressStep());
    Frame1->addWidget(buildServerStep());
    connect(CommandBack, &QPushButton::clicked, this, [this] { moveStep(-1); });
    connect(CommandForward, &QPushButton::clicked, this, [this] { moveStep(1); });
    connect(CommandFinish, &QPushButton::clicked, this, &frmAccountConfig::finishCommand);

    QWidget *order[] = {List1,         txt[0],         txt[1],        chk[0],        txt[2],
                        txt[3],        txt[4],         txt[5],        chk[1],        CommandFinish,
                        CommandForward, CommandBack,   CommandCancel, CommandHelp};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    setPageTexts(
        {QStringLiteral("Define New Or Modify And Existing SMTP Mail Account"),
         QStringLiteral("Specify Sending Email Address."),
         QStringLiteral("Specify Mail Server And Access Credentials")},
        {QStringLiteral("Define a mail account to used for sending email.  Select Add New to define a new account or ")
             + QStringLiteral("Select an existing account to Modify.  Click Next when to continue."),
         QStringLiteral("Specify the Email Address and a Friendly Name that will notify recipients from whom the "
                        "message was sent. ")
             + QStringLiteral("Click Next to continue."),
         QStringLiteral("Specify the name of the outgoing SMTP mail server and mail account access info.  Click "
                        "Finish to complete the ")
             + QStringLiteral("the process.")});
    m_step = 0;
    ShowWizardStep();
    finishWizardLoad(560, 400);
}

frmAccountConfig::~frmAccountConfig() = default;

QWidget *frmAccountConfig::buildListStep()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("Frame1_0"));
    List1 = new QListWidget(page);
    List1->setObjectName(QStringLiteral("List1"));
    lblDelete = new LinkLabel(QStringLiteral("lblDelete"), QStringLiteral("Delete"), page);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(List1, 1);
    layout->addWidget(lblDelete, 0, Qt::AlignLeft);
    connect(List1, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            selectEntry(row);
    });
    connect(lblDelete, &LinkLabel::clicked, this, &frmAccountConfig::deleteCommand);
    return page;
}

QWidget *frmAccountConfig::buildAddressStep()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("Frame1_1"));
    auto *form = new QFormLayout(page);
    for (int i : {0, 1}) {
        txt[i] = new QLineEdit(page);
        txt[i]->setObjectName(QStringLiteral("txt_%1").arg(i));
    }
    chk[0] = new QCheckBox(QStringLiteral("Default"), page);
    chk[0]->setObjectName(QStringLiteral("chk_0"));
    form->addRow(QStringLiteral("Email:"), txt[0]);
    form->addRow(QStringLiteral("Friendly:"), txt[1]);
    form->addRow(QString(), chk[0]);
    return page;
}

QWidget *frmAccountConfig::buildServerStep()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("Frame1_2"));
    auto *form = new QFormLayout(page);
    for (int i : {2, 3, 4, 5}) {
        txt[i] = new QLineEdit(page);
        txt[i]->setObjectName(QStringLiteral("txt_%1").arg(i));
    }
    // One "*" per character, and nothing of it can be copied out.
    txt[4]->setEchoMode(QLineEdit::Password);
    txt[4]->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    chk[1] = new QCheckBox(QStringLiteral("Use Authentication"), page);
    chk[1]->setObjectName(QStringLiteral("chk_1"));
    form->addRow(QStringLiteral("Server:"), txt[2]);
    form->addRow(QStringLiteral("Account:"), txt[3]);
    form->addRow(QStringLiteral("Password:"), txt[4]);
    form->addRow(QStringLiteral("Port:"), txt[5]);
    form->addRow(QString(), chk[1]);
    for (QLineEdit *box : txt)
        SelectTextOnFocus(box);
    return page;
}

void frmAccountConfig::ShowWizardStep()
{
    QWidget *first[] = {List1, txt[0], txt[2]};
    showPage(m_step, first[m_step]);
    enableWithReason(CommandBack, m_step > 0, QStringLiteral("This is the first step."));
    enableWithReason(CommandForward, m_step < LastStep,
                     QStringLiteral("This is the last step: Finish saves the account."));
    enableWithReason(CommandFinish, m_step == LastStep, QStringLiteral("The account is saved from the last step."));
}

void frmAccountConfig::moveStep(int by)
{
    m_step = std::clamp(m_step + by, 0, LastStep);
    ShowWizardStep();
}

void frmAccountConfig::LoadData()
{
    {
        const QSignalBlocker quiet(List1);
        List1->clear();
        List1->addItem(AddNewAccount);
        m_accountCount = 0;
        try {
            for (const SmtpAccountRules::Entry &entry : SmtpAccountRules::accounts(m_connection)) {
                auto *item = new QListWidgetItem(entry.email, List1);
                item->setData(Qt::UserRole, entry.recID);
                ++m_accountCount;
            }
        } catch (const HbqdError &e) {
            ShowErrorMessage(e.message());
        }
        List1->setCurrentRow(0);
    }
    selectEntry(0);
}

void frmAccountConfig::selectEntry(int row)
{
    m_account = std::make_unique<qdsmtpaccounts>();
    m_account->setConnection(m_connection);
    m_account->IDGenerator = m_idGenerator;
    if (row > 0) {
        m_account->RecID = List1->item(row)->data(Qt::UserRole).toString();
        m_account->LoadData();
    } else {
        m_account->Port = 25;
        if (m_accountCount == 0)
            m_account->Default = 1;
    }
    enableWithReason(lblDelete, row > 0, QStringLiteral("Select an account to delete it."));
    showAccount();
}

void frmAccountConfig::showAccount()
{
    const qdsmtpaccounts &a = *m_account;
    txt[0]->setText(a.Email);
    txt[1]->setText(a.EmailFriendly);
    chk[0]->setChecked(a.Default == 1);
    txt[2]->setText(a.MailServer);
    txt[3]->setText(a.AccountName);
    txt[4]->setText(a.AccountPassword);
    txt[5]->setText(QString::number(a.Port));
    chk[1]->setChecked(a.UseAuthentication == 1);
}

void frmAccountConfig::takeFields()
{
    qdsmtpaccounts &a = *m_account;
    a.Email = txt[0]->text();
    a.EmailFriendly = txt[1]->text();
    a.Default = chk[0]->isChecked() ? 1 : 0;
    a.MailServer = txt[2]->text();
    a.AccountName = txt[3]->text();
    a.AccountPassword = txt[4]->text();
    a.Port = SmtpAccountRules::portFromText(txt[5]->text()).value_or(0);
    a.UseAuthentication = chk[1]->isChecked() ? 1 : 0;
}

void frmAccountConfig::finishCommand()
{
    QString refusal;
    try {
        refusal =
            SmtpAccountRules::refusal(m_connection, txt[0]->text(), txt[2]->text(), txt[5]->text(), m_account->RecID);
        // An account saved while no other is the default becomes it; the
        // user sees the tick before being asked.
        if (refusal.isEmpty() && !SmtpAccountRules::otherDefaultExists(m_connection, m_account->RecID))
            chk[0]->setChecked(true);
    } catch (const HbqdError &e) {
        refusal = QStringLiteral("Cannot Save Account.  ") + e.message();
    }
    if (!refusal.isEmpty()) {
        ShowErrorMessage(refusal);
        return;
    }
    if (!AskYesNo(QStringLiteral("Confirm Saving Account Information For ") + txt[0]->text() + u'?'))
        return;
    takeFields();
    const QString error = SmtpAccountRules::save(*m_account);
    if (!error.isEmpty()) {
        // Nothing was written; the step keeps what was typed for another try.
        ShowErrorMessage(QStringLiteral("Cannot Save Account.  ") + error);
        return;
    }
    bool inFile = false;
    try {
        inFile = SmtpAccountRules::passwordInDatabaseFile(m_connection, m_account->RecID);
    } catch (const HbqdError &) {
        // The account is saved; where its password lies stays unsaid.
    }
    if (inFile)
        ShowInfoMessage(QStringLiteral("No Secret Store Answered, So The Password Is Kept In The Database File (")
                        + m_connection->FileName()
                        + QStringLiteral("), Which Only Your User Account Can Read.  Start A Desktop Secret "
                                         "Store (Such As GNOME Keyring) And Save The Account Again To Move It "
                                         "There."));
    LoadData();
    m_step = 0;
    ShowWizardStep();
}

void frmAccountConfig::deleteCommand()
{
    const int row = List1->currentRow();
    if (row <= 0)
        return;
    QListWidgetItem *entry = List1->item(row);
    if (!AskYesNo(QStringLiteral("Confirm Deleting Account ") + entry->text() + u'?'))
        return;
    qdsmtpaccounts gone;
    gone.setConnection(m_connection);
    gone.RecID = entry->data(Qt::UserRole).toString();
    gone.Delete();
    LoadData();
}
