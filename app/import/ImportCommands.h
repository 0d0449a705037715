#pragma once

#include <QString>

class QWidget;
class frmQDMain;

// Opens the import chooser modally over the owner, with the tree node whose
// key preselects the target list.
void openImportChooser(QWidget *owner, const QString &currentNodeKey);
// Opens the update chooser modally over the owner, with the tree node.
void openUpdateChooser(QWidget *owner, const QString &currentNodeKey);

// Puts the import folder's own file windows into the chooser's source
// table: the mapping wizards ("Comma Delimited File", "Tab Delimited File")
// and the file scanner ("Text or HTML Files Containing Email Addresses",
// "Outlook Express Message Files").
void registerFileSources();

// Gives the export dialog's "Harborlyn Import File Format" its window.
void registerHarborlynExport();

// Gives the main window's import entries their handler (File > Import
// Contacts, the toolbar's Import, the member list's and the campaign list's
// Import Contacts): the chooser for the node selected in the campaign tree,
// whatever it is; and Tools > Contact (List) Updates the update chooser.
// Registers the wizards among the chooser's sources and the Harborlyn
// System's export among the export formats.
void ConnectImportCommands(frmQDMain &window);
