#include "app/shell/CampaignTreeQuery.h"

#include "hbQDSupport/db/Recordset.h"

namespace CampaignTreeQuery {

const QString FirstAccountsSql = QStringLiteral("SELECT Account FROM qdclients LIMIT ?;");

bool masterListIsLarge(const std::shared_ptr<db::Connection> &connection)
{
    db::Recordset rs;
    rs.Open(FirstAccountsSql, connection, QVariantList{LargeMasterList}, db::adOpenStatic);
    return rs.RecordCount() >= LargeMasterList;
}

} // namespace CampaignTreeQuery
