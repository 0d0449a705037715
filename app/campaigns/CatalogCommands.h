#pragma once

#include <QString>
#include <QStringList>

class QWidget;
class frmQDMain;

// The main program's commands for the message catalog and the printable
// reports, opened on the application's connection.

// The catalog list "File Catalog", modal over the owner.
void openMessageCatalog(QWidget *owner);

// Asks "Confirm Printing Report?", writes the report of this code ("~tmpreport.htm"
// in the data folder) and hands it to the desktop's browser. Codes 1 to 3 list
// the accounts given, in their order; listName names the list (1 and 2).
// A report that could not be written is shown as an error and nothing opens.
// True when a report was written and handed on.
bool runReport(qint16 code, const QStringList &accounts = {}, const QString &listName = {});

// The listing of the current list (code 1): refused with an error while the
// campaign tree's root node, which holds no list, is the current node.
bool printCurrentList(const QString &nodeKey, const QString &listName, const QStringList &accounts);

// The main window's reports: the member list's every account ("Print
// Contacts", code 1) or its selected ones ("Print Selected Members", code 2),
// top to bottom, under the selected list's name; and the campaign summary (16).
bool printMemberList(frmQDMain &window);
bool printSelectedMembers(frmQDMain &window);
bool printCampaignSummary();

// Connects the main window's entries that print and open the catalog.
void ConnectCatalogCommands(frmQDMain &window);
