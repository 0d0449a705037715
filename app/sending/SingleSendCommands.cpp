#include "app/sending/SingleSendCommands.h"

#include "app/campaigns/CampaignSends.h"
#include "app/contacts/ContactSends.h"
#include "app/sending/SingleSendOpener.h"
#include "common/ui/CommandTable.h"
#include "app/shell/MemberList.h"
#include "app/shell/MemberListModel.h"
#include "app/shell/MemberListRow.h"
#include "app/shell/frmQDMain.h"
#include "common/ui/DialogHelpers.h"

namespace {

// The selected member's address; a list with rows but no current row offers
// its first member, an empty list no address.
QString selectedMemberEmail(const frmQDMain &window)
{
    const MemberListModel *rows = window.memberList();
    // The root shows no list: its hidden rows offer no address.
    if (rows->rowCount() == 0 || window.ListView1->isHidden())
        return QString();
    const int current = window.ListView1->currentRowNumber();
    return rows->row(current >= 0 ? current : 0).text(MemberListRow::Email);
}

} // namespace

void ConnectSingleSendCommands(frmQDMain &window)
{
    frmQDMain *w = &window;
    CommandTable &commands = w->commands();
    commands.handle(QStringLiteral("mnuListMemberOps_SendPreset"), [w] {
        ShowWaitPointer();
        openSingleSend(w, selectedMemberEmail(*w));
    });
    // F1 and the toolbar's Single start from no address, whatever row is current.
    commands.handle(QStringLiteral("mnuTools_SendPreset"), [w] {
        w->ListView1->clearSelection();
        ShowWaitPointer();
        openSingleSend(w, QString());
    });
    commands.handle(QStringLiteral("mnuSetup_SingleMessageConfig"), [w] { openSingleSendConfig(w); });

    // The contact editor's Preset and the search window's single send; the
    // contact's campaign history sends one of the campaign's messages.
    ContactSends::singleSend = [](QWidget *owner, const QString &email) { openSingleSend(owner, email); };
    CampaignSends::singleSend = openSingleSendOn;
}
