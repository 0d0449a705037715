/*
 * Opens the custom property windows and connects them to the main window's commands and to the
 * import preview. Most openers show the wait pointer, build their window on the stack and run it
 * modally through openDialog or openDialogOn, with a callback that loads it before it runs.
 * openCustomValuesOn loads its window itself so it can refuse before anything is shown.
 * ConnectCustomPropertyCommands needs a main window that outlives its handlers, since they hold a
 * pointer to it.
 */
#include "app/contacts/CustomPropertyCommands.h"

#include "app/contacts/frmContactCustom.h"
#include "app/contacts/frmqdImportCustom.h"
#include "app/contacts/frmqdSetMultipleProperties.h"
#include "app/contacts/frmqdcustomfielddef.h"
#include "app/import/ImportHooks.h"
#include "common/ui/CommandTable.h"
#include "app/shell/MemberList.h"
#include "app/shell/MemberListModel.h"
#include "app/shell/frmQDMain.h"
#include "common/GeneralModule.h"
#include "hbQDSupport/core/HbqdError.h"
#include "common/ui/DialogHelpers.h"
#include "common/ui/DialogOpener.h"

#include <QItemSelectionModel>

void openCustomFieldDefinitions(QWidget *owner)
{
    ShowWaitPointer();
    frmqdcustomfielddef wizard(owner);
    openDialog(wizard);
}

void openSetProperties(QWidget *owner, const QList<SelectedContact> &contacts)
{
    ShowWaitPointer();
    frmqdSetMultipleProperties window(owner);
    // The window is cleared before the contacts go in, and Init runs only after all of them were
    // added; contacts is captured by reference, which holds since the dialog runs before this
    // function returns.
    openDialog(window, [&](frmqdSetMultipleProperties &w) {
        w.Clear();
        for (const SelectedContact &c : contacts)
            w.Add(c.account, c.email, c.name);
        w.Init();
    });
}

QString openCustomValues(QWidget *owner, const QString &accountKey)
{
    // Uses the shared dialog data's connection and ID generator.
    return openCustomValuesOn(DialogData::shared(), owner, accountKey);
}

QString openCustomValuesOn(const DialogData &data, QWidget *owner, const QString &accountKey)
{
    ShowWaitPointer();
    frmContactCustom window(owner);
    window.setConnection(data.connection);
    window.setIDGenerator(data.idGenerator);
    window.Account = accountKey;
    try {
        // A failing Init restores the normal pointer, shows the message and returns the same text
        // to the caller.
        window.Init();
    } catch (const HbqdError &e) {
        ShowNormalPointer();
        ShowErrorMessage(e.message());
        return e.message();
    }
    // The count is known only after Init; with none defined the window is never shown.
    if (window.CustomFieldCount() < 1) {
        ShowNormalPointer();
        const QString refusal = QStringLiteral("Cannot Display Custom Properties.  There Are None Defined.  Use "
                                               "Setup To Define Custom Properties.");
        ShowErrorMessage(refusal);
        return refusal;
    }
    window.LoadData();
    DialogSeam::execDialog(&window);
    return QString();
}

void openImportCustomValues(QWidget *owner, const DialogData &data, CustomValueArray &values)
{
    frmqdImportCustom window(owner);
    // The caller's values are handed to the window before Init, so it opens with the last
    // opening's values.
    openDialogOn(data, window, [&values](frmqdImportCustom &d) {
        d.xIn(values);
        d.Init();
    });
    // A cancelled window leaves the caller's values untouched.
    if (!window.Cancelled())
        values = window.xOut();
}

static QList<SelectedContact> selectedContacts(const frmQDMain &window)
{
    QList<SelectedContact> contacts;
    // Row numbers index the member list model; the contacts keep the order the selection returns
    // them in.
    for (int r : window.ListView1->selectedRowNumbers()) {
        const MemberListRow &row = window.memberList()->row(r);
        contacts.append({row.text(MemberListRow::Account), row.text(MemberListRow::Email),
                         row.text(MemberListRow::Client)});
    }
    return contacts;
}

void ConnectCustomPropertyCommands(frmQDMain &window)
{
    frmQDMain *w = &window;
    w->commands().handle(QStringLiteral("mnuSetup_CustomFields"), [w] { openCustomFieldDefinitions(w); });
    w->commands().handle(QStringLiteral("mnuListMemberOps_SetProperties"),
                         [w] { openSetProperties(w, selectedContacts(*w)); });
    // The import preview reaches the custom values window through this hook.
    ImportHooks::customValues = openImportCustomValues;
}
