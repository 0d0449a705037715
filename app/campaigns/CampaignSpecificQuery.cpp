#include "app/campaigns/CampaignSpecificQuery.h"

namespace CampaignSpecificQuery {

const QString MembershipSql = QStringLiteral("SELECT RecID FROM qdclientsmrktcmp WHERE RecID = ?;");

} // namespace CampaignSpecificQuery
