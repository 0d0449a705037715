#pragma once

class QWidget;

// The opener of the SMTP account wizard, for the main window's
// "Configure EMail Accounts" entry.

// Shows the account wizard modally over the owner, on the application's
// connection; it saves by itself and nothing is read back.
void openSmtpAccounts(QWidget *owner);
