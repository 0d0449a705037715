#include "app/Startup.h"

#include "app/campaigns/CampaignCommands.h"
#include "app/sending/AccountCommands.h"
#include "app/campaigns/CatalogCommands.h"
#include "app/shell/MemberClipboardCommands.h"
#include "app/shell/ShellCommands.h"
#include "app/shell/hbQDModule.h"

void connectFeatureCommands(frmQDMain &window)
{
    ConnectShellCommands(window);
    ConnectCampaignCommands(window);
    ConnectAccountCommands(window);
    ConnectCatalogCommands(window);
    ConnectMemberClipboardCommands(window);
}

bool startProgram()
{
    return hbQDModule::Main(connectFeatureCommands);
}
