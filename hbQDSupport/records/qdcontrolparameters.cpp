/*
 * Lays out the counter table, keyed by RecID; TemporaryEmailAddress::next loads its first row and
 * saves the raised Increment through it.
 */
#include "hbQDSupport/records/qdcontrolparameters.h"

const RecordLayout &qdcontrolparameters::layout() const
{
    using R = qdcontrolparameters;
    static const RecordLayout table(QStringLiteral("qdcontrolparameters"), QStringLiteral("RecID"), {
        column<&R::Increment>(QStringLiteral("Increment")),
        column<&R::RecID>(QStringLiteral("RecID")),
    });
    return table;
}
