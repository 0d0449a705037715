#pragma once

#include <QString>

// The statement of the campaign definition's message grid; the key is bound to "?".
namespace CampaignDefinitionQuery {

// The messages of the campaign of a key, by interval.
extern const QString MessagesSql;

} // namespace CampaignDefinitionQuery
