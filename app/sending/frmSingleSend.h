#pragma once

#include "common/ui/DialogFrame.h"

#include <QDateTime>
#include <memory>

class LinkLabel;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class dvoESMTP;

// "Single Message Send": sends one message file at once to one address
// through a mail client of its own (no queue, no send window). Around the
// send it can save the recipient as a contact with a next-contact date and
// a note, enrol it by the single-send rules, remember the last file, account
// and Save choice, and append a line to the single-send log. It stays open
// for further sends; while one runs its commands are disabled and it cannot
// be closed.
class frmSingleSend : public DialogFrame
{
    Q_OBJECT

public:
    explicit frmSingleSend(QWidget *parent = nullptr);
    ~frmSingleSend() override;

    // The message file and the address to preset; empty when not given.
    void setMessageFileName(const QString &path) { m_messageFileName = path; }
    void setEmail(const QString &email) { m_email = email; }

    // Fills the window from the presets and the last send's settings.
    void LoadData();
    // Fills the sender list and preselects the last-used, else the default account.
    void LoadMailAccounts();
    // Appends one line to the single-send log; a failure is not reported.
    void WriteToLog(const QString &email, const QString &messageFile, const QDateTime &sent);

    bool isSending() const { return m_sending; }

    QLineEdit *txtEmail = nullptr;
    QLineEdit *txtFileName = nullptr;
    QPushButton *CommandBrowse = nullptr;
    QPushButton *CommandCatalog = nullptr;
    LinkLabel *lblViewMessage = nullptr;
    LinkLabel *lblViewText = nullptr;
    QComboBox *cmbMailAccounts = nullptr;
    QCheckBox *chkSave = nullptr;
    QDateEdit *dtContact = nullptr;
    QLineEdit *txtNote = nullptr;
    QCheckBox *chkLog = nullptr;
    LinkLabel *lblMore = nullptr;
    QPushButton *CommandSave = nullptr;
    QPushButton *CommandCancel = nullptr;
    QPushButton *CommandHelp = nullptr;

public slots:
    // Escape and Exit close the window, except while a send runs.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildFields();
    void send();
    void setSending(bool sending);
    void browse();
    void pickFromCatalog();
    void openConfiguration();
    void viewMessage();
    void viewText();

    QString m_messageFileName;
    QString m_email;
    bool m_sending = false;
    // The client of the last send; a new one is made for every send.
    std::shared_ptr<dvoESMTP> m_client;
};
