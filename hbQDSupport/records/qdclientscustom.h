/*
 * Plain fields of one row, reached by RecordBase through the member pointers in layout; numbers
 * start at zero and the date at DateValues' zero date.
 */
#pragma once

#include "hbQDSupport/core/DateValues.h"
#include "hbQDSupport/records/RecordBase.h"

// One contact's value of one custom property.
class qdclientscustom : public RecordBase
{
public:
    QString Account;
    qint32 BoolValue = 0;
    QString CustomRecID;
    QDateTime DateValue = DateValues::zeroDate();
    float NumericValue = 0;
    QString RecID;
    QString TextValue;

    const RecordLayout &layout() const override;
};
