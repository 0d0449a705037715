#include "app/shell/MainMenus.h"

#include "common/ui/CommandTable.h"

namespace MainMenus {

namespace {

using MenuTables::endSubMenu;
using MenuTables::entry;
using MenuTables::rule;
using MenuTables::subMenu;

constexpr Entry FileEntries[] = {
    entry("mnuFile_NewContact", "New Contact"),
    entry("filem_newcampaign", "New Campaign"),
    rule(),
    // The same dialog as the member popup's import.
    entry("mnuFile_Import", "Import Contacts", nullptr, "mnuListMemberOps_Import"),
    entry("mnuFile_Export", "Export Contacts"),
    rule(),
    subMenu("mnuFile_Print", "Print"),
    entry("mnuFile_Printa_campaignsummary", "Campaign Summary"),
    // The list popup's Print Contacts.
    entry("mnuFile_Printa_memberlist", "Member Listing", nullptr, "mnuListOps_Print"),
    endSubMenu(),
    entry("mnuFile_PrintSetup", "Print Setup"),
    rule(),
    entry("mnuiFile_Exit", "E&xit"),
};

// Cut, Copy, Paste and Delete run the member popup's commands of the same name.
constexpr Entry EditEntries[] = {
    entry("mnuEdit_Cut", "Cut", nullptr, "mnuListMemberOps_Cut"),
    entry("mnuEdit_Copy", "Copy", nullptr, "mnuListMemberOps_Copy"),
    entry("mnuEdit_Paste", "Paste", nullptr, "mnuListMemberOps_Paste"),
    rule(),
    entry("mnuEdit_SelectAll", "Select All", nullptr, "mnuListMemberOps_selectall"),
    entry("mnuEdit_SelectNone", "Select None", nullptr, "mnuListMemberOps_SelectNone"),
    rule(),
    entry("mnuEdit_Delete", "Delete", nullptr, "mnuListMemberOps_Delete"),
    rule(),
    entry("mnuEdit_Find", "Find Contact", "Ctrl+F"),
};

// F1 and F2 send; no key of the main window opens help.
constexpr Entry ToolsEntries[] = {
    entry("mnuTools_SendPreset", "Send Single Preset Message", "F1"),
    entry("mnuTools_SendBulk", "Send Bulk Email", "F2"),
    entry("mnuTools_SendQuickText", "Send Quick Text Blast"),
    rule(),
    entry("mnuTools_EffectiveDates", "Add Members Using Effective Dates"),
    entry("mnuTools_AddressInfo", "Add Members Using Address Info"),
    entry("mnuTools_CustomProperties", "Add Members Using Custom Properties"),
    entry("mnuTools_AdvancedListOps", "Advanced List Operations"),
    rule(),
    entry("mnuTools_Updates", "Contact (List) Updates"),
    entry("mnuTools_Removals", "Contact (List) Removals"),
    rule(),
    entry("mnuTools_CampaignHistory", "Show Campaign History"),
    entry("mnuTools_ProcessCampaigns", "Process Campaigns"),
    rule(),
    entry("mnuTools_ShowEditor", "Create New Message"),
};

constexpr Entry SetupEntries[] = {
    entry("mnuSetup_Catalog", "Message File Catalog"),
    entry("mnuSetup_EmailConfig", "Configure EMail Accounts"),
    entry("mnuSetup_SingleMessageConfig", "Single Message Send Configuration"),
    rule(),
    entry("mnuSetup_CustomFields", "Custom Property Definitions"),
    entry("setupm_archiveoutlookmessages", "Archive Mail Messages"),
    entry("setup_archivemaintenance", "Mail Message Archive Maintenance"),
    rule(),
    entry("mnuSetup_Font", "Font Name, Size"),
    entry("mnuSetup_DatabaseLocation", "Database Maintenance"),
    entry("mnuSetup_TestMode", "Test Mode Setup"),
};

// "About" is followed by the application title when the window loads.
constexpr Entry HelpEntries[] = {
    entry("mnuHelp_Contents", "Contents"),
    entry("mnuHelp_GettingStarted", "Setup Instructions (Getting Started)"),
    entry("mnuHelp_CurrentScreen", "Learning Current Screen"),
    entry("mnuHelp_TechnicalSupport", "Technical Support"),
    rule(),
    entry("mnuHelp_About", "About"),
};

constexpr Menu MenuBar[] = {
    {"mnuFile", "&File", FileEntries},
    {"mnuEdit", "&Edit", EditEntries},
    {"mnuTools", "&Tools", ToolsEntries},
    {"mnuSetup", "Set&up", SetupEntries},
    {"mnuHelp", "&Help", HelpEntries},
};

constexpr Entry ListPopupEntries[] = {
    entry("mnuListOps_newlist", "New Campaign (List)"),
    entry("mnuListOps_newcontact", "New Contact / Member"),
    rule(),
    entry("mnuListOps_AddUsingDates", "Add Members Using Effective Dates"),
    entry("mnuListOps_AddressInfo", "Add Members Using Address Info"),
    entry("mnuListOps_AddUsingCustom", "Add Members Using Custom Properties"),
    entry("mnuListOps_Advanced", "Add Members Using Advanced Operations"),
    entry("mnuListOps_Refresh", "Refresh"),
    rule(),
    entry("mnuListOps_import", "Import Contacts"),
    entry("mnuListOps_export", "Export Contacts"),
    entry("mnuListOps_Print", "Print Contacts"),
    rule(),
    entry("mnuListOps_ProcessCampaign", "Process Campaign"),
    entry("mnuListOps_CampaignOperations", "Campaign Operations"),
    entry("mnuListOps_CampaignHistory", "Campaign History"),
    entry("mnuListOps_Delete", "Delete Campaign"),
    rule(),
    entry("mnuListOps_Properties", "Campaign Properties"),
};

// Alt+Q is not among these shortcuts: the window catches it (frmQDMain).
constexpr Entry MemberPopupEntries[] = {
    entry("mnuListMemberOps_NewContact", "New Member"),
    rule(),
    entry("mnuListMemberOps_SendPreset", "Send Single Message (Preset)"),
    entry("mnuListMemberOps_SendBulk", "Send Single Message (Bulk)"),
    entry("mnuListMemberOps_SendQuickText", "Send Quick Text Message (Bulk)"),
    entry("mnuListMemberOps_SendByOutlook", "Send Message Using Mail Program"),
    entry("mnuListMemberOps_SendByDefault", "Send Message Using Default"),
    rule(),
    entry("mnuListMemberOps_Cut", "Cut"),
    entry("mnuListMemberOps_Copy", "Copy"),
    entry("mnuListMemberOps_Paste", "Paste"),
    rule(),
    entry("mnuListMemberOps_SetEffectiveDates", "Set Effective Dates"),
    entry("mnuListMemberOpsA_SetNextContact", "Set Next Contact Date"),
    subMenu("mnuListMemberOps_SetAddress", "Set Address Fields"),
    entry("mnuListMemberOpsA_SetCity", "Set City"),
    entry("mnuListMemberOpsA_SetState", "Set State"),
    entry("mnuListMemberOpsA_SetCountry", "Set Country"),
    entry("mnuListMemberOpsA_SetPostal", "Set Postal Code"),
    endSubMenu(),
    entry("mnuListMemberOps_SetProperties", "Set Custom Properties"),
    rule(),
    entry("mnuListMemberOps_selectall", "Select All"),
    entry("mnuListMemberOps_SelectNone", "Select None"),
    entry("mnuListMemberOps_Refresh", "Print Selected Members"),
    rule(),
    entry("mnuListMemberOps_Delete", "Delete"),
    entry("mnuListMemberOps_DeleteAll", "Delete All "),
    rule(),
    entry("mnuListMemberOps_Import", "Import Contacts"),
    entry("mnuListMemberOps_Export", "Export Contacts"),
    rule(),
    entry("mnuListMemberOps_CampaignSpecific", "Member Campaign Properties"),
    entry("mnuListMemberOps_Properties", "Member Properties"),
};

// Dispatched by position in the original; here each button names the command it runs.
constexpr ToolbarButton Toolbar[] = {
    {"Toolbar1_Campaign", "campaign", "Campaign", "Create A New Campaign", "filem_newcampaign"},
    {"Toolbar1_Contact", "contact", "Contact", "Add A New Member", "mnuFile_NewContact"},
    {"Toolbar1_Find", "find", "Find", "Find A Contact", "mnuEdit_Find"},
    {"Toolbar1_SelectAll", "selectall", "SelectAll", "", "mnuListMemberOps_selectall"},
    {"Toolbar1_Single", "preset", "Single", "", "mnuTools_SendPreset"},
    {"Toolbar1_Bulk", "bulk", "Bulk", "Send Bulk EMail Message", "mnuTools_SendBulk"},
    {"Toolbar1_Process", "process", "Process", "Process All Campaigns", "mnuTools_ProcessCampaigns"},
    {"Toolbar1_Import", "import", "Import", "Import Contact Information", "mnuListMemberOps_Import"},
    {"Toolbar1_Export", "export", "Export", "Export Contact Information", "Toolbar_Export"},
    {"Toolbar1_Removals", "removals", "Removals", "", "mnuTools_Removals"},
    {"Toolbar1_Catalog", "catalog", "Catalog", "Accesses The File Catalog", "mnuSetup_Catalog"},
    {"Toolbar1_Help", "help", "Help", "Help On Current Screen", "mnuHelp_CurrentScreen"},
};

// Toolbar_Export selects every member before the member popup's export.
constexpr const char *CommandsWithoutEntry[] = {"Toolbar_Export"};

} // namespace

const Menu ListPopup = {"mnuListOps", "&ListOps", ListPopupEntries};
const Menu MemberPopup = {"mnuListMemberOps", "ListMemberOps", MemberPopupEntries};

std::span<const Menu> menuBar()
{
    return MenuBar;
}

std::span<const ToolbarButton> toolbar()
{
    return Toolbar;
}

std::span<const char *const> commandsWithoutEntry()
{
    return CommandsWithoutEntry;
}

QList<QMenu *> buildMenuBar(QMenuBar *bar, CommandTable &commands)
{
    const QList<QMenu *> menus = MenuTables::buildMenuBar(bar, MenuBar, commands);
    for (const char *name : CommandsWithoutEntry)
        commands.addCommand(QLatin1String(name));
    return menus;
}

QMenu *buildPopup(QWidget *owner, const Menu &table, CommandTable &commands)
{
    return MenuTables::buildPopup(owner, table, commands);
}

void buildToolbar(QToolBar *toolbar, CommandTable &commands)
{
    // Each button shows the wait pointer while its command runs.
    MenuTables::buildToolbar(toolbar, Toolbar, commands, true);
}

} // namespace MainMenus
