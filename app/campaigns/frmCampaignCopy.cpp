/*
 * Builds the "Copy A Campaign" picker. LoadData fills ListView1 with one row per campaign, keyed
 * by the campaign's RecID. CollectSelection, reached by Select or by a double-click, reads that
 * key back and gathers the campaign's message files and descriptions into m_files and
 * m_descriptions. Only a complete gather clears m_cancelled and hides the window; on every failure
 * it returns with the window still shown.
 */
#include "app/campaigns/frmCampaignCopy.h"

#include "app/campaigns/CampaignCopyQuery.h"
#include "common/ui/AppPictures.h"
#include "common/GeneralModule.h"
#include "hbQDSupport/core/HbqdError.h"
#include "hbQDSupport/db/Recordset.h"
#include "common/ui/ReportList.h"
#include "app/shell/hbQDModule.h"
#include "hbQDSupport/records/CampaignList.h"
#include "hbQDSupport/records/qdmrktcmp.h"
#include "hbQDSupport/records/qdmrktcmpitems.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmCampaignCopy::frmCampaignCopy(QWidget *parent) : DialogFrame(QStringLiteral("frmCampaignCopy"), parent)
{
    setWindowTitle(QStringLiteral("Copy A Campaign"));
    ListView1 = new ReportList(QStringLiteral("ListView1"),
                               {QStringLiteral("Campaign Name"), QStringLiteral("Type"),
                                QStringLiteral("Description"), QStringLiteral("Effective")},
                               this);
    // Only the first three columns get a fixed width; Effective keeps the list's own width.
    ListView1->setColumnWidth(0, 180);
    ListView1->setColumnWidth(1, 180);
    ListView1->setColumnWidth(2, 180);
    body()->addWidget(ListView1, 1);
    lblMsg = new QLabel(QStringLiteral("*Only Copies Campaign Files"), this);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    body()->addWidget(lblMsg);
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, &frmCampaignCopy::CollectSelection);

    CommandSave = addCommandButton(QStringLiteral("CommandSave"), QStringLiteral("&Select"));
    CommandCancel = addCommandButton(QStringLiteral("CommandCancel"), QStringLiteral("&Cancel"));
    CommandHelp = addHelpButton();
    connect(CommandSave, &QPushButton::clicked, this, &frmCampaignCopy::CollectSelection);
    // Cancel hides the window instead of rejecting it, leaving m_cancelled true for the opener to
    // read.
    connect(CommandCancel, &QPushButton::clicked, this, &QDialog::hide);

    resize(680, 420);
    finishLoad(CommandSave, CommandCancel, CommandHelp);
}

void frmCampaignCopy::LoadData()
{
    std::vector<std::shared_ptr<qdmrktcmp>> campaigns;
    try {
        campaigns = CampaignList::read(m_connection);
    } catch (const HbqdError &) {
        return;
    }
    const QIcon picture = AppPictures::listPicture(QStringLiteral("campaign"));
    for (const std::shared_ptr<qdmrktcmp> &campaign : campaigns)
        ListView1->addRow({campaign->CampaignName, CampaignTypeDescription(campaign->CampaignType),
                           campaign->CampaignDescription,
                           FormatDateOrBlank(campaign->CampaignEffectiveDate, QStringLiteral("yyyy-MM-dd"))},
                          campaign->RecID, picture);
}

void frmCampaignCopy::CollectSelection()
{
    // The lists are cleared first, so a Select that fails part way leaves no files from an earlier
    // pick.
    m_files.clear();
    m_descriptions.clear();
    const QVariant key = ListView1->selectedKey();
    // With nothing selected, it returns and the window stays open.
    if (!key.isValid())
        return;
    const QString campaignKey = key.toString();
    db::Recordset rs;
    try {
        // The campaign is checked to still exist before its messages are read.
        rs.Open(CampaignCopyQuery::CampaignSql, m_connection, {campaignKey}, db::adOpenForwardOnly);
        if (rs.Eof())
            return; // deleted meanwhile: the window stays open
        rs.Close();
        rs.Open(CampaignCopyQuery::MessagesSql, m_connection, {campaignKey}, db::adOpenForwardOnly);
    } catch (const HbqdError &) {
        return;
    }
    for (; !rs.Eof(); rs.MoveNext()) {
        qdmrktcmpitems item;
        item.LoadDataFromDS(rs);
        m_files << item.MessageFileName;
        m_descriptions << item.Description;
    }
    // m_cancelled is cleared only after every message row has been read.
    m_cancelled = false;
    hide();
}
