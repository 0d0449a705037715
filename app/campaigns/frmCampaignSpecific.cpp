#include "app/campaigns/frmCampaignSpecific.h"

#include "app/campaigns/CampaignSpecificQuery.h"
#include "app/campaigns/frmContactCampaignHistory.h"
#include "common/ui/DialogHelpers.h"
#include "common/ui/DialogOpener.h"
#include "common/ui/LinkLabel.h"
#include "hbQDSupport/engine/CampaignTypeCodes.h"
#include "hbQDSupport/db/Connection.h"
#include "hbQDSupport/core/DateValues.h"
#include "common/GeneralModule.h"
#include "hbQDSupport/core/HbqdError.h"
#include "hbQDSupport/db/Recordset.h"
#include "hbQDSupport/records/qdclients.h"
#include "hbQDSupport/records/qdclientsmrktcmp.h"
#include "hbQDSupport/records/qdmrktcmp.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

namespace {

QString withoutLeadingBlanks(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == u' ')
        ++i;
    return text.mid(i);
}

// True when the membership row is still there to be updated.
bool membershipExists(const std::shared_ptr<db::Connection> &connection, const QString &recID)
{
    db::Recordset rs;
    rs.Open(CampaignSpecificQuery::MembershipSql, connection, {recID}, db::adOpenForwardOnly);
    return !rs.Eof();
}

// True when the membership has no effective date at all (Null), which the
// record reads as the zero date.
bool effectiveDateMissing(const std::shared_ptr<db::Connection> &connection, const QString &recID)
{
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT EffectiveDate IS NULL FROM qdclientsmrktcmp WHERE RecID = ?"), connection,
            QVariantList{recID});
    return !rs.Eof() && rs.Fields(0).toInt() == 1;
}

} // namespace

QString MemberDisplayName(const qdclients &contact)
{
    if (!contact.Company.trimmed().isEmpty())
        return contact.Company;
    const QString name = withoutLeadingBlanks(contact.First + u' ') + withoutLeadingBlanks(contact.Middle + u' ')
                         + withoutLeadingBlanks(contact.Last);
    return name.trimmed().isEmpty() ? contact.Email : name;
}

frmCampaignSpecific::frmCampaignSpecific(QWidget *parent)
    : DialogFrame(QStringLiteral("frmCampaignSpecific"), parent),
      m_membership(std::make_unique<qdclientsmrktcmp>()),
      m_contact(std::make_unique<qdclients>()),
      m_campaign(std::make_unique<qdmrktcmp>())
{
    setWindowTitle(QStringLiteral("Campaign Properties"));
    lblMemberName = new QLabel(this);
    lblMemberName->setObjectName(QStringLiteral("lblMemberName"));
    lblCampaignName = new QLabel(this);
    lblCampaignName->setObjectName(QStringLiteral("lblCampaignName"));
    dtEffectiveDate = new QDateEdit(this);
    dtEffectiveDate->setObjectName(QStringLiteral("dtEffectiveDate"));
    dtEffectiveDate->setDisplayFormat(DateValues::shortDateFormat());
    dtEffectiveDate->setCalendarPopup(true);
    dtEffectiveDate->setMinimumDate(DateValues::zeroDate().date());
    // The lowest date shows blank: a membership without an effective date
    // shows none until the user picks one.
    dtEffectiveDate->setSpecialValueText(QStringLiteral(" "));
    auto *fields = new QFormLayout;
    fields->setContentsMargins(3, 3, 3, 3);
    fields->addRow(QStringLiteral("Member Name:"), lblMemberName);
    fields->addRow(QStringLiteral("Campaign:"), lblCampaignName);
    fields->addRow(QStringLiteral("Effective Date:"), dtEffectiveDate);
    lblHistory = new LinkLabel(QStringLiteral("lblHistory"), QStringLiteral("History"), this);
    lblHistory->hide();
    connect(lblHistory, &LinkLabel::clicked, this, &frmCampaignSpecific::showHistory);
    fields->addRow(QString(), lblHistory);
    body()->addLayout(fields);
    body()->addStretch(1);

    CommandSave = addCommandButton(QStringLiteral("CommandSave"), QStringLiteral("&Save"));
    CommandCancel = addCommandButton(QStringLiteral("CommandCancel"), QStringLiteral("E&xit"));
    CommandHelp = addHelpButton();
    connect(CommandSave, &QPushButton::clicked, this, &frmCampaignSpecific::save);
    connect(CommandCancel, &QPushButton::clicked, this, &QDialog::reject);

    resize(460, 240);
    finishLoad(CommandSave, CommandCancel, CommandHelp);
    setFixedSize(size());
}

frmCampaignSpecific::~frmCampaignSpecific() = default;

void frmCampaignSpecific::LoadData()
{
    m_membership = std::make_unique<qdclientsmrktcmp>();
    m_membership->setConnection(m_connection);
    m_membership->RecID = RecID;
    m_membership->LoadData();

    m_contact = std::make_unique<qdclients>();
    m_contact->setConnection(m_connection);
    m_contact->Account = m_membership->Account;
    m_contact->LoadData();
    lblMemberName->setText(MemberDisplayName(*m_contact));

    m_campaign = std::make_unique<qdmrktcmp>();
    m_campaign->setConnection(m_connection);
    m_campaign->RecID = m_membership->CampaignRecID;
    m_campaign->LoadData();
    lblCampaignName->setText(m_campaign->CampaignName);

    try {
        m_dateMissing = effectiveDateMissing(m_connection, RecID);
    } catch (const HbqdError &) {
        m_dateMissing = false;
    }
    dtEffectiveDate->setDate(m_dateMissing ? dtEffectiveDate->minimumDate() : m_membership->EffectiveDate.date());
    // Only sequential-offset and incremental runs record what each member was sent.
    lblHistory->setVisible(m_campaign->CampaignType == CampaignTypeCodes::SequentialOffset
                           || m_campaign->CampaignType == CampaignTypeCodes::Incremental);
}

void frmCampaignSpecific::showHistory()
{
    ShowWaitPointer();
    frmContactCampaignHistory history(this);
    openDialogOn(dialogData(), history, [this](frmContactCampaignHistory &h) {
        h.Account = m_contact->Account;
        h.CampaignRecID = m_campaign->RecID;
    });
    ShowNormalPointer();
}

void frmCampaignSpecific::save()
{
    // A missing date the user left alone stays missing (Null): stored as the
    // zero date it would make the member due in every later run.
    const bool untouched = m_dateMissing && dtEffectiveDate->date() == dtEffectiveDate->minimumDate();
    m_membership->EffectiveDate = untouched ? QDateTime() : QDateTime(dtEffectiveDate->date(), QTime(0, 0));
    // A membership deleted since the window opened is not written again: the
    // save would insert a row that belongs to no contact and no campaign.
    QString failure;
    try {
        db::Transaction transaction(*m_membership->Connection());
        if (!membershipExists(m_membership->Connection(), m_membership->RecID)) {
            failure = QStringLiteral("Cannot Save.  This Member Is No Longer In The Campaign.");
        } else {
            if (!m_membership->SaveData())
                throw HbqdError(HbqdError::CommandFailed, m_membership->ErrorMessage);
            transaction.commit();
        }
    } catch (const HbqdError &e) {
        failure = QStringLiteral("Error Saving Campaign Properties.  ") + e.message();
    }
    if (!failure.isEmpty()) {
        ShowErrorMessage(failure);
        return;
    }
    accept();
}
