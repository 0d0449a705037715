#include "app/campaigns/CampaignCommands.h"

#include "common/ui/DialogOpener.h"
#include "app/shell/MemberListModel.h"
#include "app/campaigns/frmCampaignDefinition.h"
#include "app/campaigns/frmCampaignSpecific.h"
#include "app/shell/frmQDMain.h"

#include <QAction>
#include <QTreeView>

void OpenCampaignDefinition(QWidget *owner, const QString &recID)
{
    frmCampaignDefinition definition(owner);
    openDialog(definition, [&recID](frmCampaignDefinition &d) { d.RecID = recID; });
}

void OpenMemberCampaignProperties(frmQDMain &window)
{
    const QModelIndex current = window.ListView1->currentIndex();
    if (!current.isValid())
        return;
    frmCampaignSpecific properties(&window);
    openDialog(properties, [&](frmCampaignSpecific &p) {
        p.RecID = window.memberList()->row(current.row()).text(MemberListRow::Key);
        p.CurrentListItem = current;
    });
}

void ConnectCampaignCommands(frmQDMain &window)
{
    frmQDMain *w = &window;
    QObject::connect(w, &frmQDMain::campaignDefinitionRequested, w,
                     [w](const QString &key) { OpenCampaignDefinition(w, key); });
    QObject::connect(w, &frmQDMain::titleLinkClicked, w, &frmQDMain::ShowCurrentCampaign);
    QObject::connect(w->mnuListOps_Properties, &QAction::triggered, w, &frmQDMain::ShowCurrentCampaign);
    QObject::connect(w->mnuListOps_newlist, &QAction::triggered, w, [w] { OpenCampaignDefinition(w, QString()); });
    QObject::connect(w->mnuListMemberOps_CampaignSpecific, &QAction::triggered, w,
                     [w] { OpenMemberCampaignProperties(*w); });
}
