#pragma once

#include "hbQDSupport/records/RecordBase.h"

// The single row holding the counter of placeholder e-mail addresses.
class qdcontrolparameters : public RecordBase
{
public:
    qint32 Increment = 0;
    QString RecID;

    const RecordLayout &layout() const override;
};
