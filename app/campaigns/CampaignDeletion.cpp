#include "app/campaigns/CampaignDeletion.h"

#include "hbQDSupport/db/Connection.h"

void CampaignDeletion::deleteCampaign(const QString &campaignRecID)
{
    // The dependants first, the campaign row last, as the tables read.
    static const char *const Dependants[] = {"qdmrktcmpitems", "qdclientsmrktcmp", "qdsinglemessageconfig",
                                             "qdmrktcmphistory", "qdsentitems"};
    db::Transaction transaction(*m_connection);
    for (const char *table : Dependants)
        m_connection->Execute(QStringLiteral("DELETE FROM %1 WHERE CampaignRecID = ?;").arg(QLatin1String(table)),
                              {campaignRecID});
    m_connection->Execute(QStringLiteral("DELETE FROM qdmrktcmp WHERE RecID = ?;"), {campaignRecID});
    transaction.commit();
}
