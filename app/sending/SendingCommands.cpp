#include "app/sending/SendingCommands.h"

#include "app/sending/SendingGuard.h"
#include "app/sending/frmProcessMultiple.h"
#include "app/sending/frmProcessSingle.h"
#include "app/sending/frmSendMail.h"
#include "app/shell/TreeNodeKeys.h"
#include "app/shell/frmQDMain.h"
#include "common/ApplicationContext.h"
#include "common/GeneralModule.h"
#include "common/ui/DialogHelpers.h"
#include "common/ui/DialogSeam.h"

#include <QAction>
#include <QCoreApplication>
#include <QToolBar>
#include <QTreeWidget>
#include <memory>

namespace {

// Shows a processing dialog and, when it hands back a queue, sends it.
template <typename Dialog>
void processThenSend(QWidget *owner, std::unique_ptr<Dialog> dialog)
{
    dialog->setConnection(ApplicationContext::DbConnection());
    dialog->setIDGenerator(ApplicationContext::RecordIdGenerator());
    dialog->LoadData();
    DialogSeam::execDialog(dialog.get());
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

QAction *toolbarEntry(const frmQDMain &window, const QString &caption)
{
    for (QAction *action : window.Toolbar1->actions())
        if (action->text() == caption)
            return action;
    return nullptr;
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
    auto dialog = std::make_unique<frmProcessSingle>(owner);
    dialog->setCurrentNode(campaignKey, campaignName);
    processThenSend(owner, std::move(dialog));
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
    QObject::connect(w->mnuListOps_ProcessCampaign, &QAction::triggered, w, [w] {
        const QTreeWidgetItem *node = w->TreeView1->currentItem();
        if (!node || w->IsRootNodeSelected() || w->IsMasterListSelected()) {
            ShowErrorMessage(QStringLiteral("Cannot Process Campaign.  Selected Item Is Not An Email Campaign."));
            return;
        }
        ProcessCampaign(w, node->data(0, NodeKeyRole).toString(), node->text(0));
    });
    QAction *processAll = toolbarEntry(window, QStringLiteral("Process"));
    if (processAll)
        QObject::connect(processAll, &QAction::triggered, w, [w] { ProcessCampaigns(w); });
    followSendingState({w->mnuListOps_ProcessCampaign, processAll});
}
