#include "app/campaigns/ReportQueries.h"

#include "hbQDSupport/db/JsonList.h"
#include "hbQDSupport/db/Recordset.h"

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
    // The list goes in as one bound JSON array: one statement for any number
    // of accounts, its order (json_each's key) and duplicates kept.
    db::Recordset rs;
    rs.Open(QStringLiteral(
                "SELECT c.Company, c.First, c.Middle, c.Last, c.EMail, c.Address, c.PO, c.City, c.State, "
                "c.Country, c.Zip, c.HomePhone, c.WorkPhone, c.CellPhone, c.FaxPhone, c.ContactDate, c.Notes "
                "FROM json_each(?) AS a LEFT JOIN qdclients AS c ON c.Account = a.value ORDER BY a.key;"),
            connection, {db::jsonList(accounts)}, db::adOpenForwardOnly);
    ContactFields fields;
    for (; !rs.Eof(); rs.MoveNext()) {
        for (int i = 0; i < ContactFields::ColumnCount; ++i)
            fields.text[i] = rs.TextField(i);
        row(fields);
    }
}

} // namespace ReportQueries
