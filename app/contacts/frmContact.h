#pragma once

#include "common/ui/DialogFrame.h"

#include <memory>

class DataArray;
class DataGrid;
class GridDropDown;
class LinkLabel;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class qdclients;

// "Contact": creates or edits one contact and its list memberships (the
// grid of campaigns with their effective dates). A save checks the address
// (required, not another contact's) and the campaigns (each at most once),
// writes the contact and its memberships in one transaction and brings the
// contact's row in the main window's member list up to date. The rules and
// the writing live in ContactMemberships; this window wires them.
class frmContact : public DialogFrame
{
    Q_OBJECT

public:
    explicit frmContact(QWidget *parent = nullptr);
    ~frmContact() override;

    // The key of the list the window was opened from (a campaign, the master
    // list, the root, or empty): a new contact starts as a campaign's member.
    QString CampaignRecID;
    // The contact shown; empty for a new contact.
    QString Account;
    // 0 opened from the main window, 2 from the search window.
    qint16 Mode = 0;

    // The campaigns offered and the Save And New button, for the window's life.
    void Init();
    void LoadMarketingCampaigns();
    // Shows the contact with the key Account (an empty one when none) and its memberships.
    void LoadData();
    // Checks and writes the contact and its memberships; false when a rule
    // refused the save or the write failed (the user has been told).
    bool SaveData();

    // The rows behind the membership grid and the campaigns offered.
    const std::shared_ptr<DataArray> &MembershipArray() const { return m_memberships; }
    const std::shared_ptr<DataArray> &CampaignArray() const { return m_campaigns; }

    QLineEdit *txtEmail = nullptr;
    QLineEdit *txtCompany = nullptr;
    QLineEdit *txtTitle = nullptr;
    QLineEdit *txtFirst = nullptr;
    QLineEdit *txtMiddle = nullptr;
    QLineEdit *txtLast = nullptr;
    QLineEdit *txtAddress1 = nullptr;
    QLineEdit *txtAddress2 = nullptr;
    QLineEdit *txtCity = nullptr;
    QLineEdit *txtState = nullptr;
    QLineEdit *txtZip = nullptr;
    QLineEdit *txtCountry = nullptr;
    QLineEdit *txtPhone1 = nullptr;
    QLineEdit *txtPhone2 = nullptr;
    QLineEdit *txtCell = nullptr;
    QLineEdit *txtFax = nullptr;
    QDateEdit *dtNextContact = nullptr;
    QPushButton *CommandSetNullDate = nullptr;
    QPlainTextEdit *txtNote = nullptr;
    DataGrid *TDBGrid1 = nullptr;
    GridDropDown *TDBDropDown1 = nullptr;
    LinkLabel *lblMessages = nullptr;
    LinkLabel *lblDelete = nullptr;
    LinkLabel *lblMore = nullptr;
    QPushButton *CommandSendDefault = nullptr;
    QPushButton *CommandSendPreset = nullptr;
    QPushButton *CommandSave = nullptr;
    QPushButton *CommandSaveAndNew = nullptr;
    QPushButton *CommandCancel = nullptr;
    QPushButton *CommandHelp = nullptr;

private:
    void buildFields();
    void buildGrid();
    void buildCommands();
    void campaignPicked(int choice);
    void saveCommand();
    void saveAndNewCommand();
    // Deletes the contact everywhere (the one contact delete) and closes.
    void deleteCommand();
    // A new message to the contact in the desktop's mail program.
    void emailCommand();
    // The single-send window for the address, after saving a new contact.
    void presetCommand();
    void customPropertiesCommand();
    void focusEmail();

    std::unique_ptr<qdclients> m_contact;
    std::shared_ptr<DataArray> m_campaigns;
    std::shared_ptr<DataArray> m_memberships;
};
