/*
 * Declares the campaign message record whose columns the matching layout() lists.
 */
#pragma once

#include "hbQDSupport/records/RecordBase.h"

// One message of a campaign.
class qdmrktcmpitems : public RecordBase
{
public:
    QString CampaignRecID;
    QString Description;
    qint32 Interval = 0;
    QString MessageFileName;
    QString RecID;

    const RecordLayout &layout() const override;
};
