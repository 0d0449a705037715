/*
 * Holds the run history window's SQL texts, each with its key bound to "?" when it runs.
 */
#include "app/campaigns/RunHistoryQuery.h"

namespace RunHistoryQuery {

// The LEFT JOIN keeps runs whose campaign is gone, and rowid orders runs that share a RunDate.
const QString AllRunsSql =
    QStringLiteral("SELECT h.RecID, h.RunDate, h.EffectiveDate, c.CampaignName, c.CampaignType "
                   "FROM qdmrktcmphistory AS h LEFT JOIN qdmrktcmp AS c ON c.RecID = h.CampaignRecID "
                   "ORDER BY h.RunDate, h.rowid;");
const QString CampaignRunsSql =
    QStringLiteral("SELECT h.RecID, h.RunDate, h.EffectiveDate, c.CampaignName, c.CampaignType "
                   "FROM qdmrktcmphistory AS h LEFT JOIN qdmrktcmp AS c ON c.RecID = h.CampaignRecID "
                   "WHERE h.CampaignRecID = ? ORDER BY h.RunDate, h.rowid;");
const QString DeleteSentItemsSql = QStringLiteral("DELETE FROM qdsentitems WHERE HistoryRecID = ?;");
const QString DeleteRunSql = QStringLiteral("DELETE FROM qdmrktcmphistory WHERE RecID = ?;");

} // namespace RunHistoryQuery
