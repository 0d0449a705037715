#include "app/lists/ListBuilderFrame.h"

#include "app/shell/TreeNodeKeys.h"
#include "common/GeneralModule.h"
#include "hbQDSupport/core/HbqdError.h"
#include "hbQDSupport/records/CampaignList.h"

#include <QComboBox>
#include <QPushButton>

ListBuilderFrame::ListBuilderFrame(const QString &windowName, QWidget *parent)
    : ListToolDialog(windowName, QStringLiteral("&Build"), QStringLiteral("lblTargetList"), parent)
{
    cmbSource = new QComboBox(this);
    cmbSource->setObjectName(QStringLiteral("cmbSource"));
    cmbAction = new QComboBox(this);
    cmbAction->setObjectName(QStringLiteral("cmbAction"));
    addChoiceRow(QStringLiteral("lblSource"), QStringLiteral("Source:"), cmbSource);
    addChoiceRow(QStringLiteral("lblAction"), QStringLiteral("Action:"), cmbAction);
    connect(CommandSave, &QPushButton::clicked, this, &ListBuilderFrame::build);
}

void ListBuilderFrame::LoadData()
{
    cmbSource->clear();
    m_sourceKeys = {MasterListKey};
    cmbSource->addItem(QStringLiteral("MasterList"), 0);
    try {
        for (const std::shared_ptr<qdmrktcmp> &campaign : CampaignList::read(m_connection)) {
            if (campaign->RecID.compare(CurrentNode.Key, Qt::CaseInsensitive) == 0)
                continue; // the target is never its own source
            cmbSource->addItem(campaign->CampaignName, int(m_sourceKeys.size()));
            m_sourceKeys << campaign->RecID;
        }
    } catch (const HbqdError &e) {
        ShowErrorMessage(QStringLiteral("Error Loading Campaigns.  ") + e.message());
    }
    cmbSource->setCurrentIndex(0);
    cmbAction->clear();
    cmbAction->addItems({QStringLiteral("APPEND"), QStringLiteral("REPLACE")});
    cmbAction->setCurrentIndex(0);
    showTarget();
}

QString ListBuilderFrame::sourceKey() const
{
    const int index = cmbSource->currentData().toInt();
    return index >= 0 && index < m_sourceKeys.size() ? m_sourceKeys[index] : MasterListKey;
}

void ListBuilderFrame::build()
{
    if (!criteriaAccepted() || !AskYesNo(confirmQuestion()))
        return;
    const ListBuildSource source = buildSource();
    const auto action = ListBuildAction(cmbAction->currentIndex() == 1 ? 1 : 0);
    runTool(
        [&](const ListProgress &progress) {
            return runListBuild(m_connection, m_idGenerator, CurrentNode.Key, action, source, progress);
        },
        QStringLiteral("Process Complete.  "), false);
}
