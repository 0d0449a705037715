#include "app/sources/DataSourceImports.h"

#include "app/import/ImportSources.h"
#include "app/sources/HarborlynLists.h"
#include "app/sources/SourcesCommands.h"
#include "app/sources/access/MdbDatabase.h"
#include "app/sources/frmqdImportDB.h"
#include "app/sources/frmqdImportExcel.h"
#include "app/sources/frmqdImportQuickbooks.h"
#include "app/sources/frmqdimportxml.h"
#include "common/ui/DialogHelpers.h"
#include "common/ui/DialogOpener.h"

namespace {

// The chooser's way with QuickBooks: the hourglass while the window loads,
// LoadData, and the window only when that succeeded.
void openQuickBooks(const ImportSources::Request &request)
{
    ShowWaitPointer();
    frmqdImportQuickbooks window(request.owner);
    openDialogIf(
        request.data, window,
        [&request](frmqdImportQuickbooks &w) {
            w.CurrentNode = request.currentNode;
            w.CampaignRecID = request.campaignRecID;
            w.SkipBlankEmails = request.skipBlankEmails;
        },
        [](frmqdImportQuickbooks &w) {
            ShowNormalPointer();
            return w.LoadData();
        });
    ShowNormalPointer();
}

// The database import and the spreadsheet and XML wizards: the chooser's
// keys, then modally.
template <class Wizard>
void openWizard(const ImportSources::Request &request)
{
    Wizard window(request.owner);
    openDialogOn(request.data, window, [&request](Wizard &w) {
        w.CurrentNode = request.currentNode;
        w.CampaignRecID = request.campaignRecID;
        w.SkipBlankEmails = request.skipBlankEmails;
    });
}

} // namespace

void ConnectDataSourceImports(frmQDMain &)
{
    registerDataSourceWindows();
}

void registerDataSourceWindows()
{
    ImportSources::registerSource(ImportSources::QuickBooks, {openQuickBooks, {}});
    ImportSources::registerSource(ImportSources::AccessDatabase, {openWizard<frmqdImportDB>, {}});
    ImportSources::registerSource(ImportSources::Excel, {openWizard<frmqdImportExcel>, {}});
    ImportSources::registerSource(ImportSources::Xml, {openWizard<frmqdimportxml>, {}});
    registerMailFolderImport();
    HarborlynLists::registerHarborlynSources(MdbDatabase::open);
}
