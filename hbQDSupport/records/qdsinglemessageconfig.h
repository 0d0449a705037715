#pragma once

#include "hbQDSupport/records/RecordBase.h"

// One enrolment rule of single sends: a message file and the campaign
// its recipient joins.
class qdsinglemessageconfig : public RecordBase
{
public:
    QString CampaignRecID;
    QString MessageFileName;
    QString RecID;

    const RecordLayout &layout() const override;
};
