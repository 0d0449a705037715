#pragma once

#include "common/ui/DataArray.h"

#include <QString>
#include <memory>

namespace db {
class Connection;
}

// The campaigns offered in a grid's drop-down of campaign names (the contact
// editor's memberships, the single-send rules): rows 1 to N + 1, the first
// empty, then every campaign by name; column 0 the name, column 1 the RecID.
namespace CampaignChoiceList {

// Throws HbqdError when the campaigns cannot be read.
std::shared_ptr<DataArray> load(const std::shared_ptr<db::Connection> &connection);

// Names typed rather than picked are matched to a campaign's key, without
// regard to case, and the key is written into the row's campaign column.
// Returns the first name that matches no campaign; empty when every named
// row has its campaign.
QString matchTypedNames(DataArray &rows, const DataArray &choices, int nameColumn, int campaignColumn);

} // namespace CampaignChoiceList
