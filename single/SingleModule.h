#pragma once

#include <QString>

class QWidget;

// The single-send program's start and the questions and notices of its
// window, asked in its own "Confirm Action" dialog (frmDialog).
namespace SingleModule {

// Sets the program's values, opens the contact database the main program
// made and shows the single-send window. A database that cannot be opened
// (a missing one included: this program never makes one) is told in the
// error box, and false is returned with no window shown.
bool Main();

// A Yes/No question; true only for Yes (closing the dialog counts as No).
// With an anchor the dialog stands centred over the anchor's window when it
// fits there on that window's screen, else where it loaded (centred).
bool ConfirmAction(const QString &message, QWidget *anchor = nullptr);
// A notice with one OK button, placed as ConfirmAction's question.
void ShowDialogMessage(const QString &message, QWidget *anchor = nullptr);

} // namespace SingleModule
