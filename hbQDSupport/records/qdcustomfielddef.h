/*
 * Plain fields of one definition row; the integers start at zero and are reached through layout's
 * member pointers.
 */
#pragma once

#include "hbQDSupport/records/RecordBase.h"

// One custom property definition.
class qdcustomfielddef : public RecordBase
{
public:
    QString Caption;
    qint32 FieldListType = 0;
    qint32 FieldType = 0;
    QString RecID;
    qint32 Seq = 0;

    const RecordLayout &layout() const override;
};
