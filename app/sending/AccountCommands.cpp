#include "app/sending/AccountCommands.h"

#include "app/sending/frmAccountConfig.h"
#include "common/ui/CommandTable.h"
#include "app/shell/frmQDMain.h"
#include "common/ui/DialogHelpers.h"
#include "common/ui/DialogOpener.h"

void openSmtpAccounts(QWidget *owner)
{
    ShowWaitPointer();
    frmAccountConfig config(owner);
    openDialog(config);
}

void ConnectAccountCommands(frmQDMain &window)
{
    frmQDMain *w = &window;
    w->commands().handle(QStringLiteral("mnuSetup_EmailConfig"), [w] { openSmtpAccounts(w); });
}
