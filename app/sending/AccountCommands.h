#pragma once

class QWidget;
class frmQDMain;

// The opener of the SMTP account wizard and the main window's
// "Configure EMail Accounts" entry that runs it.

// Shows the account wizard modally over the owner, on the application's
// connection; it saves by itself and nothing is read back.
void openSmtpAccounts(QWidget *owner);
// Gives the main window's mnuSetup_EmailConfig its handler.
void ConnectAccountCommands(frmQDMain &window);
