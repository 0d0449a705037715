#pragma once

#include <QString>

class frmQDMain;

// What a window does after it has changed the members of a list: the main
// window shows that list again. The master list is read whole, any other key
// as a campaign's members (a campaign deleted meanwhile gives an empty list),
// and the root has no list to reload. No account is passed for reselection.

// Reloads the list with this key.
void reloadList(frmQDMain &window, const QString &key);
// Reloads the list the campaign tree has selected.
void reloadSelectedList(frmQDMain &window);
// The same on the program's main window; nothing when there is none (a
// dialog opened on its own, as in a test).
void reloadSelectedList();
