#pragma once

#include "hbQDSupport/core/DateValues.h"
#include "hbQDSupport/records/RecordBase.h"

// One run of a campaign.
class qdmrktcmphistory : public RecordBase
{
public:
    QString CampaignRecID;
    QDateTime EffectiveDate = DateValues::zeroDate();
    QString RecID;
    QDateTime RunDate = DateValues::zeroDate();

    const RecordLayout &layout() const override;

    // Load the campaign's (CampaignRecID) latest run: by EffectiveDate, or by
    // RunDate; ties go to the run made last. No run changes nothing. Throw.
    void LoadLatestByEffectiveDate();
    void LoadLatestByRunDate();

private:
    void loadLatest(const QString &order);
};
