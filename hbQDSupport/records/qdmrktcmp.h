#pragma once

#include "hbQDSupport/core/DateValues.h"
#include "hbQDSupport/records/RecordBase.h"

// One campaign: a contact list, a sequence or a schedule.
class qdmrktcmp : public RecordBase
{
public:
    QString CampaignDescription;
    QDateTime CampaignEffectiveDate = DateValues::zeroDate();
    QString CampaignName;
    qint32 CampaignType = 0;
    qint32 Disabled = 0;
    qint32 Interval = 0;
    QString RecID;
    qint32 Reminder = 0;

    const RecordLayout &layout() const override;
};
