#include "app/shell/ShellCommands.h"

#include "app/shell/CommandTable.h"
#include "app/shell/MemberList.h"
#include "app/shell/frmQDMain.h"
#include "app/shell/frmqdTestMode.h"
#include "common/ui/DialogHelpers.h"

#include <optional>

namespace {

// The help pages of the Help menu; without a topic, the main window's own page.
struct HelpEntry {
    const char *name;
    std::optional<int> topic;
};
const HelpEntry HelpEntries[] = {
    {"mnuHelp_Contents", 1},
    {"mnuHelp_GettingStarted", 2},
    {"mnuHelp_CurrentScreen", std::nullopt},
    {"mnuHelp_TechnicalSupport", 3},
};

} // namespace

void ConnectShellCommands(frmQDMain &window)
{
    frmQDMain *w = &window;
    CommandTable &commands = window.commands();
    commands.handle(QStringLiteral("mnuiFile_Exit"), [w] { w->exitProgram(); });
    commands.handle(QStringLiteral("mnuListMemberOps_selectall"), [w] { w->ListView1->selectAll(); });
    commands.handle(QStringLiteral("mnuListMemberOps_SelectNone"), [w] { w->ListView1->clearSelection(); });
    commands.handle(QStringLiteral("mnuSetup_TestMode"), [w] { openTestModeSetup(w); });
    for (const HelpEntry &help : HelpEntries)
        commands.handle(QLatin1String(help.name), [w, topic = help.topic] {
            ShowNormalPointer();
            ShowHelp(w, topic);
        });
}
