/*
 * Reads a campaign's memberships one row at a time through a forward-only Recordset opened on
 * Members or MembersWithSent. Both queries are bound to the campaign key and the run day's
 * midnight, and count runs MemberCount with the same two values. next fills a CampaignMember with
 * views into the current row, so each call replaces what the previous member's views point at.
 */
#include "hbQDSupport/engine/CampaignMembers.h"

#include "hbQDSupport/core/DateValues.h"
#include "hbQDSupport/engine/CampaignQueries.h"
#include "hbQDSupport/engine/ForwardQuery.h"

namespace {

// The run day's midnight: memberships effective later on that day wait.
QDateTime runDay(const QDateTime &runDate)
{
    // An invalid run date stays invalid instead of being turned into a day.
    return runDate.isValid() ? QDateTime(runDate.date(), QTime(0, 0)) : QDateTime();
}

} // namespace

CampaignMemberReader::CampaignMemberReader(const std::shared_ptr<db::Connection> &connection,
                                           const QString &campaignRecID, const QDateTime &runDate, bool withSent)
    : m_withSent(withSent)
{
    openForwardQuery(connection, withSent ? CampaignQueries::MembersWithSent : CampaignQueries::Members,
                     {campaignRecID, runDay(runDate)}, m_rs);
}

qint32 CampaignMemberReader::count(const std::shared_ptr<db::Connection> &connection, const QString &campaignRecID,
                                   const QDateTime &runDate)
{
    db::Recordset rs;
    openForwardQuery(connection, CampaignQueries::MemberCount, {campaignRecID, runDay(runDate)}, rs);
    // A result with no row counts as 0.
    return rs.Eof() ? 0 : rs.Fields(0).toInt();
}

bool CampaignMemberReader::next(CampaignMember &member)
{
    // The first call reads the row Open already stands on; later calls move first.
    if (m_started)
        m_rs.MoveNext();
    m_started = true;
    if (m_rs.Eof())
        return false;
    member.account = m_rs.TextField(0);
    member.email = m_rs.TextField(1);
    // A Null email reads as a null view, so an empty non-null view takes its place.
    if (member.email.isNull())
        member.email = QByteArrayView("", 0);
    member.since = DateValues::storedDay(m_rs.TextField(2));
    // A date that does not read as a stored day falls back to the zero date's day.
    if (!member.since.isValid())
        member.since = DateValues::zeroDate().date();
    member.sent = m_withSent ? m_rs.TextField(3) : QByteArrayView();
    return true;
}
