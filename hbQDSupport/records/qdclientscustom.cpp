/*
 * Lays out the table of custom property values, keyed by RecID, with Account, CustomRecID and four
 * value columns of different types; it is built once in a function-local static and shared.
 */
#include "hbQDSupport/records/qdclientscustom.h"

const RecordLayout &qdclientscustom::layout() const
{
    using R = qdclientscustom;
    static const RecordLayout table(QStringLiteral("qdclientscustom"), QStringLiteral("RecID"), {
        column<&R::Account>(QStringLiteral("Account")),
        column<&R::BoolValue>(QStringLiteral("BoolValue")),
        column<&R::CustomRecID>(QStringLiteral("CustomRecID")),
        column<&R::DateValue>(QStringLiteral("DateValue")),
        column<&R::NumericValue>(QStringLiteral("NumericValue")),
        column<&R::RecID>(QStringLiteral("RecID")),
        column<&R::TextValue>(QStringLiteral("TextValue")),
    });
    return table;
}
