#pragma once

#include "hbQDSupport/records/qdmrktcmp.h"

#include <memory>
#include <vector>

namespace db {
class Connection;
}

// The campaigns by name: the one read behind every list of campaigns (the
// campaign tree, the choices of the contact editor and of the list tools,
// the run and copy windows, the report). Callers pick the rows and columns
// they show. Throws HbqdError when the database cannot answer.
namespace CampaignList {

std::vector<std::shared_ptr<qdmrktcmp>> read(const std::shared_ptr<db::Connection> &connection);

} // namespace CampaignList
