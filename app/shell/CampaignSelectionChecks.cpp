#include "app/shell/CampaignSelectionChecks.h"

#include "app/shell/frmQDMain.h"
#include "common/GeneralModule.h"
#include "common/ui/DialogHelpers.h"

namespace {

bool refuse(const char *text)
{
    ShowNormalPointer();
    ShowErrorMessage(QLatin1String(text));
    return false;
}

} // namespace

bool IsListActionAvailable(const frmQDMain &window)
{
    if (!window.selectedKey().isEmpty() && !window.IsMasterListSelected() && !window.IsRootNodeSelected())
        return true;
    return refuse("Cannot Perform Action.  This Action Is Not Available To The Currently Selected Campaign (List).");
}

bool canExportSelectedList(const frmQDMain &window)
{
    return !window.IsRootNodeSelected()
        || refuse("Cannot Export Data.  A Valid Campaign (List) Has Not Been Selected.");
}

bool canBuildOnCustomFields(int customFieldCount)
{
    return customFieldCount >= 1
        || refuse("Cannot Build List On Custom Fields.  No Custom Fields Defined.  Define Them In Setup.");
}
