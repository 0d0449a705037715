#include "app/shell/MemberClipboardCommands.h"

#include "app/shell/CampaignTree.h"
#include "common/ui/CommandTable.h"
#include "app/shell/MemberClipboard.h"
#include "app/shell/MemberList.h"
#include "app/shell/MemberListModel.h"
#include "app/shell/TreeNodeKeys.h"
#include "app/shell/frmQDMain.h"
#include "app/shell/hbQDModule.h"
#include "common/ApplicationContext.h"
#include "common/GeneralModule.h"
#include "hbQDSupport/core/HbqdError.h"
#include "common/qddragdrop.h"
#include "common/ui/DialogHelpers.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QProgressBar>
#include <QTreeWidgetItem>

namespace {

QStringList fieldOf(const frmQDMain &window, const QList<int> &rows, MemberListRow::Field field)
{
    QStringList values;
    for (int row : rows)
        values << window.memberList()->row(row).text(field);
    return values;
}

const QString NotCompatible = QStringLiteral("Cannot Paste Data.  Clipboard Data Not Compatible.");

// While a drop works, the progress bar stands in the status bar's place.
MemberClipboard::Progress showProgress(frmQDMain &window)
{
    window.setStatusText(QString());
    return [bar = window.pbar1](int done, int total) { SetProgressPercent(bar, done, total); };
}

void endProgress(frmQDMain &window)
{
    window.pbar1->hide();
    window.setStatusText(QStringLiteral("Count: ") + QString::number(window.memberList()->rowCount()));
}

// The row of a member a drop added: key, address, website, contact date,
// client, the date and the Account; the other columns wait for the next fill.
void appendDroppedRow(MemberListModel &rows, const MemberClipboard::DroppedMember &m)
{
    // The texts live here while the row copies them into the list.
    const QByteArray key = m.key.toUtf8(), email = m.email.toUtf8(), contactDate = m.contactDate.toUtf8(),
                     company = m.company.toUtf8(), first = m.first.toUtf8(), last = m.last.toUtf8(),
                     middle = m.middle.toUtf8(), effective = m.effectiveDate.toUtf8(), account = m.account.toUtf8();
    MemberListRow::Source s{};
    s.key = key;
    s.email = email;
    s.contactDate = contactDate;
    s.company = company;
    s.first = first;
    s.last = last;
    s.middle = middle;
    s.effectiveDate = effective;
    s.account = account;
    rows.appendRow(s);
}

} // namespace

void copyMembers(frmQDMain &window)
{
    const QString xml = MemberClipboard::memberListXml(fieldOf(window, window.ListView1->selectedRowNumbers(), MemberListRow::Email));
    QGuiApplication::clipboard()->clear();
    QGuiApplication::clipboard()->setText(xml);
}

void cutMembers(frmQDMain &window)
{
    if (window.IsMasterListSelected()) {
        ShowErrorMessage(QStringLiteral("Cannot Cut Master List."));
        return;
    }
    if (window.IsRootNodeSelected())
        return;
    const QList<int> rows = window.ListView1->selectedRowNumbers();
    const QString key = window.selectedKey();
    const QString xml = MemberClipboard::memberListXml(fieldOf(window, rows, MemberListRow::Email));
    ShowWaitPointer();
    try {
        MemberClipboard::removeMemberships(ApplicationContext::DbConnection(), key,
                                           fieldOf(window, rows, MemberListRow::Key));
    } catch (const HbqdError &e) {
        ShowNormalPointer();
        ShowErrorMessage(QStringLiteral("Cannot Cut Members.  ") + e.message());
        return;
    }
    window.LoadList(key);
    ShowNormalPointer();
    QGuiApplication::clipboard()->setText(xml);
}

