/*
 * Maps the three single-message rule fields onto columns of the qdsinglemessageconfig table, RecID
 * being the key; built once, then shared.
 */
#include "hbQDSupport/records/qdsinglemessageconfig.h"

const RecordLayout &qdsinglemessageconfig::layout() const
{
    using R = qdsinglemessageconfig;
    static const RecordLayout table(QStringLiteral("qdsinglemessageconfig"), QStringLiteral("RecID"), {
        column<&R::CampaignRecID>(QStringLiteral("CampaignRecID")),
        column<&R::MessageFileName>(QStringLiteral("MessageFileName")),
        column<&R::RecID>(QStringLiteral("RecID")),
    });
    return table;
}
