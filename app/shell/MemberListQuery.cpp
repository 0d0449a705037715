#include "app/shell/MemberListQuery.h"

#include "hbQDSupport/db/Recordset.h"

namespace MemberListQuery {

// Both statements give the same columns in the same order; the first is the row's key.
const QString MasterListSql = QStringLiteral(
    "SELECT Account, EMail, ContactDate, Company, First, Last, Middle, Address, City, State, Country, Zip, "
    "RecordAddedDate, HomePhone, WorkPhone, CellPhone, FaxPhone, Account "
    "FROM qdclients ORDER BY EMail");
const QString CampaignListSql = QStringLiteral(
    "SELECT m.RecID, c.EMail, c.ContactDate, c.Company, c.First, c.Last, c.Middle, c.Address, c.City, "
    "c.State, c.Country, c.Zip, m.EffectiveDate, c.HomePhone, c.WorkPhone, c.CellPhone, c.FaxPhone, c.Account "
    "FROM qdclients AS c INNER JOIN qdclientsmrktcmp AS m ON c.Account = m.Account "
    "WHERE m.CampaignRecID = ? ORDER BY c.EMail");

namespace {

int countOf(const QString &sql, const std::shared_ptr<db::Connection> &connection, const QVariantList &params)
{
    db::Recordset rs;
    rs.Open(sql, connection, params);
    return rs.Fields(0).toInt();
}

void read(const QString &sql, const std::shared_ptr<db::Connection> &connection, const QVariantList &params,
          int expected, bool master, MemberRows &rows, const Progress &progress)
{
    rows.reserve(size_t(expected));
    db::Recordset rs;
    rs.Open(sql, connection, params, db::adOpenForwardOnly);
    for (; !rs.Eof(); rs.MoveNext()) {
        MemberListRow::Source s;
        s.key = rs.TextField(0);
        s.email = rs.TextField(1);
        s.contactDate = rs.TextField(2);
        s.company = rs.TextField(3);
        s.first = rs.TextField(4);
        s.last = rs.TextField(5);
        s.middle = rs.TextField(6);
        s.address = rs.TextField(7);
        s.city = rs.TextField(8);
        s.state = rs.TextField(9);
        s.country = rs.TextField(10);
        s.zip = rs.TextField(11);
        s.effectiveDate = rs.TextField(12);
        s.homePhone = rs.TextField(13);
        s.workPhone = rs.TextField(14);
        s.cellPhone = rs.TextField(15);
        s.faxPhone = rs.TextField(16);
        s.account = rs.TextField(17);
        s.nullEffectiveIsZeroDate = master;
        rows.append(s);
        if (progress)
            progress(rows.size(), expected);
    }
}

} // namespace

void masterList(const std::shared_ptr<db::Connection> &connection, MemberRows &rows, const Progress &progress)
{
    const int expected = countOf(QStringLiteral("SELECT COUNT(*) FROM qdclients"), connection, {});
    read(MasterListSql, connection, {}, expected, true, rows, progress);
}

void campaignList(const std::shared_ptr<db::Connection> &connection, const QString &campaignKey,
                  MemberRows &rows, const Progress &progress)
{
    // Memberships whose contact is gone are not listed, so this is the most there can be.
    const int expected = countOf(QStringLiteral("SELECT COUNT(*) FROM qdclientsmrktcmp WHERE CampaignRecID = ?"),
                                 connection, {campaignKey});
    read(CampaignListSql, connection, {campaignKey}, expected, false, rows, progress);
}

} // namespace MemberListQuery
