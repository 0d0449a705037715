#include "app/campaigns/CampaignDefinitionQuery.h"

namespace CampaignDefinitionQuery {

const QString MessagesSql = QStringLiteral("SELECT * FROM qdmrktcmpitems WHERE CampaignRecID = ? ORDER BY Interval;");

} // namespace CampaignDefinitionQuery
