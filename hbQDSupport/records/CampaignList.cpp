/*
 * Reads every campaign row in CampaignName order in one forward-only pass, building one qdmrktcmp
 * per row that is tied to the given connection.
 */
#include "hbQDSupport/records/CampaignList.h"

#include "hbQDSupport/db/Recordset.h"

namespace CampaignList {

std::vector<std::shared_ptr<qdmrktcmp>> read(const std::shared_ptr<db::Connection> &connection)
{
    std::vector<std::shared_ptr<qdmrktcmp>> campaigns;
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM qdmrktcmp ORDER BY CampaignName;"), connection, db::adOpenForwardOnly);
    for (; !rs.Eof(); rs.MoveNext()) {
        auto campaign = std::make_shared<qdmrktcmp>();
        campaign->setConnection(connection);
        // Loads from the row the recordset currently stands on, so it must run before the loop's
        // MoveNext.
        campaign->LoadDataFromDS(rs);
        campaigns.push_back(std::move(campaign));
    }
    return campaigns;
}

} // namespace CampaignList
