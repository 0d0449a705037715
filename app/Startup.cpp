#include "app/Startup.h"

#include "app/campaigns/CampaignCommands.h"
#include "app/contacts/ContactCommands.h"
#include "app/import/ImportCommands.h"
#include "app/lists/ListCommands.h"
#include "app/contacts/CustomPropertyCommands.h"
#include "app/sending/AccountCommands.h"
#include "app/campaigns/CatalogCommands.h"
#include "app/sending/AccountCommands.h"
#include "app/sending/SendingCommands.h"
#include "app/sending/SingleSendCommands.h"
#include "app/shell/MemberClipboardCommands.h"
#include "app/shell/ShellCommands.h"
#include "app/shell/hbQDModule.h"
#include "app/sources/DataSourceImports.h"
#include "app/sources/SourcesCommands.h"

void connectFeatureCommands(frmQDMain &window)
{
    ConnectShellCommands(window);
    ConnectCampaignCommands(window);
    ConnectListCommands(window);
    ConnectAccountCommands(window);
    ConnectCatalogCommands(window);
    ConnectSendingCommands(window);
    ConnectSingleSendCommands(window);
    ConnectContactCommands(window);
    ConnectCustomPropertyCommands(window);
    ConnectMemberClipboardCommands(window);
    ConnectSourcesCommands(window);
    ConnectImportCommands(window);
    ConnectDataSourceImports(window);
}

bool startProgram()
{
    return hbQDModule::Main(connectFeatureCommands);
}
