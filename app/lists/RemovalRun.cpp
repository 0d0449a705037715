#include "app/lists/RemovalRun.h"

#include "hbQDSupport/records/ContactQueries.h"
#include "hbQDSupport/db/Connection.h"
#include "hbQDSupport/db/FoldedMatch.h"
#include "hbQDSupport/db/Recordset.h"

namespace {

QStringList accountsWithAddress(const std::shared_ptr<db::Connection> &connection, const QString &address)
{
    // Materialised: the deletes that follow write to the table read here.
    const db::FoldedMatch::Condition match = db::FoldedMatch::equals(QStringLiteral("EMail"), address);
    db::Recordset found;
    found.Open(QStringLiteral("SELECT Account FROM qdclients WHERE ") + match.sql, connection, match.params,
               db::adOpenStatic);
    QStringList accounts;
    for (; !found.Eof(); found.MoveNext())
        accounts << found.Fields(0).toString();
    return accounts;
}

} // namespace

int runRemovals(const std::shared_ptr<db::Connection> &connection, const QStringList &rows,
                const RemovalTargets &targets, const RemovalProgress &progress)
{
    const ContactQueries contacts(connection);
    db::Transaction transaction(*connection);
    int processed = 0;
    const int total = int(rows.size());
    for (int i = 0; i < total; ++i) {
        if (progress)
            progress(i + 1, total);
        const QString address = rows[i].trimmed();
        if (address.isEmpty())
            continue;
        ++processed;
        const QStringList accounts = accountsWithAddress(connection, address);
        if (targets.masterList) {
            contacts.deleteContacts(accounts);
            continue;
        }
        for (const QString &account : accounts) {
            for (const QString &campaign : targets.campaignKeys) {
                connection->Execute(
                    QStringLiteral("DELETE FROM qdclientsmrktcmp WHERE Account = ? AND CampaignRecID = ?;"),
                    {account, campaign});
                connection->Execute(QStringLiteral("DELETE FROM qdsentitems WHERE Account = ? AND CampaignRecID = ?;"),
                                    {account, campaign});
            }
        }
    }
    transaction.commit();
    return processed;
}
