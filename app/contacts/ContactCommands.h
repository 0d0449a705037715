#pragma once

#include <QString>

class frmQDMain;
class frmqdFindItem;

// Gives the main window's contact commands their handlers: the new-contact
// entries and Member Properties (the contact editor), the member list's
// Delete and Delete All (the one contact delete, or the removal from one
// list), and the commands that set a date or an address field on the
// selected members; and Find Contact (the search window).
void ConnectContactCommands(frmQDMain &window);

// Opens the contact editor for a contact (empty for a new one), from the
// list with the given key (empty for none).
void OpenContactEditor(frmQDMain &window, const QString &account, const QString &listKey);

// Shows the search window, made on first use with the main window as its
// owner and kept (hidden between uses) until the program ends.
frmqdFindItem *OpenFindWindow(frmQDMain &window);
