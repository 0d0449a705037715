/*
 * Lays out the list entry table, keyed by RecID, with CustomRecID, Seq and TextValue, built once
 * on the first call and shared by every object.
 */
#include "hbQDSupport/records/qdcustomfieldlistdef.h"

const RecordLayout &qdcustomfieldlistdef::layout() const
{
    using R = qdcustomfieldlistdef;
    static const RecordLayout table(QStringLiteral("qdcustomfieldlistdef"), QStringLiteral("RecID"), {
        column<&R::CustomRecID>(QStringLiteral("CustomRecID")),
        column<&R::RecID>(QStringLiteral("RecID")),
        column<&R::Seq>(QStringLiteral("Seq")),
        column<&R::TextValue>(QStringLiteral("TextValue")),
    });
    return table;
}
