#pragma once

#include "hbQDSupport/core/DateValues.h"
#include "hbQDSupport/records/RecordBase.h"

// One Outlook mail item cross-referenced to one contact.
class qdolxref : public RecordBase
{
public:
    QString Account;
    QString EntryID;
    QString RecID;
    qint32 SentReceived = 0;
    QDateTime SentReceivedDate = DateValues::zeroDate();

    const RecordLayout &layout() const override;
};
