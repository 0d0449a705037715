#include "app/lists/ListCommands.h"

#include "app/shell/CampaignSelectionChecks.h"
#include "app/lists/frmAdvancedListOps.h"
#include "app/lists/frmBldListAddressInfo.h"
#include "app/lists/frmBldListCustom.h"
#include "app/lists/frmBldListEffectiveDates.h"
#include "app/lists/frmqdRemove.h"
#include "app/shell/CampaignTree.h"
#include "common/ui/CommandTable.h"
#include "app/shell/frmQDMain.h"
#include "common/ui/DialogHelpers.h"
#include "common/ui/DialogOpener.h"

#include <QTreeWidgetItem>

namespace {

ListNode selectedNode(const frmQDMain &window)
{
    const QTreeWidgetItem *item = window.TreeView1->currentItem();
    return {window.selectedKey(), item ? item->text(0) : QString()};
}

struct AlwaysShow {
    template <class Tool>
    bool operator()(Tool &) const
    {
        return true;
    }
};

// The custom-property builder has nothing to ask without a property.
struct HasCustomFields {
    bool operator()(frmBldListCustom &tool) const { return canBuildOnCustomFields(tool.CustomFieldCount()); }
};

// Opened without an owner, as the tools have always been.
template <class Tool, class MayShow>
void openListTool(const frmQDMain &window)
{
    ShowWaitPointer();
    Tool tool;
    const auto setTarget = [node = selectedNode(window)](Tool &t) { t.CurrentNode = node; };
    openDialogIf(DialogData::shared(), tool, setTarget, MayShow{});
    ShowNormalPointer();
}

template <class Tool, class MayShow = AlwaysShow>
void connectTool(CommandTable &commands, frmQDMain *window, const char *popupEntry, const char *toolsEntry)
{
    commands.handle(QLatin1String(popupEntry), [window] { openListTool<Tool, MayShow>(*window); });
    commands.handle(QLatin1String(toolsEntry), [window] {
        if (IsListActionAvailable(*window))
            openListTool<Tool, MayShow>(*window);
    });
}

// The removals tool works from any node, the root and the master list included.
void openRemovals(const frmQDMain &window)
{
    ShowWaitPointer();
    frmqdRemove tool;
    const ListNode node = selectedNode(window);
    ShowNormalPointer();
    openDialog(tool, [&node](frmqdRemove &t) { t.CurrentNode = node; });
}

} // namespace

void ConnectListCommands(frmQDMain &window)
{
    CommandTable &commands = window.commands();
    connectTool<frmAdvancedListOps>(commands, &window, "mnuListOps_Advanced", "mnuTools_AdvancedListOps");
    connectTool<frmBldListAddressInfo>(commands, &window, "mnuListOps_AddressInfo", "mnuTools_AddressInfo");
    connectTool<frmBldListEffectiveDates>(commands, &window, "mnuListOps_AddUsingDates", "mnuTools_EffectiveDates");
    commands.handle(QStringLiteral("mnuTools_Removals"), [w = &window] { openRemovals(*w); });
    connectTool<frmBldListCustom, HasCustomFields>(commands, &window, "mnuListOps_AddUsingCustom",
                                                   "mnuTools_CustomProperties");
}
