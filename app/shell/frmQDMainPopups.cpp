// Which entries of the main window's two popups apply to what is selected:
// the list popup of the campaign tree and the member popup of the member
// list. The entries themselves come from MainMenus; what they run belongs to
// the feature folders' commands.
#include "app/shell/frmQDMain.h"

#include "common/ui/CommandTable.h"
#include "app/shell/MemberList.h"
#include "app/shell/MemberListModel.h"

#include <QAction>
#include <QMenu>

namespace {

// The list popup's entries that only a campaign allows; the rest apply to
// the master list too.
constexpr const char *CampaignOnlyEntries[] = {
    "mnuListOps_Advanced",           "mnuListOps_Refresh",         "mnuListOps_Delete",
    "mnuListOps_Properties",         "mnuListOps_ProcessCampaign", "mnuListOps_CampaignOperations",
    "mnuListOps_CampaignHistory",    "mnuListOps_AddUsingDates",   "mnuListOps_AddUsingCustom",
    "mnuListOps_AddressInfo",
};

// The member popup's entries that need rows; Cut and Member Campaign
// Properties need a campaign's rows, Paste a campaign.
constexpr const char *RowEntries[] = {
    "mnuListMemberOps_Copy",          "mnuListMemberOps_SetEffectiveDates", "mnuListMemberOpsA_SetNextContact",
    "mnuListMemberOps_SetProperties", "mnuListMemberOps_selectall",         "mnuListMemberOps_SelectNone",
    "mnuListMemberOps_Refresh",       "mnuListMemberOps_Delete",            "mnuListMemberOps_DeleteAll",
    "mnuListMemberOps_Export",        "mnuListMemberOps_Properties",
};

// The entries outside the member popup that act on the list's rows, and
// the popup's Cut and Paste, which also need a list; none applies while the
// root is selected, whose web pane hides the member list.
constexpr const char *ShownListEntries[] = {
    "mnuListMemberOps_Cut", "mnuListMemberOps_Paste", "mnuEdit_Cut",       "mnuEdit_Copy",
    "mnuEdit_Paste",        "mnuEdit_SelectAll",      "mnuEdit_SelectNone", "mnuEdit_Delete",
    "Toolbar1_SelectAll",
};

// Of those, the entries with nothing to act on in a list without rows.
constexpr const char *ShownRowEntries[] = {
    "mnuEdit_Cut", "mnuEdit_Copy", "mnuEdit_SelectAll", "mnuEdit_SelectNone", "mnuEdit_Delete", "Toolbar1_SelectAll",
};

const QString NoListShown = QStringLiteral("Not available for the root: select a campaign (list) in the tree first.");
const QString MasterList = QStringLiteral("Not available for the master list: select a campaign (list) in the tree first.");
const QString NoRows = QStringLiteral("The list has no members.");

} // namespace

void frmQDMain::followShownList()
{
    const bool list = !selectedKey().isEmpty() && !IsRootNodeSelected();
    for (const char *name : ShownListEntries)
        m_commands->setApplicable(QLatin1String(name), list, NoListShown);
    if (!list || ListView1->isLoading())
        return;
    if (memberList()->rowCount() == 0)
        for (const char *name : ShownRowEntries)
            m_commands->setApplicable(QLatin1String(name), false, NoRows);
}


void frmQDMain::showListPopup(const QPoint &globalPosition)
{
    // The popup belongs to the selected node, whatever node is under the pointer.
    if (selectedKey().isEmpty() || IsRootNodeSelected())
        return;
    const bool campaign = !IsMasterListSelected();
    for (const char *name : CampaignOnlyEntries)
        m_commands->setApplicable(QLatin1String(name), campaign, MasterList);
    mnuListOps->popup(globalPosition);
}

void frmQDMain::showMemberPopup(const QPoint &globalPosition)
{
    const bool rows = memberList()->rowCount() > 0;
    const bool campaign = !IsMasterListSelected();
    // On the master list the campaign's reason, on an empty campaign the rows'.
    const QString campaignRows = campaign ? NoRows : MasterList;
    m_commands->setApplicable(QStringLiteral("mnuListMemberOps_Cut"), rows && campaign, campaignRows);
    m_commands->setApplicable(QStringLiteral("mnuListMemberOps_Paste"), campaign, MasterList);
    m_commands->setApplicable(QStringLiteral("mnuListMemberOps_CampaignSpecific"), rows && campaign, campaignRows);
    for (const char *name : RowEntries)
        m_commands->setApplicable(QLatin1String(name), rows, NoRows);
    // The address sub-menu is no command: it opens its entries.
    if (auto *address = mnuListMemberOps->findChild<QAction *>(QStringLiteral("mnuListMemberOps_SetAddress"))) {
        address->setEnabled(rows);
        address->setToolTip(rows ? QString() : NoRows);
    }
    mnuListMemberOps->popup(globalPosition);
}
