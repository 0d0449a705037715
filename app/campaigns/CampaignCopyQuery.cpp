#include "app/campaigns/CampaignCopyQuery.h"

namespace CampaignCopyQuery {

const QString CampaignSql = QStringLiteral("SELECT * FROM qdmrktcmp WHERE RecID = ?;");
const QString MessagesSql =
    QStringLiteral("SELECT * FROM qdmrktcmpitems WHERE CampaignRecID = ? ORDER BY Interval, RecID;");

} // namespace CampaignCopyQuery
