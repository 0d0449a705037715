#include "hbQDSupport/engine/CampaignMembers.h"

#include "common/core/DateValues.h"
#include "hbQDSupport/engine/ForwardQuery.h"
#include "common/core/NullHelpers.h"
#include "hbQDSupport/db/Recordset.h"
#include "common/sql/SQLStatement.h"

namespace {

// "YYYY-MM-DD" as the database's date() gives it; the zero date for anything else.
QDate dayFromText(const QString &text)
{
    if (text.size() == 10 && text[4] == u'-' && text[7] == u'-') {
        auto number = [&](int from, int count) {
            int value = 0;
            for (int i = from; i < from + count; ++i) {
                if (!text[i].isDigit())
                    return -1;
                value = value * 10 + text[i].digitValue();
            }
            return value;
        };
        const QDate day(number(0, 4), number(5, 2), number(8, 2));
        if (day.isValid())
            return day;
    }
    return DateValues::zeroDate().date();
}

} // namespace

QList<CampaignMember> readCampaignMembers(const std::shared_ptr<db::Connection> &connection,
                                          const QString &campaignRecID, const QDateTime &runDate)
{
    db::Recordset rs;
    openForwardQuery(connection, QStringLiteral("SELECT qdclientsmrktcmp.Account, qdclients.email, "
                                    "date(qdclientsmrktcmp.EffectiveDate) AS EffectiveDay "
                                    "FROM qdclientsmrktcmp INNER JOIN qdclients "
                                    "ON qdclientsmrktcmp.Account = qdclients.account "
                                    "WHERE qdclientsmrktcmp.CampaignRecID = ")
                     + SQLStatement::Quote(campaignRecID)
                     + QStringLiteral(" AND qdclientsmrktcmp.EffectiveDate <= ") + ToOdbcDateLiteral(runDate)
                     + QStringLiteral(" ORDER BY qdclients.email COLLATE NOCASE;"), rs);
    QList<CampaignMember> members;
    for (; !rs.Eof(); rs.MoveNext())
        members.append({NullToEmptyString(rs.Fields(0)), NullToEmptyString(rs.Fields(1)),
                        dayFromText(NullToEmptyString(rs.Fields(2)))});
    return members;
}
