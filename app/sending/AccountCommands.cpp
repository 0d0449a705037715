#include "app/sending/AccountCommands.h"

#include "app/sending/frmAccountConfig.h"
#include "common/ui/DialogHelpers.h"
#include "common/ui/DialogOpener.h"

void openSmtpAccounts(QWidget *owner)
{
    ShowWaitPointer();
    frmAccountConfig config(owner);
    openDialog(config);
}
