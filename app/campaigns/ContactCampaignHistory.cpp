/*
 * Reads and writes one contact's sent status for each message of one campaign, as the DataArray
 * that the contact campaign history grid edits. Fill runs one statement that lists the campaign's
 * messages and, through an EXISTS subquery on qdsentitems, whether the contact has any sent row
 * for each message. StatusList supplies the drop-down's two values. Save takes the same array back
 * and, inside one transaction, deletes or adds qdsentitems rows row by row, tying each added row
 * to the campaign's latest run.
 */
#include "app/campaigns/ContactCampaignHistory.h"

#include "common/GeneralModule.h"
#include "hbQDSupport/core/HbqdError.h"
#include "hbQDSupport/db/Connection.h"
#include "hbQDSupport/db/Recordset.h"
#include "hbQDSupport/records/qdmrktcmphistory.h"
#include "hbQDSupport/records/qdsentitems.h"

namespace ContactCampaignHistory {

namespace {

// The messages and, per message, whether the contact has a sent row for it.
const QString MessagesSql = QStringLiteral(
    "SELECT i.RecID, i.CampaignRecID, i.Interval, i.Description, i.MessageFileName, "
    "EXISTS (SELECT 1 FROM qdsentitems AS s WHERE s.Account = ? AND s.CampaignRecID = ? "
    "AND s.CampaignItemRecID = i.RecID) "
    "FROM qdmrktcmpitems AS i WHERE i.CampaignRecID = ? ORDER BY i.Interval, i.rowid;");
// Any run's row counts, because the statement does not filter by HistoryRecID.
const QString SentRowSql = QStringLiteral(
    "SELECT RecID FROM qdsentitems WHERE Account = ? AND CampaignRecID = ? AND CampaignItemRecID = ? LIMIT 1;");
const QString DeleteSentSql =
    QStringLiteral("DELETE FROM qdsentitems WHERE Account = ? AND CampaignRecID = ? AND CampaignItemRecID = ?;");

// A Null cell comes back as empty text, so a row's keys and status are compared as strings.
QString cellText(const DataArray &rows, int row, int column)
{
    return NullToEmptyString(rows.value(row, column));
}

} // namespace

std::shared_ptr<DataArray> StatusList()
{
    auto list = std::make_shared<DataArray>(1, 2, 0, 0);
    list->setValue(1, 0, Sent);
    list->setValue(2, 0, NotSent);
    return list;
}

std::shared_ptr<DataArray> Fill(const std::shared_ptr<db::Connection> &connection, const QString &account,
                                const QString &campaignRecID)
{
    db::Recordset rs;
    // The account is bound first, for the subquery, then the campaign key twice: once for the
    // subquery and once for the outer WHERE. The static cursor lets RecordCount size the array
    // before the loop starts.
    rs.Open(MessagesSql, connection, QVariantList{account, campaignRecID, campaignRecID}, db::adOpenStatic);
    auto rows = std::make_shared<DataArray>(1, rs.RecordCount(), ItemColumn, LastColumn);
    for (int r = 1; !rs.Eof(); rs.MoveNext(), ++r) {
        rows->setValue(r, ItemColumn, NullToEmptyString(rs.Fields(0)));
        rows->setValue(r, CampaignColumn, NullToEmptyString(rs.Fields(1)));
        rows->setValue(r, AccountColumn, account);
        rows->setValue(r, IntervalColumn, NullToZero(rs.Fields(2)).toInt());
        rows->setValue(r, DescriptionColumn, NullToEmptyString(rs.Fields(3)));
        rows->setValue(r, FileColumn, NullToEmptyString(rs.Fields(4)));
        // EXISTS yields 1 or 0, so a message sent in any run reads SENT.
        rows->setValue(r, StatusColumn, rs.Fields(5).toInt() != 0 ? Sent : NotSent);
        rows->setValue(r, SendColumn, QStringLiteral("-1"));
        rows->setValue(r, ViewColumn, QStringLiteral("-1"));
    }
    return rows;
}

SaveResult Save(const std::shared_ptr<db::Connection> &connection, const std::shared_ptr<idgen> &generator,
                const QString &campaignRecID, const DataArray &rows)
{
    qdmrktcmphistory run;
    run.setConnection(connection);
    run.CampaignRecID = campaignRecID;
    run.LoadLatestByRunDate();
    // When no run is found the function returns before a transaction opens, so nothing is touched.
    if (run.IsNew())
        return SaveResult::NeverRun;

    db::Transaction transaction(*connection);
    // Added rows carry today's date at midnight; a save at 15:40, for example, records 00:00 of
    // that day.
    const QDateTime today(QDate::currentDate(), QTime(0, 0));
    for (int r = rows.lowerBound(DataArray::Rows); r <= rows.upperBound(DataArray::Rows); ++r) {
        const QVariantList keys{cellText(rows, r, AccountColumn), cellText(rows, r, CampaignColumn),
                                cellText(rows, r, ItemColumn)};
        if (cellText(rows, r, StatusColumn).compare(NotSent, Qt::CaseInsensitive) == 0) {
            connection->Execute(DeleteSentSql, keys);
            continue;
        }
        // A message already marked keeps its row, with its date and run.
        if (connection->HasRow(SentRowSql, keys))
            continue;
        qdsentitems sent;
        sent.setConnection(connection);
        sent.IDGenerator = generator;
        sent.Account = keys[0].toString();
        sent.CampaignRecID = keys[1].toString();
        sent.CampaignItemRecID = keys[2].toString();
        sent.SentDate = today;
        sent.HistoryRecID = run.RecID;
        if (!sent.SaveData())
            throw HbqdError(HbqdError::CommandFailed, sent.ErrorMessage);
    }
    transaction.commit();
    return SaveResult::Saved;
}

} // namespace ContactCampaignHistory
