#include "hbQDSupport/records/qdmrktcmphistory.h"

#include "hbQDSupport/core/HbqdError.h"
#include "hbQDSupport/db/Recordset.h"
#include "hbQDSupport/sql/SQLStatement.h"

const RecordLayout &qdmrktcmphistory::layout() const
{
    using R = qdmrktcmphistory;
    static const RecordLayout table(QStringLiteral("qdmrktcmphistory"), QStringLiteral("RecID"), {
        column<&R::CampaignRecID>(QStringLiteral("CampaignRecID")),
        column<&R::EffectiveDate>(QStringLiteral("EffectiveDate")),
        column<&R::RecID>(QStringLiteral("RecID")),
        column<&R::RunDate>(QStringLiteral("RunDate")),
    });
    return table;
}

void qdmrktcmphistory::LoadLatestByEffectiveDate()
{
    loadLatest(QStringLiteral("EffectiveDate DESC, RunDate DESC, rowid DESC"));
}

void qdmrktcmphistory::LoadLatestByRunDate()
{
    loadLatest(QStringLiteral("RunDate DESC, rowid DESC"));
}

// Two runs on one date tie; the tail of the order picks the one made last so
// the answer does not depend on the engine's row order.
void qdmrktcmphistory::loadLatest(const QString &order)
{
    SQLStatement statement(Connection());
    statement.setSql(QStringLiteral("SELECT * FROM qdmrktcmphistory WHERE CampaignRecID = %1 ORDER BY %2;")
                         .arg(SQLStatement::Quote(CampaignRecID), order));
    db::Recordset rs;
    if (!statement.GetRecordsetFO(rs))
        throw HbqdError(statement.ErrorCode(), statement.ErrorMessage());
    LoadDataFromDS(rs);
}
