#pragma once

#include <QString>
#include <memory>

namespace db {
class Connection;
class Recordset;
}

// The campaign tree's reads: the campaigns by name, and whether the contact
// table is large enough to ask before showing the master list.
namespace CampaignTreeQuery {

// At this many contacts the master list counts as large.
constexpr int LargeMasterList = 2000;

// RecID, CampaignName and Disabled of every campaign, by name.
void openCampaigns(db::Recordset &rs, const std::shared_ptr<db::Connection> &connection);
// Reads at most LargeMasterList accounts, never the whole table.
bool masterListIsLarge(const std::shared_ptr<db::Connection> &connection);

extern const QString CampaignsSql;
// One "?": the most accounts to read.
extern const QString FirstAccountsSql;

} // namespace CampaignTreeQuery