void pasteMembers(frmQDMain &window)
{
    if (window.IsMasterListSelected()) {
        ShowErrorMessage(QStringLiteral("Cannot Paste Into Master List.  Please Use Import Feature Instead."));
        return;
    }
    if (window.IsRootNodeSelected())
        return;
    const QString key = window.selectedKey();
    const std::optional<QStringList> addresses =
        MemberClipboard::readMemberListXml(QGuiApplication::clipboard()->text());
    if (!addresses) {
        ShowErrorMessage(NotCompatible);
        return;
    }
    ShowWaitPointer();
    try {
        MemberClipboard::pasteAddresses(ApplicationContext::DbConnection(), ApplicationContext::RecordIdGenerator(),
                                        key, *addresses);
    } catch (const HbqdError &e) {
        // The data was fine; the database said no.
        ShowNormalPointer();
        ShowErrorMessage(QStringLiteral("Cannot Paste Data.  Nothing Has Been Pasted.  ") + e.message());
        return;
    }
    window.LoadList(key);
    ShowNormalPointer();
}

void dropMembersOnNode(frmQDMain &window, QTreeWidgetItem *target, const QMimeData *data)
{
    // Only rows dragged from this window's list: text from elsewhere adds nothing.
    if (!target || !window.ListView1->isOwnDrag(data))
        return;
    const QString targetKey = target->data(0, NodeKeyRole).toString();
    if (targetKey.compare(MasterListKey, Qt::CaseInsensitive) == 0) {
        ShowErrorMessage(QStringLiteral("Cannot Copy Selections Into Master List."));
        return;
    }
    if (targetKey.compare(RootNodeKey, Qt::CaseInsensitive) == 0)
        return;
    if (targetKey.compare(window.selectedKey(), Qt::CaseInsensitive) == 0) {
        ShowErrorMessage(QStringLiteral("Cannot Copy Selections.  Source and Target Lists Are The Same."));
        return;
    }
    const QString before = window.statusText();
    ShowWaitPointer();
    QString failure;
    try {
        MemberClipboard::addAccounts(ApplicationContext::DbConnection(), ApplicationContext::RecordIdGenerator(),
                                     targetKey, fieldOf(window, window.ListView1->selectedRowNumbers(), MemberListRow::Account),
                                     showProgress(window));
    } catch (const HbqdError &e) {
        failure = e.message();
    }
    window.pbar1->hide();
    window.setStatusText(before);
    ShowNormalPointer();
    if (!failure.isEmpty())
        ShowErrorMessage(QStringLiteral("Cannot Copy Selections.  ") + failure);
}

void dropTextOnMemberList(frmQDMain &window, const QMimeData *data)
{
    const QString listKey = window.selectedKey();
    if (listKey.isEmpty() || window.IsRootNodeSelected())
        return;
    qddragdrop extractor;
    extractor.setData(data);
    extractor.GetData();
    if (extractor.Items().isEmpty())
        return;
    ShowWaitPointer();
    std::vector<MemberClipboard::DroppedMember> added;
    QString failure;
    try {
        added = MemberClipboard::dropAddresses(ApplicationContext::DbConnection(),
                                               ApplicationContext::RecordIdGenerator(), listKey, extractor.Items(),
                                               showProgress(window));
    } catch (const HbqdError &e) {
        failure = e.message();
    }
    MemberListModel &rows = *window.memberList();
    for (const MemberClipboard::DroppedMember &member : added)
        appendDroppedRow(rows, member);
    if (!added.empty())
        window.ListView1->scrollTo(rows.index(rows.rowCount() - 1, 0));
    endProgress(window);
    ShowNormalPointer();
    if (!failure.isEmpty())
        ShowErrorMessage(QStringLiteral("Cannot Add Dropped Addresses.  ") + failure);
}

void ConnectMemberClipboardCommands(frmQDMain &window)
{
    frmQDMain *w = &window;
    CommandTable &commands = window.commands();
    commands.handle(QStringLiteral("mnuListMemberOps_Copy"), [w] { copyMembers(*w); });
    commands.handle(QStringLiteral("mnuListMemberOps_Cut"), [w] { cutMembers(*w); });
    commands.handle(QStringLiteral("mnuListMemberOps_Paste"), [w] { pasteMembers(*w); });
    QObject::connect(w->TreeView1, &CampaignTree::membersDropped, w,
                     [w](QTreeWidgetItem *target, const QMimeData *data) { dropMembersOnNode(*w, target, data); });
    QObject::connect(w->ListView1, &MemberList::textDropped, w,
                     [w](const QMimeData *data) { dropTextOnMemberList(*w, data); });
}
