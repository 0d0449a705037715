#include "app/shell/CampaignTreeQuery.h"

#include "hbQDSupport/db/Recordset.h"

namespace CampaignTreeQuery {

const QString CampaignsSql =
    QStringLiteral("SELECT RecID, CampaignName, Disabled FROM qdmrktcmp ORDER BY CampaignName;");
const QString FirstAccountsSql = QStringLiteral("SELECT Account FROM qdclients LIMIT ?;");

void openCampaigns(db::Recordset &rs, const std::shared_ptr<db::Connection> &connection)
{
    rs.Open(CampaignsSql, connection, db::adOpenForwardOnly);
}

bool masterListIsLarge(const std::shared_ptr<db::Connection> &connection)
{
    db::Recordset rs;
    rs.Open(FirstAccountsSql, connection, QVariantList{LargeMasterList}, db::adOpenStatic);
    return rs.RecordCount() >= LargeMasterList;
}

} // namespace CampaignTreeQuery
