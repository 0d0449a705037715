#pragma once

#include <QString>

// The statements of the "Copy A Campaign" dialog; a key is bound to "?".
namespace CampaignCopyQuery {

// The campaign of a key, to tell whether it is still there.
extern const QString CampaignSql;
// The messages of the campaign of a key, in sequence order.
extern const QString MessagesSql;

} // namespace CampaignCopyQuery
