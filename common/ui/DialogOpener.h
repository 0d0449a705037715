#pragma once

#include "common/ApplicationContext.h"
#include "common/ui/DialogSeam.h"

#include <memory>

namespace db {
class Connection;
}
class idgen;

// The one way a window opens a dialog: the dialog gets the connection and
// record-ID generator it is to work on, the caller sets its keys, the
// dialog loads and then runs modally through the dialog seam (so tests can
// answer it). Opening a dialog by hand invites the forgotten hand-over that
// leaves a dialog on an unopened connection.
struct DialogData {
    std::shared_ptr<db::Connection> connection;
    std::shared_ptr<idgen> idGenerator;

    // The program's one connection and generator.
    static DialogData shared()
    {
        return {ApplicationContext::DbConnection(), ApplicationContext::RecordIdGenerator()};
    }
};

struct NoDialogKeys {
    template <class Dialog>
    void operator()(Dialog &) const
    {
    }
};

// Hands over, sets the keys and loads as openDialogOn below, but shows the
// loaded dialog only when mayShow (given the dialog) agrees, having said why
// not; 0 (rejected) when it is not shown.
template <class Dialog, class SetKeys, class MayShow>
int openDialogIf(const DialogData &data, Dialog &dialog, SetKeys &&setKeys, MayShow &&mayShow)
{
    dialog.setConnection(data.connection);
    dialog.setIDGenerator(data.idGenerator);
    setKeys(dialog);
    dialog.LoadData();
    return mayShow(dialog) ? DialogSeam::execDialog(&dialog) : 0;
}

// Returns what the dialog's exec returned; the caller reads the dialog's
// results (Cancelled, a selection) afterwards. A dialog opened from another
// dialog passes that one's dialogData(), so both work on the same file.
template <class Dialog, class SetKeys = NoDialogKeys>
int openDialogOn(const DialogData &data, Dialog &dialog, SetKeys &&setKeys = {})
{
    return openDialogIf(data, dialog, std::forward<SetKeys>(setKeys), [](Dialog &) { return true; });
}

// The same on the program's one connection and generator.
template <class Dialog, class SetKeys = NoDialogKeys>
int openDialog(Dialog &dialog, SetKeys &&setKeys = {})
{
    return openDialogOn(DialogData::shared(), dialog, std::forward<SetKeys>(setKeys));
}
