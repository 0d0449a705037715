#include "app/sending/AccountCommands.h"

#include "app/sending/frmAccountConfig.h"
#include "common/ApplicationContext.h"
#include "common/ui/DialogHelpers.h"
#include "common/ui/DialogSeam.h"

void openSmtpAccounts(QWidget *owner)
{
    ShowWaitPointer();
    frmAccountConfig config(owner);
    config.setConnection(ApplicationContext::DbConnection());
    config.setIDGenerator(ApplicationContext::RecordIdGenerator());
    config.LoadData();
    DialogSeam::execDialog(&config);
}
