// The main window's two popups: the list popup of the campaign tree and the
// member popup of the member list, and which of their entries are enabled.
// What the entries run belongs to the commands that connect to them.
#include "app/shell/frmQDMain.h"

#include "app/shell/MemberListModel.h"

#include <QAction>
#include <QMenu>

namespace {

QAction *addEntry(QMenu *menu, const char *name, const char *caption)
{
    QAction *action = menu->addAction(QString::fromLatin1(caption));
    action->setObjectName(QLatin1String(name));
    return action;
}

} // namespace

void frmQDMain::buildPopups()
{
    // Menus of the window, never of its menu bar.
    mnuListOps = new QMenu(QStringLiteral("&ListOps"), this);
    mnuListOps->setObjectName(QStringLiteral("mnuListOps"));
    QMenu *m = mnuListOps;
    mnuListOps_newlist = addEntry(m, "mnuListOps_newlist", "New Campaign (List)");
    mnuListOps_newcontact = addEntry(m, "mnuListOps_newcontact", "New Contact / Member");
    m->addSeparator();
    mnuListOps_AddUsingDates = addEntry(m, "mnuListOps_AddUsingDates", "Add Members Using Effective Dates");
    mnuListOps_AddressInfo = addEntry(m, "mnuListOps_AddressInfo", "Add Members Using Address Info");
    mnuListOps_AddUsingCustom = addEntry(m, "mnuListOps_AddUsingCustom", "Add Members Using Custom Properties");
    mnuListOps_Advanced = addEntry(m, "mnuListOps_Advanced", "Add Members Using Advanced Operations");
    mnuListOps_Refresh = addEntry(m, "mnuListOps_Refresh", "Refresh");
    m->addSeparator();
    mnuListOps_import = addEntry(m, "mnuListOps_import", "Import Contacts");
    mnuListOps_export = addEntry(m, "mnuListOps_export", "Export Contacts");
    mnuListOps_Print = addEntry(m, "mnuListOps_Print", "Print Contacts");
    m->addSeparator();
    mnuListOps_ProcessCampaign = addEntry(m, "mnuListOps_ProcessCampaign", "Process Campaign");
    mnuListOps_CampaignOperations = addEntry(m, "mnuListOps_CampaignOperations", "Campaign Operations");
    mnuListOps_CampaignHistory = addEntry(m, "mnuListOps_CampaignHistory", "Campaign History");
    mnuListOps_Delete = addEntry(m, "mnuListOps_Delete", "Delete Campaign");
    m->addSeparator();
    mnuListOps_Properties = addEntry(m, "mnuListOps_Properties", "Campaign Properties");

    mnuListMemberOps = new QMenu(QStringLiteral("ListMemberOps"), this);
    mnuListMemberOps->setObjectName(QStringLiteral("mnuListMemberOps"));
    m = mnuListMemberOps;
    mnuListMemberOps_NewContact = addEntry(m, "mnuListMemberOps_NewContact", "New Member");
    m->addSeparator();
    mnuListMemberOps_SendPreset = addEntry(m, "mnuListMemberOps_SendPreset", "Send Single Message (Preset)");
    // Alt+Q reaches the command from anywhere in the window, exactly Alt:
    // Alt+Shift+Q and Ctrl+Alt+Q are other keys.
    mnuListMemberOps_SendPreset->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Q));
    mnuListMemberOps_SendPreset->setShortcutContext(Qt::WindowShortcut);
    addAction(mnuListMemberOps_SendPreset);
    mnuListMemberOps_SendBulk = addEntry(m, "mnuListMemberOps_SendBulk", "Send Single Message (Bulk)");
    mnuListMemberOps_SendQuickText = addEntry(m, "mnuListMemberOps_SendQuickText", "Send Quick Text Message (Bulk)");
    mnuListMemberOps_SendByOutlook = addEntry(m, "mnuListMemberOps_SendByOutlook", "Send Message Using Outlook");
    mnuListMemberOps_SendByDefault = addEntry(m, "mnuListMemberOps_SendByDefault", "Send Message Using Default");
    m->addSeparator();
    mnuListMemberOps_Cut = addEntry(m, "mnuListMemberOps_Cut", "Cut");
    mnuListMemberOps_Copy = addEntry(m, "mnuListMemberOps_Copy", "Copy");
    mnuListMemberOps_Paste = addEntry(m, "mnuListMemberOps_Paste", "Paste");
    m->addSeparator();
    mnuListMemberOps_SetEffectiveDates = addEntry(m, "mnuListMemberOps_SetEffectiveDates", "Set Effective Dates");
    mnuListMemberOpsA_SetNextContact = addEntry(m, "mnuListMemberOpsA_SetNextContact", "Set Next Contact Date");
    QMenu *address = m->addMenu(QStringLiteral("Set Address Fields"));
    mnuListMemberOps_SetAddress = address->menuAction();
    mnuListMemberOps_SetAddress->setObjectName(QStringLiteral("mnuListMemberOps_SetAddress"));
    mnuListMemberOpsA_SetCity = addEntry(address, "mnuListMemberOpsA_SetCity", "Set City");
    mnuListMemberOpsA_SetState = addEntry(address, "mnuListMemberOpsA_SetState", "Set State");
    mnuListMemberOpsA_SetCountry = addEntry(address, "mnuListMemberOpsA_SetCountry", "Set Country");
    mnuListMemberOpsA_SetPostal = addEntry(address, "mnuListMemberOpsA_SetPostal", "Set Postal Code");
    mnuListMemberOps_SetProperties = addEntry(m, "mnuListMemberOps_SetProperties", "Set Custom Properties");
    m->addSeparator();
    mnuListMemberOps_selectall = addEntry(m, "mnuListMemberOps_selectall", "Select All");
    mnuListMemberOps_SelectNone = addEntry(m, "mnuListMemberOps_SelectNone", "Select None");
    mnuListMemberOps_Refresh = addEntry(m, "mnuListMemberOps_Refresh", "Print Selected Members");
    m->addSeparator();
    mnuListMemberOps_Delete = addEntry(m, "mnuListMemberOps_Delete", "Delete");
    mnuListMemberOps_DeleteAll = addEntry(m, "mnuListMemberOps_DeleteAll", "Delete All ");
    m->addSeparator();
    mnuListMemberOps_Import = addEntry(m, "mnuListMemberOps_Import", "Import Contacts");
    mnuListMemberOps_Export = addEntry(m, "mnuListMemberOps_Export", "Export Contacts");
    m->addSeparator();
    mnuListMemberOps_CampaignSpecific = addEntry(m, "mnuListMemberOps_CampaignSpecific", "Member Campaign Properties");
    mnuListMemberOps_Properties = addEntry(m, "mnuListMemberOps_Properties", "Member Properties");
}

