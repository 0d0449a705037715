#pragma once

#include <QString>
#include <memory>

namespace db {
class Connection;
}

// Whether the contact table is large enough to ask before showing the
// master list (the tree's campaigns are CampaignList's).
namespace CampaignTreeQuery {

// At this many contacts the master list counts as large.
constexpr int LargeMasterList = 2000;

// Reads at most LargeMasterList accounts, never the whole table.
bool masterListIsLarge(const std::shared_ptr<db::Connection> &connection);

// One "?": the most accounts to read.
extern const QString FirstAccountsSql;

} // namespace CampaignTreeQuery
