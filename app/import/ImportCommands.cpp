#include "app/import/ImportCommands.h"

#include "app/import/frmqdImport.h"
#include "app/shell/CommandTable.h"
#include "app/shell/frmQDMain.h"
#include "common/ui/DialogHelpers.h"
#include "common/ui/DialogOpener.h"

void openImportChooser(QWidget *owner, const QString &currentNodeKey)
{
    ShowWaitPointer();
    frmqdImport chooser(owner);
    ShowNormalPointer();
    openDialog(chooser, [&currentNodeKey](frmqdImport &c) { c.CurrentNode = currentNodeKey; });
}

void ConnectImportCommands(frmQDMain &window)
{
    CommandTable &commands = window.commands();
    for (const char *entry : {"mnuListMemberOps_Import", "mnuListOps_import"})
        commands.handle(QLatin1String(entry), [w = &window] { openImportChooser(w, w->selectedKey()); });
}