void frmQDMain::showListPopup(const QPoint &globalPosition)
{
    // The popup belongs to the selected node, whatever node is under the pointer.
    if (selectedKey().isEmpty() || IsRootNodeSelected())
        return;
    const bool campaign = !IsMasterListSelected();
    for (QAction *entry : {mnuListOps_Advanced, mnuListOps_Refresh, mnuListOps_Delete, mnuListOps_Properties,
                           mnuListOps_ProcessCampaign, mnuListOps_CampaignOperations, mnuListOps_CampaignHistory,
                           mnuListOps_AddUsingDates, mnuListOps_AddUsingCustom, mnuListOps_AddressInfo})
        entry->setEnabled(campaign);
    mnuListOps_Print->setEnabled(true);
    mnuListOps->popup(globalPosition);
}

void frmQDMain::showMemberPopup(const QPoint &globalPosition)
{
    const bool rows = memberList()->rowCount() > 0;
    const bool campaign = !IsMasterListSelected();
    mnuListMemberOps_Cut->setEnabled(rows && campaign);
    mnuListMemberOps_Paste->setEnabled(campaign);
    mnuListMemberOps_CampaignSpecific->setEnabled(rows && campaign);
    for (QAction *entry : {mnuListMemberOps_Copy, mnuListMemberOps_SetEffectiveDates,
                           mnuListMemberOpsA_SetNextContact, mnuListMemberOps_SetAddress,
                           mnuListMemberOps_SetProperties, mnuListMemberOps_selectall, mnuListMemberOps_SelectNone,
                           mnuListMemberOps_Refresh, mnuListMemberOps_Delete, mnuListMemberOps_DeleteAll,
                           mnuListMemberOps_Export, mnuListMemberOps_Properties})
        entry->setEnabled(rows);
    mnuListMemberOps->popup(globalPosition);
}
