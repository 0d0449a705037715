#include "app/sending/SingleSendOpener.h"

#include "app/sending/frmSingleSend.h"
#include "app/sending/frmSingleSendConfig.h"
#include "common/ui/DialogHelpers.h"
#include "common/ui/DialogOpener.h"

void openSingleSend(QWidget *owner, const QString &email)
{
    openSingleSend(owner, email, QString());
}

void openSingleSend(QWidget *owner, const QString &email, const QString &messageFile)
{
    openSingleSendOn(DialogData::shared(), owner, email, messageFile);
}

void openSingleSendOn(const DialogData &data, QWidget *owner, const QString &email, const QString &messageFile)
{
    ShowWaitPointer();
    frmSingleSend window(owner);
    openDialogOn(data, window, [&](frmSingleSend &w) {
        w.setEmail(email);
        w.setMessageFileName(messageFile);
    });
    ShowNormalPointer();
}

void openSingleSendConfig(QWidget *owner)
{
    ShowWaitPointer();
    frmSingleSendConfig window(owner);
    openDialog(window);
    ShowNormalPointer();
}
