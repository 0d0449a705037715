#pragma once

#include <QString>

class QWidget;
class frmQDMain;

// Opens the import chooser modally over the owner, with the tree node whose
// key preselects the target list.
void openImportChooser(QWidget *owner, const QString &currentNodeKey);

// Gives the main window's import entries their handler (File > Import
// Contacts, the toolbar's Import, the member list's and the campaign list's
// Import Contacts): the chooser for the node selected in the campaign tree,
// whatever it is. The import folder's own sources need no registration: the
// chooser runs them itself.
void ConnectImportCommands(frmQDMain &window);
