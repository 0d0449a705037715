#pragma once

#include "MemberListRow.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace db {
class Connection;
}

// The rows of the member list, each fill read by one query (the contacts, or
// a campaign's memberships joined to their contacts) in address order. The
// progress is told the rows read so far and the rows expected. Both throw
// HbqdError when the database cannot answer.
namespace MemberListQuery {

using Progress = std::function<void(int done, int total)>;

// Every contact, keyed by its Account.
std::vector<MemberListRow> masterList(const std::shared_ptr<db::Connection> &connection,
                                      const Progress &progress);
// The members of one campaign, keyed by their membership's RecID; a key that
// names no campaign gives no rows.
std::vector<MemberListRow> campaignList(const std::shared_ptr<db::Connection> &connection,
                                        const QString &campaignKey, const Progress &progress);

// The statements, for a reader that wants the same rows.
extern const QString MasterListSql;
extern const QString CampaignListSql;

} // namespace MemberListQuery
