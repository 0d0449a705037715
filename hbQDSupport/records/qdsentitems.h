#pragma once

#include "hbQDSupport/core/DateValues.h"
#include "hbQDSupport/records/RecordBase.h"

// One campaign message that one contact received in one campaign run.
class qdsentitems : public RecordBase
{
public:
    QString Account;
    QString CampaignItemRecID;
    QString CampaignRecID;
    QString HistoryRecID;
    QString RecID;
    QDateTime SentDate = DateValues::zeroDate();

    const RecordLayout &layout() const override;
};
