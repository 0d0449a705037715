/*
 * Lays out the campaign membership table, keyed by RecID, with Account, CampaignRecID and
 * EffectiveDate, in a static built on the first call.
 */
#include "hbQDSupport/records/qdclientsmrktcmp.h"

const RecordLayout &qdclientsmrktcmp::layout() const
{
    using R = qdclientsmrktcmp;
    static const RecordLayout table(QStringLiteral("qdclientsmrktcmp"), QStringLiteral("RecID"), {
        column<&R::Account>(QStringLiteral("Account")),
        column<&R::CampaignRecID>(QStringLiteral("CampaignRecID")),
        column<&R::EffectiveDate>(QStringLiteral("EffectiveDate")),
        column<&R::RecID>(QStringLiteral("RecID")),
    });
    return table;
}
