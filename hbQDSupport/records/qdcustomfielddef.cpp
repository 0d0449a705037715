/*
 * Lays out the custom property definitions, keyed by RecID, with Caption, two qint32 type columns
 * and Seq, held in a static built on the first call.
 */
#include "hbQDSupport/records/qdcustomfielddef.h"

const RecordLayout &qdcustomfielddef::layout() const
{
    using R = qdcustomfielddef;
    static const RecordLayout table(QStringLiteral("qdcustomfielddef"), QStringLiteral("RecID"), {
        column<&R::Caption>(QStringLiteral("Caption")),
        column<&R::FieldListType>(QStringLiteral("FieldListType")),
        column<&R::FieldType>(QStringLiteral("FieldType")),
        column<&R::RecID>(QStringLiteral("RecID")),
        column<&R::Seq>(QStringLiteral("Seq")),
    });
    return table;
}
