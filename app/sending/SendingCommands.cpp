#include "app/sending/SendingCommands.h"

#include "app/sending/SendingGuard.h"
#include "app/sending/frmProcessMultiple.h"
#include "app/sending/frmProcessSingle.h"
#include "app/sending/frmSendMail.h"
#include "app/shell/CampaignTree.h"
#include "app/shell/CommandTable.h"
#include "app/shell/frmQDMain.h"
#include "common/ApplicationContext.h"
#include "common/GeneralModule.h"
#include "common/ui/DialogHelpers.h"
#include "common/ui/DialogOpener.h"

#include <QAction>
#include <QCoreApplication>
#include <QTreeWidget>
#include <memory>

namespace {

// Shows a processing dialog and, when it hands back a queue, sends it.
template <typename Dialog, typename SetKeys = NoDialogKeys>
void processThenSend(QWidget *owner, std::unique_ptr<Dialog> dialog, SetKeys &&setKeys = {})
{
    openDialog(*dialog, std::forward<SetKeys>(setKeys));
    const bool cancelled = dialog->Cancelled();
    const SendQueueRequest request = dialog->request();
    dialog.reset();
    if (!cancelled)
        SendMessageQueue(owner, request);
    ShowNormalPointer();
    QCoreApplication::processEvents();
}

// Entries that write the queue are unavailable while a send runs; each
// keeps its own tool tip for when the send has ended.
void followSendingState(const QList<QAction *> &entries)
{
    for (QAction *entry : entries) {
        if (!entry)
            continue;
        const QString ownTip = entry->toolTip();
        QObject::connect(&SendingGuard::instance(), &SendingGuard::sendingChanged, entry,
                         [entry, ownTip](bool sending) {
                             entry->setEnabled(!sending);
                             entry->setToolTip(sending ? SendingGuard::busyText() : ownTip);
                         });
    }
}

} // namespace

void SendMessageQueue(QWidget *owner, const SendQueueRequest &request)
{
    if (refuseWhileSending())
        return;
    auto *window = new frmSendMail(owner);
    window->setConnection(ApplicationContext::DbConnection());
    window->setIDGenerator(ApplicationContext::RecordIdGenerator());
    window->setMessageQueueFileName(request.MessageQueueFileName);
    window->setMailAccountRecID(request.MailAccountRecID);
    window->setSaveHistory(request.SaveHistory);
    window->show();
    window->SendQueue();
}

void ProcessCampaign(QWidget *owner, const QString &campaignKey, const QString &campaignName)
{
    if (refuseWhileSending())
        return;
    ShowWaitPointer();
    processThenSend(owner, std::make_unique<frmProcessSingle>(owner),
                    [&](frmProcessSingle &d) { d.setCurrentNode(campaignKey, campaignName); });
}

void ProcessCampaigns(QWidget *owner)
{
    if (refuseWhileSending())
        return;
    ShowWaitPointer();
    processThenSend(owner, std::make_unique<frmProcessMultiple>(owner));
}

void ConnectSendingCommands(frmQDMain &window)
{
    frmQDMain *w = &window;
    CommandTable &commands = w->commands();
    commands.handle(QStringLiteral("mnuListOps_ProcessCampaign"), [w] {
        const QTreeWidgetItem *node = w->TreeView1->currentItem();
        if (!node || w->IsRootNodeSelected() || w->IsMasterListSelected()) {
            ShowErrorMessage(QStringLiteral("Cannot Process Campaign.  Selected Item Is Not An Email Campaign."));
            return;
        }
        ProcessCampaign(w, w->selectedKey(), node->text(0));
    });
    commands.handle(QStringLiteral("mnuTools_ProcessCampaigns"), [w] { ProcessCampaigns(w); });
    followSendingState({commands.action(QStringLiteral("mnuListOps_ProcessCampaign")),
                        commands.action(QStringLiteral("mnuTools_ProcessCampaigns")),
                        commands.action(QStringLiteral("Toolbar1_Process"))});
}
