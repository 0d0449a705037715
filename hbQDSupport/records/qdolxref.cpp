/*
 * Maps each field of the mail cross-reference record onto a column of the qdolxref table, RecID
 * being the key; the static layout is built once.
 */
#include "hbQDSupport/records/qdolxref.h"

const RecordLayout &qdolxref::layout() const
{
    using R = qdolxref;
    static const RecordLayout table(QStringLiteral("qdolxref"), QStringLiteral("RecID"), {
        column<&R::Account>(QStringLiteral("Account")),
        column<&R::EntryID>(QStringLiteral("EntryID")),
        column<&R::RecID>(QStringLiteral("RecID")),
        column<&R::SentReceived>(QStringLiteral("SentReceived")),
        column<&R::SentReceivedDate>(QStringLiteral("SentReceivedDate")),
    });
    return table;
}
