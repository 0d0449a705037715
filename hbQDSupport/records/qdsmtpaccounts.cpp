/*
 * Maps each SMTP account field onto a column of the qdsmtpaccounts table, with RecID as the key
 * column.
 */
#include "hbQDSupport/records/qdsmtpaccounts.h"

const RecordLayout &qdsmtpaccounts::layout() const
{
    using R = qdsmtpaccounts;
    // Built once on the first call; of the ten columns only AccountPassword carries the keptSecret
    // flag.
    static const RecordLayout table(QStringLiteral("qdsmtpaccounts"), QStringLiteral("RecID"), {
        column<&R::AccountName>(QStringLiteral("AccountName")),
        column<&R::AccountPassword>(QStringLiteral("AccountPassword")).keptSecret(),
        column<&R::Default>(QStringLiteral("Default")),
        column<&R::Domain>(QStringLiteral("Domain")),
        column<&R::Email>(QStringLiteral("Email")),
        column<&R::EmailFriendly>(QStringLiteral("EmailFriendly")),
        column<&R::MailServer>(QStringLiteral("MailServer")),
        column<&R::Port>(QStringLiteral("Port")),
        column<&R::RecID>(QStringLiteral("RecID")),
        column<&R::UseAuthentication>(QStringLiteral("UseAuthentication")),
    });
    return table;
}
