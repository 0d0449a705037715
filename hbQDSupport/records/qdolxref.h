#pragma once

#include "DateValues.h"
#include "RecordBase.h"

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
