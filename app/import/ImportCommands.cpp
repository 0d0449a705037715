/*
 * Wires the main window's import and export commands, and puts this folder's own file windows into
 * the import source and export format tables. Each source is a lambda that builds its window on
 * the stack from the chooser's request and runs it modally. The export handlers gather the member
 * list's accounts and load them into the export dialog. ConnectImportCommands registers the
 * sources and the format first, then binds each command name to its handler.
 */
#include "app/import/ImportCommands.h"

#include "app/import/ExportFormats.h"
#include "app/import/ImportSources.h"
#include "app/import/frmqdExportHarborlyn.h"
#include "app/import/frmqdExport.h"
#include "app/import/frmqdImport.h"
#include "app/import/frmqdImportCustCommaDel.h"
#include "app/import/frmqdImportCustTabDel.h"
#include "app/import/frmqdImportFiles.h"
#include "app/import/frmqdUpdate.h"
#include "app/shell/CampaignSelectionChecks.h"
#include "app/shell/MemberList.h"
#include "app/shell/MemberListModel.h"
#include "app/shell/frmQDMain.h"
#include "common/ui/CommandTable.h"
#include "common/ui/DialogHelpers.h"
#include "common/ui/DialogOpener.h"

#include <QCoreApplication>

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

// The file scanner, in scan mode (0) or From: mode (1); it has no LoadData.
ImportSources::Source fileScannerSource(qint16 mode)
{
    return {[mode](const ImportSources::Request &r) {
                // The scanner is built on the stack and lives only for its modal run; its
                // connection and ID generator come from the request's data.
                frmqdImportFiles scanner(r.owner);
                scanner.setConnection(r.data.connection);
                scanner.setIDGenerator(r.data.idGenerator);
                scanner.CurrentNode = r.currentNode;
                scanner.CampaignRecID = r.campaignRecID;
                scanner.setMode(mode);
                DialogSeam::execDialog(&scanner);
            },
            {}};
}

// The accounts of the member list's rows: the selected ones, or all.
QStringList memberAccounts(const frmQDMain &window, bool everyRow)
{
    const MemberListModel *members = window.memberList();
    QStringList accounts;
    // Rows are read by row number in both cases, so the accounts follow the list's order for every
    // row and selectedRowNumbers' order otherwise.
    if (everyRow) {
        for (int row = 0; row < members->rowCount(); ++row)
            accounts << members->row(row).text(MemberListRow::Account);
    } else {
        for (int row : window.ListView1->selectedRowNumbers())
            accounts << members->row(row).text(MemberListRow::Account);
    }
    return accounts;
}

void openExport(frmQDMain &window, bool everyRow)
{
    ShowWaitPointer();
    frmqdExport dialog(&window);
    // The selected tree key becomes both the dialog's node and its list.
    const QString node = window.selectedKey();
    openDialogIf(
        DialogData::shared(), dialog,
        [&node](frmqdExport &d) {
            d.CurrentNode = node;
            d.CampaignRecID = node;
        },
        [&window, everyRow](frmqdExport &d) {
            // The dialog's members are cleared before the accounts are added, then the pointer is
            // set back to normal.
            d.Clear();
            for (const QString &account : memberAccounts(window, everyRow))
                d.AddMember(account);
            ShowNormalPointer();
            return true;
        });
    QCoreApplication::processEvents();
}

} // namespace

void openImportChooser(QWidget *owner, const QString &currentNodeKey)
{
    // The wait pointer covers only the chooser's construction; it is back to normal before the
    // dialog opens.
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

void registerFileSources()
{
    ImportSources::registerSource(ImportSources::CommaDelimited, delimitedSource<frmqdImportCustCommaDel>());
    ImportSources::registerSource(ImportSources::TabDelimited, delimitedSource<frmqdImportCustTabDel>());
    ImportSources::registerSource(ImportSources::AddressFiles, fileScannerSource(0));
    ImportSources::registerSource(ImportSources::MessageFiles, fileScannerSource(1));
}

void registerHarborlynExport()
{
    ExportFormats::registerFormat(ExportFormats::HarborlynImport, [](const ExportFormats::Request &r) {
        frmqdExportHarborlyn dialog(r.owner);
        // The members come from the request, in its order.
        openDialogIf(r.data, dialog, NoDialogKeys(), [&r](frmqdExportHarborlyn &d) {
            for (const QString &account : r.members)
                d.AddMember(account);
            return true;
        });
    });
}

void ConnectImportCommands(frmQDMain &window)
{
    registerFileSources();
    registerHarborlynExport();
    CommandTable &commands = window.commands();
    // Both import entries share one handler, which reads the selected key when the command fires,
    // not when it is bound.
    for (const char *entry : {"mnuListMemberOps_Import", "mnuListOps_import"})
        commands.handle(QLatin1String(entry), [w = &window] { openImportChooser(w, w->selectedKey()); });
    // Export: the selected members, or every member of the list; the root
    // has none to export.
    commands.handle(QStringLiteral("mnuListMemberOps_Export"), [w = &window] { openExport(*w, false); });
    commands.handle(QStringLiteral("mnuListOps_export"), [w = &window] {
        // The list's own export sends every row, while File > Export sends the selection, each
        // only when the selected list passes canExportSelectedList.
        if (canExportSelectedList(*w))
            openExport(*w, true);
    });
    commands.handle(QStringLiteral("mnuFile_Export"), [w = &window] {
        if (canExportSelectedList(*w))
            openExport(*w, false);
    });
    commands.handle(QStringLiteral("Toolbar_Export"), [w = &window] {
        if (!canExportSelectedList(*w))
            return;
        // Selecting every row first makes the toolbar's export take the whole list through the
        // selection path.
        w->ListView1->selectAll();
        openExport(*w, false);
    });
    commands.handle(QStringLiteral("mnuTools_Updates"), [w = &window] { openUpdateChooser(w, w->selectedKey()); });
}
