#include "app/import/ImportCommands.h"

#include "app/import/ImportSources.h"
#include "app/import/frmqdImport.h"
#include "app/import/frmqdImportCustCommaDel.h"
#include "app/import/frmqdImportCustTabDel.h"
#include "app/import/frmqdUpdate.h"
#include "common/ui/CommandTable.h"
#include "app/shell/frmQDMain.h"
#include "common/ui/DialogHelpers.h"
#include "common/ui/DialogOpener.h"

namespace {

// A wizard in import mode, with the chooser's target and skip box.
template <class Wizard>
ImportSources::Source delimitedSource()
{
    return {[](const ImportSources::Request &r) {
                openDelimitedWizard<Wizard>(r.owner, r.data, [&r](DelimitedWizard &w) {
                    w.CurrentNode = r.currentNode;
                    w.CampaignRecID = r.campaignRecID;
                    w.SkipBlankEmails = r.skipBlankEmails;
                });
            },
            {}};
}

} // namespace

void openImportChooser(QWidget *owner, const QString &currentNodeKey)
{
    ShowWaitPointer();
    frmqdImport chooser(owner);
    ShowNormalPointer();
    openDialog(chooser, [&currentNodeKey](frmqdImport &c) { c.CurrentNode = currentNodeKey; });
}

void openUpdateChooser(QWidget *owner, const QString &currentNodeKey)
{
    frmqdUpdate chooser(owner);
    openDialog(chooser, [&currentNodeKey](frmqdUpdate &c) { c.CurrentNode = currentNodeKey; });
}

void registerDelimitedSources()
{
    ImportSources::registerSource(ImportSources::CommaDelimited, delimitedSource<frmqdImportCustCommaDel>());
    ImportSources::registerSource(ImportSources::TabDelimited, delimitedSource<frmqdImportCustTabDel>());
}

void ConnectImportCommands(frmQDMain &window)
{
    registerDelimitedSources();
    CommandTable &commands = window.commands();
    for (const char *entry : {"mnuListMemberOps_Import", "mnuListOps_import"})
        commands.handle(QLatin1String(entry), [w = &window] { openImportChooser(w, w->selectedKey()); });
    commands.handle(QStringLiteral("mnuTools_Updates"), [w = &window] { openUpdateChooser(w, w->selectedKey()); });
}
