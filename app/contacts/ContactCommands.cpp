/*
 * Binds the main window's contact menu commands to handlers through its command table and carries
 * them out. The bulk commands share one shape: confirm or ask a value, read the selected rows'
 * keys or accounts, then run one ContactQueries call inside walkSelection. walkSelection shows the
 * wait pointer and progress bar, reports an HbqdError and reloads the selected list. The editor
 * and the search window open through OpenContactEditor and OpenFindWindow, which other callers use
 * too. Every handler captures the window by pointer, so it relies on the window outliving its own
 * command table.
 */
#include "app/contacts/ContactCommands.h"

#include "hbQDSupport/records/ContactQueries.h"
#include "app/contacts/frmContact.h"
#include "app/contacts/frmqdFindItem.h"
#include "app/contacts/frmqdImportCustom1.h"
#include "common/ui/CommandTable.h"
#include "app/shell/MainListRefresh.h"
#include "app/shell/MemberList.h"
#include "app/shell/MemberListModel.h"
#include "app/shell/frmQDMain.h"
#include "app/shell/hbQDModule.h"
#include "common/GeneralModule.h"
#include "hbQDSupport/core/HbqdError.h"
#include "common/ui/DialogHelpers.h"
#include "common/ui/DialogOpener.h"

#include <QItemSelectionModel>
#include <QProgressBar>
#include <functional>

using Column = ContactQueries::ContactColumn;

namespace {

// Asked only when the master list is selected in deleteMembers; deleteAll asks with its own,
// stronger wording.
const QString MasterDeleteQuestion =
    QStringLiteral("This Will Delete The Selected Clients From ALL Lists And The Master List. ")
    + QStringLiteral("This Process Is NOT Reversable.  Confirm Deleting Selected Clients?");

// The selected rows' texts of one field, in list order.
QStringList selected(frmQDMain &window, MemberListRow::Field field)
{
    QStringList texts;
    // Row numbers index memberList(), so the texts must be read here, before walkSelection runs
    // the change and reloads the list.
    for (int row : window.ListView1->selectedRowNumbers())
        texts << window.memberList()->row(row).text(field);
    return texts;
}

// Runs a change of many rows with the progress bar in the status bar's
// place, reports a failure (nothing has then changed) and shows the list
// as it now is.
void walkSelection(frmQDMain &window, const QString &failureText,
                   const std::function<void(const ContactQueries &, const ContactQueries::Progress &)> &change)
{
    ShowWaitPointer();
    window.setStatusText(QString());
    try {
        // The callback captures only the bar pointer and turns each (done, total) pair into a
        // percent on it.
        change(ContactQueries(ApplicationContext::DbConnection()),
               [bar = window.pbar1](int done, int total) { SetProgressPercent(bar, done, total); });
    } catch (const HbqdError &e) {
        // The bar and pointer are reset before the message box so it does not sit under a wait
        // pointer; the code then falls through to the same steps below.
        window.pbar1->hide();
        ShowNormalPointer();
        ShowErrorMessage(failureText + e.message());
    }
    // Reached after success and after a reported failure alike, so the list is reloaded either
    // way.
    window.pbar1->hide();
    reloadSelectedList(window);
    ShowNormalPointer();
}

void deleteMembers(frmQDMain &window)
{
    // On the master list the rows' Key texts are passed as the accounts, and the contacts are
    // deleted everywhere rather than removed from one list.
    if (window.IsMasterListSelected()) {
        if (!AskYesNo(MasterDeleteQuestion))
            return;
        const QStringList accounts = selected(window, MemberListRow::Key);
        walkSelection(window, QStringLiteral("Error Deleting Contacts.  "),
                      [&](const ContactQueries &q, const auto &progress) { q.deleteContacts(accounts, progress); });
        return;
    }
    if (!AskYesNo(QStringLiteral("This Process Will Delete The Selected Members From This List Only.  Confirm "
                                 "Deleting Selected Members?")))
        return;
    // Both lists come from the same selection in the same row order, so removeMembers receives
    // them as parallel lists.
    const QStringList memberships = selected(window, MemberListRow::Key);
    const QStringList accounts = selected(window, MemberListRow::Account);
    walkSelection(window, QStringLiteral("Error Deleting Members.  "), [&](const ContactQueries &q, const auto &progress) {
        q.removeMembers(memberships, accounts, progress);
    });
}

// Deletes the contacts by their Account text whatever list is selected, unlike Delete, which
// removes members from only the current list.
void deleteAll(frmQDMain &window)
{
    if (!AskYesNo(QStringLiteral("WARNING! This Will Delete The Selected Clients From ALL Lists And The Master List. ")
                  + QStringLiteral("This Process Is NOT Reversable.  DO YOU WISH TO CONTINUE?")))
        return;
    const QStringList accounts = selected(window, MemberListRow::Account);
    walkSelection(window, QStringLiteral("Error Deleting Contacts.  "),
                  [&](const ContactQueries &q, const auto &progress) { q.deleteContacts(accounts, progress); });
}

// Asks one value; nothing when the user cancelled. The value dialog works on
// no database.
bool askValue(frmqdImportCustom1 &dialog, qint32 fieldType)
{
    // The FieldType value picks the dialog's input kind (DateField or TextField below);
    // FieldListType is always 0 here.
    openDialogOn(DialogData{}, dialog, [fieldType](frmqdImportCustom1 &d) {
        d.FieldType = fieldType;
        d.FieldListType = 0;
    });
    return !dialog.Cancelled();
}

constexpr qint32 DateField = 3;
constexpr qint32 TextField = 0;

// On the master list the rows are contacts rather than memberships, so the contacts'
// RecordAddedDate is set by account instead of the memberships' effective dates by key.
void setEffectiveDates(frmQDMain &window)
{
    frmqdImportCustom1 dialog(&window);
    if (!askValue(dialog, DateField))
        return;
    const QDate date = dialog.DateValue();
    const bool master = window.IsMasterListSelected();
    const QStringList keys = selected(window, master ? MemberListRow::Account : MemberListRow::Key);
    // The lambda captures the locals by reference; that holds because walkSelection calls it
    // before returning.
    walkSelection(window, QStringLiteral("Error Setting Values.  "), [&](const ContactQueries &q, const auto &progress) {
        if (master)
            q.setContactDates(Column::RecordAddedDate, keys, date, progress);
        else
            q.setEffectiveDates(keys, date, progress);
    });
}

// Sets the ContactDate column of the selected contacts by account, the same way whichever list is
// shown.
void setContactDate(frmQDMain &window)
{
    frmqdImportCustom1 dialog(&window);
    if (!askValue(dialog, DateField))
        return;
    const QDate date = dialog.DateValue();
    const QStringList accounts = selected(window, MemberListRow::Account);
    walkSelection(window, QStringLiteral("Error Setting Values.  "), [&](const ContactQueries &q, const auto &progress) {
        q.setContactDates(Column::ContactDate, accounts, date, progress);
    });
}

// The column comes from the address table in ConnectContactCommands; the same text is written to
// every selected contact.
void setAddressInfo(frmQDMain &window, Column column)
{
    frmqdImportCustom1 dialog(&window);
    if (!askValue(dialog, TextField))
        return;
    const QString text = dialog.Value();
    const QStringList accounts = selected(window, MemberListRow::Account);
    walkSelection(window, QStringLiteral("Error Setting Values.  "), [&](const ContactQueries &q, const auto &progress) {
        q.setContactTexts(column, accounts, text, progress);
    });
}

void memberProperties(frmQDMain &window)
{
    // A negative number means there is no current row, so the editor is not opened.
    const int row = window.ListView1->currentRowNumber();
    if (row < 0) {
        ShowNormalPointer();
        ShowErrorMessage(QStringLiteral("Invalid Selection."));
        return;
    }
    OpenContactEditor(window, window.memberList()->row(row).text(MemberListRow::Account),
                      window.selectedKey());
}

} // namespace

