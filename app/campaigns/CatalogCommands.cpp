#include "app/campaigns/CatalogCommands.h"

#include "app/campaigns/frmqdCatalogList.h"
#include "app/contacts/ContactListing.h"
#include "app/campaigns/qdreport.h"
#include "app/shell/CampaignTree.h"
#include "common/ui/CommandTable.h"
#include "app/shell/MemberList.h"
#include "app/shell/MemberListModel.h"
#include "app/shell/TreeNodeKeys.h"
#include "app/shell/frmQDMain.h"
#include "common/ApplicationContext.h"
#include "common/GeneralModule.h"
#include "common/ui/DialogHelpers.h"
#include "common/ui/DialogOpener.h"

#include <QItemSelectionModel>
#include <QUrl>
#include <algorithm>
#include <numeric>

namespace {

// No selected node holds no list, as the root does not.
QString selectedNodeKey(const frmQDMain &window)
{
    const QString key = window.selectedKey();
    return key.isEmpty() ? RootNodeKey : key;
}

QString selectedNodeText(const frmQDMain &window)
{
    const QTreeWidgetItem *node = window.TreeView1->currentItem();
    return node ? node->text(0) : QString();
}

QStringList accountsOf(const frmQDMain &window, const QList<int> &rows)
{
    QStringList accounts;
    accounts.reserve(rows.size());
    for (int row : rows)
        accounts << window.memberList()->row(row).text(MemberListRow::Account);
    return accounts;
}

} // namespace

void openMessageCatalog(QWidget *owner)
{
    ShowWaitPointer();
    frmqdCatalogList catalog(owner);
    openDialog(catalog);
}

bool runReport(qint16 code, const QStringList &accounts, const QString &listName)
{
    if (!AskYesNo(QStringLiteral("Confirm Printing Report?")))
        return false;
    qdreport report;
    report.Connection = ApplicationContext::DbConnection();
    report.ListName = listName;
    report.Code = code;
    report.FileName = qdreport::defaultFileName();
    for (const QString &account : accounts)
        report.AddAccount(account);
    ShowWaitPointer();
    const bool written = report.Run();
    ShowNormalPointer();
    if (!written) {
        ShowErrorMessage(QStringLiteral("Cannot Print Report.  ") + report.ErrorMessage);
        return false;
    }
    OpenWithDesktop(QUrl::fromLocalFile(report.FileName), QStringLiteral("Cannot Show Report."));
    return true;
}

bool printCurrentList(const QString &nodeKey, const QString &listName, const QStringList &accounts)
{
    if (nodeKey.compare(RootNodeKey, Qt::CaseInsensitive) == 0) {
        ShowErrorMessage(QStringLiteral("Cannot Print Report.  No Current List Selected."));
        return false;
    }
    return runReport(1, accounts, listName);
}

bool printMemberList(frmQDMain &window)
{
    QList<int> rows(window.memberList()->rowCount());
    std::iota(rows.begin(), rows.end(), 0);
    return printCurrentList(selectedNodeKey(window), selectedNodeText(window), accountsOf(window, rows));
}

bool printSelectedMembers(frmQDMain &window)
{
    return runReport(2, accountsOf(window, window.ListView1->selectedRowNumbers()), selectedNodeText(window));
}

bool printCampaignSummary()
{
    return runReport(16);
}

void ConnectCatalogCommands(frmQDMain &window)
{
    frmQDMain *w = &window;
    CommandTable &commands = w->commands();
    // The toolbar's Catalog button runs the Setup entry; File > Print >
    // Member Listing runs the list popup's Print Contacts.
    commands.handle(QStringLiteral("mnuSetup_Catalog"), [w] { openMessageCatalog(w); });
    commands.handle(QStringLiteral("mnuFile_Printa_campaignsummary"), [] { printCampaignSummary(); });
    commands.handle(QStringLiteral("mnuListOps_Print"), [w] { printMemberList(*w); });
    commands.handle(QStringLiteral("mnuListMemberOps_Refresh"), [w] { printSelectedMembers(*w); });

    // The search window's Print.
    ContactListing::print = [](const QStringList &accounts) { runReport(3, accounts); };
}
