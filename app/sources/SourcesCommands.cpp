/*
 * Opens the mail-store windows from three places: the Setup commands for the archive and its
 * maintenance, the import chooser's table for the folder import, and the contact editor's history
 * hook. The archive, maintenance and folder-import windows go through openStoreWindow, which gives
 * each window its connection and ID generator, then its keys, then calls LoadData, and shows it
 * modally only when that succeeds. The history window opens its store with StartOutlook before
 * anything else is set. ConnectSourcesCommands binds the two command names to the archive openers
 * and installs the history opener.
 */
#include "app/sources/SourcesCommands.h"

#include "app/contacts/ContactMessages.h"
#include "app/import/ImportSources.h"
#include "common/ui/CommandTable.h"
#include "app/shell/frmQDMain.h"
#include "app/sources/frmArchiveOutlookMaint.h"
#include "app/sources/frmArchiveOutlookMessages.h"
#include "app/sources/frmPreviewOutlookMessages.h"
#include "app/sources/frmqdImportOutlook.h"
#include "common/GeneralModule.h"
#include "common/ui/DialogHelpers.h"
#include "common/ui/DialogOpener.h"

namespace {

// The windows that start by opening the store: shown when it opened, else
// the failure is said and the window goes unshown.
template <class Window, class SetKeys>
void openStoreWindow(QWidget *owner, const DialogData &data, SetKeys &&setKeys)
{
    ShowWaitPointer();
    Window window(owner);
    window.setConnection(data.connection);
    window.setIDGenerator(data.idGenerator);
    // Keys are set after the connection and generator and before LoadData, so the load sees them;
    // the archive windows pass NoDialogKeys.
    setKeys(window);
    // A false LoadData leaves the window unshown and puts the normal pointer back before the
    // message box, so the error is shown without the wait pointer.
    if (window.LoadData()) {
        DialogSeam::execDialog(&window);
    } else {
        ShowNormalPointer();
        ShowErrorMessage(QLatin1String(MailStoreStartFailure));
    }
    ShowNormalPointer();
}

void openMailFolderImport(const ImportSources::Request &request)
{
    // Capturing the request by reference is enough because openStoreWindow calls the lambda before
    // it returns, while the request is still alive.
    openStoreWindow<frmqdImportOutlook>(request.owner, request.data, [&request](frmqdImportOutlook &window) {
        window.CurrentNode = request.currentNode;
        window.CampaignRecID = request.campaignRecID;
    });
}

void openMessageHistory(QWidget *owner, const DialogData &data, const QString &account)
{
    ShowWaitPointer();
    frmPreviewOutlookMessages window(owner);
    // The store is tried before the connection or account is set, so a failure returns without the
    // window ever being shown; the later LoadData result is not checked.
    if (!window.StartOutlook()) {
        ShowNormalPointer();
        ShowErrorMessage(QLatin1String(MessageHistoryStartFailure));
        return;
    }
    window.setConnection(data.connection);
    window.setIDGenerator(data.idGenerator);
    window.Account = account;
    window.LoadData();
    DialogSeam::execDialog(&window);
    ShowNormalPointer();
}

} // namespace

void openMailArchive(QWidget *owner)
{
    openStoreWindow<frmArchiveOutlookMessages>(owner, DialogData::shared(), NoDialogKeys{});
}

void openMailArchiveMaintenance(QWidget *owner)
{
    openStoreWindow<frmArchiveOutlookMaint>(owner, DialogData::shared(), NoDialogKeys{});
}

void registerMailFolderImport()
{
    ImportSources::registerSource(ImportSources::MailStore, {openMailFolderImport, {}});
}

void ConnectSourcesCommands(frmQDMain &window)
{
    frmQDMain *w = &window;
    CommandTable &commands = w->commands();
    commands.handle(QStringLiteral("setupm_archiveoutlookmessages"), [w] { openMailArchive(w); });
    commands.handle(QStringLiteral("setup_archivemaintenance"), [w] { openMailArchiveMaintenance(w); });
    // A plain function fits the hook, with the owner, the shared dialog data and the account as
    // its arguments.
    ContactMessages::history = openMessageHistory;
}
