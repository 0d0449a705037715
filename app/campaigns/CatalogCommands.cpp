#include "app/campaigns/CatalogCommands.h"

#include "app/campaigns/frmqdCatalogList.h"
#include "app/campaigns/qdreport.h"
#include "app/shell/TreeNodeKeys.h"
#include "common/ApplicationContext.h"
#include "common/GeneralModule.h"
#include "common/ui/DialogHelpers.h"
#include "common/ui/DialogSeam.h"

#include <QUrl>

void openMessageCatalog(QWidget *owner)
{
    ShowWaitPointer();
    frmqdCatalogList catalog(owner);
    catalog.setConnection(ApplicationContext::DbConnection());
    catalog.setIDGenerator(ApplicationContext::RecordIdGenerator());
    catalog.LoadData();
    DialogSeam::execDialog(&catalog);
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
    DialogSeam::openUrl(QUrl::fromLocalFile(report.FileName));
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
