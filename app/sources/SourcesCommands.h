#pragma once

class frmQDMain;
class QWidget;

// The mail archive's commands: Setup's "Archive Mail Messages" and "Mail
// Message Archive Maintenance", and the contact editor's message history
// (connected to its "Messages" link here).
void ConnectSourcesCommands(frmQDMain &window);

// What the windows say when no mail store opens: the main window and the
// import chooser, and the contact editor.
inline constexpr const char *MailStoreStartFailure =
    "Error Opening Mail Store.  Choose The Folder Of Your Mail Program's Messages.";
inline constexpr const char *MessageHistoryStartFailure =
    "Error Opening Mail Store.  Ensure That Its Folder Exists On Your System.";

// Opens the archive or the maintenance window: the store is opened (asking
// for its folder when needed) and the window shown modally, or the failure
// said.
void openMailArchive(QWidget *owner);
void openMailArchiveMaintenance(QWidget *owner);
// The import chooser's source "Mail Program Mail And Contact Folders": the
// folder import window, registered in the chooser's table.
void registerMailFolderImport();
