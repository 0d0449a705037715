#pragma once

#include "hbQDSupport/records/RecordBase.h"

// One entry of the message catalog: a message file the user picks from.
class qdcatalogitem : public RecordBase
{
public:
    QString BaseFileName;
    QString Category;
    QString Description;
    QString FileName;
    QString RecID;

    const RecordLayout &layout() const override;
};
