#pragma once

#include "hbQDSupport/records/RecordBase.h"

// One entry of a custom property's pick list.
class qdcustomfieldlistdef : public RecordBase
{
public:
    QString CustomRecID;
    QString RecID;
    qint32 Seq = 0;
    QString TextValue;

    const RecordLayout &layout() const override;
};
