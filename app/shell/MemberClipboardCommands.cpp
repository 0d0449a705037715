#include "app/shell/MemberClipboardCommands.h"

#include "app/shell/CommandTable.h"
#include "app/shell/MemberClipboard.h"
#include "app/shell/MemberList.h"
#include "app/shell/MemberListModel.h"
#include "app/shell/frmQDMain.h"
#include "common/ApplicationContext.h"
#include "common/GeneralModule.h"
#include "common/core/HbqdError.h"
#include "common/ui/DialogHelpers.h"

#include <QClipboard>
#include <QGuiApplication>
#include <algorithm>

namespace {

// The selected rows in list order.
QList<int> selectedRows(const frmQDMain &window)
{
    QList<int> rows;
    for (const QModelIndex &index : window.ListView1->selectionModel()->selectedRows())
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

QStringList fieldOf(const frmQDMain &window, const QList<int> &rows, MemberListRow::Field field)
{
    QStringList values;
    for (int row : rows)
        values << window.memberList()->row(row).text(field);
    return values;
}

const QString NotCompatible = QStringLiteral("Cannot Paste Data.  Clipboard Data Not Compatible.");

} // namespace

void copyMembers(frmQDMain &window)
{
    const QString xml = MemberClipboard::memberListXml(fieldOf(window, selectedRows(window), MemberListRow::Email));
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
    const QList<int> rows = selectedRows(window);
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
    } catch (const HbqdError &) {
        ShowNormalPointer();
        ShowErrorMessage(NotCompatible);
        return;
    }
    window.LoadList(key);
    ShowNormalPointer();
}

void ConnectMemberClipboardCommands(frmQDMain &window)
{
    frmQDMain *w = &window;
    CommandTable &commands = window.commands();
    commands.handle(QStringLiteral("mnuListMemberOps_Copy"), [w] { copyMembers(*w); });
    commands.handle(QStringLiteral("mnuListMemberOps_Cut"), [w] { cutMembers(*w); });
    commands.handle(QStringLiteral("mnuListMemberOps_Paste"), [w] { pasteMembers(*w); });
}
