#pragma once

#include "app/shell/MemberListRow.h"

#include <QString>
#include <functional>
#include <memory>

namespace db {
class Connection;
}

// The rows of the member list, each fill read by one query (the contacts, or
// a campaign's memberships joined to their contacts) in address order, into
// the (empty) rows given. The progress is told the rows read so far and the
// rows expected. Both throw HbqdError when the database cannot answer.
namespace MemberListQuery {

using Progress = std::function<void(int done, int total)>;

// Every contact, keyed by its Account.
void masterList(const std::shared_ptr<db::Connection> &connection, MemberRows &rows,
                const Progress &progress);
// The members of one campaign, keyed by their membership's RecID; a key that
// names no campaign gives no rows.
void campaignList(const std::shared_ptr<db::Connection> &connection, const QString &campaignKey,
                  MemberRows &rows, const Progress &progress);

// The statements, for a reader that wants the same rows.
extern const QString MasterListSql;
extern const QString CampaignListSql;

} // namespace MemberListQuery
