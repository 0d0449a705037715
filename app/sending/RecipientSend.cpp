#include "app/sending/RecipientSend.h"

#include "app/sending/SendingCommands.h"
#include "app/sending/SendingGuard.h"
#include "app/sending/frmBulkSend.h"
#include "app/sending/frmqdQuickSendText.h"
#include "common/ui/DialogHelpers.h"
#include "common/ui/DialogOpener.h"

#include <QCoreApplication>
#include <memory>

namespace {

// LoadData comes before the first AddLine.
template <class Dialog>
std::unique_ptr<RecipientSendDialog> loadedDialog(QWidget *owner)
{
    auto dialog = std::make_unique<Dialog>(owner);
    const DialogData data = DialogData::shared();
    dialog->setConnection(data.connection);
    dialog->setIDGenerator(data.idGenerator);
    dialog->LoadData();
    return dialog;
}

} // namespace

void sendToRecipients(QWidget *owner, RecipientSendKind kind, const QList<RecipientLine> &lines)
{
    // Held until the send has ended: no other program writes the queue between.
    const std::unique_ptr<QueueLock> lock = takeQueueLock();
    if (!lock)
        return;
    ShowWaitPointer();
    std::unique_ptr<RecipientSendDialog> dialog = kind == RecipientSendKind::Bulk
                                                      ? loadedDialog<frmBulkSend>(owner)
                                                      : loadedDialog<frmqdQuickSendText>(owner);
    for (const RecipientLine &line : lines)
        dialog->AddLine(line);
    DialogSeam::execDialog(dialog.get());
    const bool cancelled = dialog->Cancelled();
    const SendQueueRequest request = dialog->request();
    dialog.reset();
    QCoreApplication::processEvents();
    if (!cancelled) {
        ShowWaitPointer();
        SendMessageQueue(owner, request);
    }
    ShowNormalPointer();
}