void OpenContactEditor(frmQDMain &window, const QString &account, const QString &listKey)
{
    ShowWaitPointer();
    frmContact editor(&window);
    // Account, CampaignRecID and Mode are set before Init runs, so Init sees them.
    openDialog(editor, [&](frmContact &e) {
        e.Account = account;
        e.CampaignRecID = listKey;
        e.Mode = 0;
        e.Init();
    });
}

frmqdFindItem *OpenFindWindow(frmQDMain &window)
{
    // Reuses a window that is already loaded, so there is only one search window at a time.
    frmqdFindItem *find = frmqdFindItem::loaded();
    if (!find)
        find = new frmqdFindItem(&window);
    // The connection and ID generator are set again on every open, so a reused window works on the
    // current shared ones.
    const DialogData shared = DialogData::shared();
    find->setConnection(shared.connection);
    find->setIDGenerator(shared.idGenerator);
    find->show();
    // raise and activateWindow bring a window that is already visible to the front.
    find->raise();
    find->activateWindow();
    return find;
}

void ConnectContactCommands(frmQDMain &window)
{
    frmQDMain *w = &window;
    CommandTable &commands = window.commands();
    commands.handle(QStringLiteral("mnuFile_NewContact"), [w] { OpenContactEditor(*w, QString(), QString()); });
    // Both menu entries get the same handler: a new contact in the selected list.
    for (const char *newMember : {"mnuListMemberOps_NewContact", "mnuListOps_newcontact"})
        commands.handle(QLatin1String(newMember), [w] { OpenContactEditor(*w, QString(), w->selectedKey()); });
    commands.handle(QStringLiteral("mnuListMemberOps_Properties"), [w] { memberProperties(*w); });
    commands.handle(QStringLiteral("mnuEdit_Find"), [w] { OpenFindWindow(*w); });
    commands.handle(QStringLiteral("mnuListMemberOps_Delete"), [w] { deleteMembers(*w); });
    commands.handle(QStringLiteral("mnuListMemberOps_DeleteAll"), [w] { deleteAll(*w); });
    commands.handle(QStringLiteral("mnuListMemberOps_SetEffectiveDates"), [w] { setEffectiveDates(*w); });
    commands.handle(QStringLiteral("mnuListMemberOpsA_SetNextContact"), [w] { setContactDate(*w); });
    const std::pair<const char *, Column> address[] = {
        {"mnuListMemberOpsA_SetCity", Column::City},
        {"mnuListMemberOpsA_SetState", Column::State},
        {"mnuListMemberOpsA_SetCountry", Column::Country},
        {"mnuListMemberOpsA_SetPostal", Column::Zip},
    };
    for (const auto &[name, column] : address)
        commands.handle(QLatin1String(name), [w, column = column] { setAddressInfo(*w, column); });
}
