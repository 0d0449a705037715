#pragma once

#include "common/ui/DialogFrame.h"

#include <QPersistentModelIndex>
#include <memory>

class LinkLabel;
class QDateEdit;
class QLabel;
class QPushButton;
class idgen;
class qdclients;
class qdclientsmrktcmp;
class qdmrktcmp;
namespace db {
class Connection;
}

// "Campaign Properties": one member of one campaign list, with the
// membership's effective date, the one value the user changes here.
class frmCampaignSpecific : public DialogFrame
{
    Q_OBJECT

public:
    explicit frmCampaignSpecific(QWidget *parent = nullptr);
    ~frmCampaignSpecific() override;

    // The member list row the window was opened for; held, never read.
    QPersistentModelIndex CurrentListItem;
    // The membership to show (qdclientsmrktcmp.RecID).
    QString RecID;

    // Reads the membership, its contact and its campaign into the window.
    void LoadData();

    QLabel *lblMemberName = nullptr;
    QLabel *lblCampaignName = nullptr;
    QDateEdit *dtEffectiveDate = nullptr;
    // Opens the member's sent status in this campaign; shown only for the
    // campaign types that record what was sent.
    LinkLabel *lblHistory = nullptr;
    QPushButton *CommandSave = nullptr;
    QPushButton *CommandCancel = nullptr;
    QPushButton *CommandHelp = nullptr;

private:
    void save();
    void showHistory();

    std::unique_ptr<qdclientsmrktcmp> m_membership;
    std::unique_ptr<qdclients> m_contact;
    std::unique_ptr<qdmrktcmp> m_campaign;
    // The membership had no effective date when loaded.
    bool m_dateMissing = false;
};

// The name a member goes by: the company when there is one, else the first,
// middle and last names one blank apart, else the e-mail address.
QString MemberDisplayName(const qdclients &contact);
