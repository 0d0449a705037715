#include "app/sending/SendingCommands.h"

#include "app/contacts/ContactSends.h"
#include "app/sending/RecipientSend.h"
#include "app/sending/SendingGuard.h"
#include "app/sending/frmProcessMultiple.h"
#include "app/sending/frmProcessSingle.h"
#include "app/sending/frmSendMail.h"
#include "app/shell/CampaignTree.h"
#include "common/ui/CommandTable.h"
#include "app/shell/MemberList.h"
#include "app/shell/MemberListModel.h"
#include "app/shell/frmQDMain.h"
#include "app/shell/hbQDModule.h"
#include "common/ApplicationContext.h"
#include "common/GeneralModule.h"
#include "common/ui/DialogHelpers.h"
#include "common/ui/DialogOpener.h"
#include "common/ui/MailProgramMessage.h"
#include "common/ui/MailtoLink.h"

#include <QAction>
#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QProgressBar>
#include <QStatusBar>
#include <QTreeWidget>
#include <algorithm>
#include <memory>

namespace {

// Shows a processing dialog and, when it hands back a queue, sends it.
// The queue lock is held from before the first line is written until the
// send has ended, so no other program writes or sends the queue in between.
template <typename Dialog, typename SetKeys = NoDialogKeys>
void processThenSend(QWidget *owner, std::unique_ptr<Dialog> dialog, SetKeys &&setKeys = {})
{
    const std::unique_ptr<QueueLock> lock = takeQueueLock();
    if (!lock)
        return;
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

RecipientLine recipientOf(const MemberListRow &row)
{
    using F = MemberListRow;
    return {row.text(F::Account),   row.text(F::Email),    row.text(F::Website),  row.text(F::Effective),
            row.text(F::Client),    row.text(F::Address),  row.text(F::City),     row.text(F::State),
            row.text(F::Country),   row.text(F::Postal),   row.text(F::MainPhone), row.text(F::AltPhone),
            row.text(F::CellPhone), row.text(F::Fax)};
}

// The selected members, with the progress bar in the status bar's place
// showing how far through the whole list the walk is.
QList<RecipientLine> selectedRecipients(frmQDMain &window)
{
    const MemberListModel *members = window.memberList();
    const int total = members->rowCount();
    QList<RecipientLine> lines;
    window.StatusBar1->hide();
    window.pbar1->show();
    for (int row : window.ListView1->selectedRowNumbers()) {
        SetProgressPercent(window.pbar1, row + 1, total);
        lines << recipientOf(members->row(row));
    }
    window.pbar1->hide();
    window.StatusBar1->show();
    return lines;
}

void sendToSelectedMembers(frmQDMain &window, RecipientSendKind kind)
{
    if (refuseWhileSending())
        return;
    ShowWaitPointer();
    sendToRecipients(&window, kind, selectedRecipients(window));
}

QStringList selectedAddresses(const frmQDMain &window)
{
    QStringList addresses;
    for (int row : window.ListView1->selectedRowNumbers())
        addresses << window.memberList()->row(row).text(MemberListRow::Email);
    return addresses;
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

    commands.handle(QStringLiteral("mnuListMemberOps_SendBulk"),
                    [w] { sendToSelectedMembers(*w, RecipientSendKind::Bulk); });
    commands.handle(QStringLiteral("mnuListMemberOps_SendQuickText"),
                    [w] { sendToSelectedMembers(*w, RecipientSendKind::QuickText); });
    commands.handle(QStringLiteral("mnuTools_SendQuickText"),
                    [w] { sendToSelectedMembers(*w, RecipientSendKind::QuickText); });
    commands.handle(QStringLiteral("mnuListMemberOps_SendByDefault"), [w] {
        ShowWaitPointer();
        QCoreApplication::processEvents();
        const QStringList addresses = selectedAddresses(*w);
        ShowNormalPointer();
        openMailtoLink(w, addresses);
    });
    commands.handle(QStringLiteral("mnuListMemberOps_SendByOutlook"), [w] {
        ShowWaitPointer();
        const QStringList addresses = selectedAddresses(*w);
        ShowNormalPointer();
        MailProgramMessage::compose(addresses);
    });

    // The contact search window's bulk and quick text sends.
    ContactSends::recipientsSend = sendToRecipients;

    followSendingState({commands.action(QStringLiteral("mnuListOps_ProcessCampaign")),
                        commands.action(QStringLiteral("mnuTools_ProcessCampaigns")),
                        commands.action(QStringLiteral("Toolbar1_Process")),
                        commands.action(QStringLiteral("mnuListMemberOps_SendBulk")),
                        commands.action(QStringLiteral("mnuListMemberOps_SendQuickText")),
                        commands.action(QStringLiteral("mnuTools_SendBulk")),
                        commands.action(QStringLiteral("mnuTools_SendQuickText")),
                        commands.action(QStringLiteral("Toolbar1_Bulk"))});
}
