#include "app/campaigns/CampaignCommands.h"

#include "common/ui/DialogOpener.h"
#include "app/shell/MemberListModel.h"
#include "app/campaigns/frmCampaignDefinition.h"
#include "app/campaigns/frmCampaignSpecific.h"
#include "app/campaigns/frmqdhistory.h"
#include "app/shell/CommandTable.h"
#include "app/shell/frmQDMain.h"

#include "app/shell/MemberList.h"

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

void OpenCampaignHistory(QWidget *owner, const QString &campaignRecID)
{
    frmqdhistory history(owner);
    openDialog(history, [&campaignRecID](frmqdhistory &h) { h.CampaignRecID = campaignRecID; });
}

void ConnectCampaignCommands(frmQDMain &window)
{
    frmQDMain *w = &window;
    QObject::connect(w, &frmQDMain::campaignDefinitionRequested, w,
                     [w](const QString &key) { OpenCampaignDefinition(w, key); });
    QObject::connect(w, &frmQDMain::titleLinkClicked, w, &frmQDMain::ShowCurrentCampaign);
    CommandTable &commands = w->commands();
    for (const char *newCampaign : {"filem_newcampaign", "mnuListOps_newlist"})
        commands.handle(QLatin1String(newCampaign), [w] { OpenCampaignDefinition(w, QString()); });
    commands.handle(QStringLiteral("mnuListOps_Properties"), [w] { w->ShowCurrentCampaign(); });
    commands.handle(QStringLiteral("mnuListMemberOps_CampaignSpecific"), [w] { OpenMemberCampaignProperties(*w); });
    commands.handle(QStringLiteral("mnuTools_CampaignHistory"), [w] { OpenCampaignHistory(w, QString()); });
    commands.handle(QStringLiteral("mnuListOps_CampaignHistory"), [w] { OpenCampaignHistory(w, w->selectedKey()); });
}
