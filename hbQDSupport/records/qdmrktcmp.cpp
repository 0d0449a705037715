/*
 * Maps each campaign field onto a column of the qdmrktcmp table, RecID being the key column.
 */
#include "hbQDSupport/records/qdmrktcmp.h"

const RecordLayout &qdmrktcmp::layout() const
{
    using R = qdmrktcmp;
    // A function-local static is initialised on the first call only, so every later call returns
    // the same table.
    static const RecordLayout table(QStringLiteral("qdmrktcmp"), QStringLiteral("RecID"), {
        column<&R::CampaignDescription>(QStringLiteral("CampaignDescription")),
        column<&R::CampaignEffectiveDate>(QStringLiteral("CampaignEffectiveDate")),
        column<&R::CampaignName>(QStringLiteral("CampaignName")),
        column<&R::CampaignType>(QStringLiteral("CampaignType")),
        column<&R::Disabled>(QStringLiteral("Disabled")),
        column<&R::Interval>(QStringLiteral("Interval")),
        column<&R::RecID>(QStringLiteral("RecID")),
        column<&R::Reminder>(QStringLiteral("Reminder")),
    });
    return table;
}
