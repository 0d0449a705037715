#pragma once

#include "common/ui/DialogFrame.h"
#include "single/ContactCapture.h"

#include <QDateTime>
#include <array>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QTreeWidget;
class LinkLabel;
class dvoESMTP;
class hbqdcustom;
class qdclients;

// The single-send program's one window: a wizard of three pages on which
// the user names the sender, the recipient and the message file with the
// next contact date and a note (page 0), the recipient's address and phone
// numbers (page 1) and the campaigns the recipient is to belong to with the
// Send, Save and Log options (page 2), then chooses Finish. Finish sends the
// file to the address, merged with the recipient's contact, saves the
// contact and its memberships and logs the run, and comes back to page 0
// for the next recipient. While it works the window cannot be closed.
class frmSingle1 : public DialogFrame
{
    Q_OBJECT

public:
    explicit frmSingle1(QWidget *parent = nullptr);
    ~frmSingle1() override;

    // A message file and an address to preselect; read by LoadData. The
    // program's start sets neither.
    QString MessageFileName;
    QString Email;

    // Fills the message file box (MessageFileName, else the last file
    // saved) and the recipient box (Email when given).
    void LoadData();
    // Fills the sender list: the account last sent from, else the default
    // account, else none is selected.
    void LoadMailAccounts();
    // Appends the single-send log line; a log that cannot be written is not reported.
    void WriteToLog(const QString &em, const QString &efile, const QDateTime &eNow);
    // Fills the address box (mode 1) or the fifteen contact boxes (mode 2)
    // from contact XML: the extension's paste text when it has a paste
    // function, else the clipboard's text.
    void LoadPasteText(int nMode);
    // The same with the extension given (nullptr: none could be made).
    void LoadPasteText(int nMode, hbqdcustom *extension);

    // The steps Next runs when it leaves page 0, and Finish's save.
    void LoadContact();
    void LoadContactCampaigns(const QString &account);
    void AddConfiguredCampaigns(const QString &messageFile);
    void AddAllCampaigns();
    bool SaveContact();

    int currentPage() const { return m_page; }
    bool isBusy() const { return m_busy; }
    // The contact of the entered address as the last load or save left it.
    std::shared_ptr<qdclients> contact() const { return m_contact; }

    QStackedWidget *Frame1 = nullptr;
    QGroupBox *FrameName = nullptr;
    QGroupBox *FrameContactInfo = nullptr;
    QGroupBox *FrameAddress = nullptr;
    QGroupBox *framePhone = nullptr;
    QGroupBox *FrameCampaign = nullptr;
    QComboBox *cmbMailAccounts = nullptr;
    QLineEdit *txtEmail = nullptr;
    QToolButton *CommandEmailDirectory = nullptr;
    LinkLabel *lblPasteEmail = nullptr;
    LinkLabel *lblClearEmail = nullptr;
    QLineEdit *txtFileName = nullptr;
    QToolButton *CommandSendMenu = nullptr;
    QDateEdit *dtContact = nullptr;
    QLineEdit *txtNote = nullptr;
    std::array<QLineEdit *, ContactCapture::FieldCount> txt{};
    LinkLabel *lblPasteAddress = nullptr;
    LinkLabel *lblClearAddress = nullptr;
    QTreeWidget *ListView1 = nullptr;
    QCheckBox *chkSend = nullptr;
    QCheckBox *chkSave = nullptr;
    QCheckBox *chkLog = nullptr;
    QPushButton *CommandHelp = nullptr;
    QPushButton *CommandCancel = nullptr;
    QPushButton *CommandBack = nullptr;
    QPushButton *CommandForward = nullptr;
    QPushButton *CommandFinish = nullptr;
    // Hidden: the send menu runs their commands.
    QPushButton *CommandBrowse = nullptr;
    QPushButton *CommandCatalog = nullptr;

    QMenu *mnuSend = nullptr;
    QAction *mnuSend_Browse = nullptr;
    QAction *mnuSend_Catalog = nullptr;
    QAction *mnuSend_OpenMessageEditor = nullptr;
    QAction *mnuSend_Edit = nullptr;
    QAction *mnuSend_OpenBrowser = nullptr;

public slots:
    // Escape closes the window as its frame does: not while Finish works.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildRecipientPage();
    QWidget *buildAddressPage();
    QWidget *buildCampaignPage();
    void buildSendMenu();
    void restorePlacement();

    void showCurrentPage();
    void goForward();
    void goBack();
    void refreshCampaignList(bool loadContact);
    void setCampaigns(const ContactCapture::CampaignList &list);
    ContactCapture::CampaignList campaigns() const;
    ContactCapture::Fields fields() const;
    void setFields(const ContactCapture::Fields &fields);

    void finish();
    void setBusy(bool busy);

    void browse();
    void pickFromCatalog();
    void showSendMenu();
    void openInMessageEditor();
    void editInDefault();
    void displayMessage();
    void clearAddress();
    void clearRecipient();
    void openDirectory();
    // Where a picker opened from the recipient frame's buttons stands.
    QPoint pickerPlace(const QWidget *button, const QSize &picker) const;

    int m_page = 0;
    bool m_recipientChanged = false;
    bool m_fileChanged = false;
    bool m_busy = false;
    std::shared_ptr<qdclients> m_contact;
    // Why the last SaveContact failed.
    QString m_saveFailure;
    // The client of the last send; a new one is made for every send.
    std::shared_ptr<dvoESMTP> m_client;
};
