/*
 * Maps each sent-item field onto a column of the qdsentitems table, with RecID as the key column;
 * the layout is built on the first call and then shared.
 */
#include "hbQDSupport/records/qdsentitems.h"

const RecordLayout &qdsentitems::layout() const
{
    using R = qdsentitems;
    static const RecordLayout table(QStringLiteral("qdsentitems"), QStringLiteral("RecID"), {
        column<&R::Account>(QStringLiteral("Account")),
        column<&R::CampaignItemRecID>(QStringLiteral("CampaignItemRecID")),
        column<&R::CampaignRecID>(QStringLiteral("CampaignRecID")),
        column<&R::HistoryRecID>(QStringLiteral("HistoryRecID")),
        column<&R::RecID>(QStringLiteral("RecID")),
        column<&R::SentDate>(QStringLiteral("SentDate")),
    });
    return table;
}
