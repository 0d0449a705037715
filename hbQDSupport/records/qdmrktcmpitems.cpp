/*
 * Maps each campaign message field onto a column of the qdmrktcmpitems table, with RecID as the
 * key column; the layout is built on the first call and reused after.
 */
#include "hbQDSupport/records/qdmrktcmpitems.h"

const RecordLayout &qdmrktcmpitems::layout() const
{
    using R = qdmrktcmpitems;
    static const RecordLayout table(QStringLiteral("qdmrktcmpitems"), QStringLiteral("RecID"), {
        column<&R::CampaignRecID>(QStringLiteral("CampaignRecID")),
        column<&R::Description>(QStringLiteral("Description")),
        column<&R::Interval>(QStringLiteral("Interval")),
        column<&R::MessageFileName>(QStringLiteral("MessageFileName")),
        column<&R::RecID>(QStringLiteral("RecID")),
    });
    return table;
}
