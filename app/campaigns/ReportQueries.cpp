/*
 * Runs the report writer's count and contact statements on the given connection. Both counts go
 * through countOf, which reads the cnt column of the single result row. contacts hands the account
 * list and a fixed column list to MemberContactRows::read, and turns each row's raw values into a
 * ContactFields passed to the caller's callback.
 */
#include "app/campaigns/ReportQueries.h"

#include "hbQDSupport/db/Recordset.h"
#include "hbQDSupport/records/MemberContactRows.h"

#include <algorithm>

namespace ReportQueries {

namespace {

int countOf(const QString &sql, const std::shared_ptr<db::Connection> &connection, const QVariantList &params)
{
    db::Recordset rs;
    rs.Open(sql, connection, params, db::adOpenForwardOnly);
    if (rs.Eof())
        return 0;
    bool number = false;
    const int count = rs.Fields(QStringLiteral("cnt")).toInt(&number);
    return number ? count : 0;
}

} // namespace

int contactCount(const std::shared_ptr<db::Connection> &connection)
{
    return countOf(QStringLiteral("SELECT Count(*) AS cnt FROM qdclients;"), connection, {});
}

int memberCount(const std::shared_ptr<db::Connection> &connection, const QString &campaignKey)
{
    return countOf(QStringLiteral("SELECT Count(*) AS cnt FROM qdclientsmrktcmp WHERE CampaignRecID = ?;"),
                   connection, {campaignKey});
}

void contacts(const std::shared_ptr<db::Connection> &connection, const QStringList &accounts,
              const std::function<void(const ContactFields &)> &row)
{
    // Entry k fills ContactFields::text[k], so these 17 names must stay in the order of the Column
    // enum.
    static const QStringList columns = {"Company",   "First",     "Middle",    "Last",     "EMail",       "Address",
                                        "PO",        "City",      "State",     "Country",  "Zip",         "HomePhone",
                                        "WorkPhone", "CellPhone", "FaxPhone",  "ContactDate", "Notes"};
    // One ContactFields is reused for every row, and each row's values overwrite the previous
    // row's, so a callback must copy anything it keeps.
    ContactFields fields;
    MemberContactRows::read(connection, accounts, columns,
                            QStringLiteral("The contacts were changed while the report was being written."),
                            [&](const QByteArrayView *values) {
                                std::copy(values, values + ContactFields::ColumnCount, fields.text);
                                row(fields);
                            });
}

} // namespace ReportQueries
