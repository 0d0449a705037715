#pragma once

#include "hbQDSupport/core/DateValues.h"
#include "hbQDSupport/records/RecordBase.h"

// One membership of a contact in a campaign.
class qdclientsmrktcmp : public RecordBase
{
public:
    QString Account;
    QString CampaignRecID;
    QDateTime EffectiveDate = DateValues::zeroDate();
    QString RecID;

    const RecordLayout &layout() const override;
};
