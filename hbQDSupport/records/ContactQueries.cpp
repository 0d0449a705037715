/*
 * Runs the contact deletes, the membership removals and the bulk column updates as bound
 * statements. Each walk over many keys runs inside one db::Transaction that is committed only
 * after every key's statements ran, and it reports progress after each key. The date and text
 * setters share updateEach, which binds one value and one key per row. The lookups by address and
 * by membership read at most one row, and contactWithEmail builds on accountWithEmail before
 * loading the whole record.
 */
#include "hbQDSupport/records/ContactQueries.h"

#include "hbQDSupport/core/CaseFold.h"
#include "hbQDSupport/core/DateValues.h"
#include "hbQDSupport/core/HbqdError.h"
#include "hbQDSupport/db/Connection.h"
#include "hbQDSupport/db/Recordset.h"
#include "hbQDSupport/records/qdclients.h"

namespace {

// The contact's rows in the one order: every row that refers to the contact
// before the contact's own row.
const QString CascadeSql[] = {
    QStringLiteral("DELETE FROM qdclientsmrktcmp WHERE Account = ?"),
    QStringLiteral("DELETE FROM qdsentitems WHERE Account = ?"),
    QStringLiteral("DELETE FROM qdclientscustom WHERE Account = ?"),
    QStringLiteral("DELETE FROM qdolxref WHERE Account = ?"),
    QStringLiteral("DELETE FROM qdclients WHERE Account = ?"),
};

// Progress is optional: an empty std::function is skipped, so callers may pass the default {}.
void tell(const ContactQueries::Progress &progress, int done, int total)
{
    if (progress)
        progress(done, total);
}

} // namespace

QString ContactQueries::columnName(ContactColumn column)
{
    switch (column) {
    case ContactColumn::RecordAddedDate:
        return QStringLiteral("RecordAddedDate");
    case ContactColumn::ContactDate:
        return QStringLiteral("ContactDate");
    case ContactColumn::City:
        return QStringLiteral("City");
    case ContactColumn::State:
        return QStringLiteral("State");
    case ContactColumn::Country:
        return QStringLiteral("Country");
    case ContactColumn::Zip:
        return QStringLiteral("Zip");
    }
    // Reached only for a value outside the enumerators, such as one cast from an int, so no
    // unknown name can reach the SQL text.
    throw HbqdError(HbqdError::InvalidArgument, QStringLiteral("Unknown contact column."));
}

void ContactQueries::deleteContacts(const QStringList &accounts, const Progress &progress) const
{
    // commit is reached only after every account's deletes ran; a throwing Execute leaves the loop
    // before it.
    db::Transaction transaction(*m_connection);
    const int total = int(accounts.size());
    for (int i = 0; i < total; ++i) {
        // The whole cascade runs for one account before the next account starts; for two accounts,
        // progress reports 1 of 2 and then 2 of 2.
        for (const QString &sql : CascadeSql)
            m_connection->Execute(sql, {accounts[i]});
        tell(progress, i + 1, total);
    }
    transaction.commit();
}

void ContactQueries::removeMembers(const QStringList &membershipRecIDs, const QStringList &accounts,
                                   const Progress &progress) const
{
    // The two lists are paired by index, so a length mismatch is refused before any transaction
    // opens.
    if (membershipRecIDs.size() != accounts.size())
        throw HbqdError(HbqdError::InvalidArgument, QStringLiteral("Every membership needs its account."));
    db::Transaction transaction(*m_connection);
    const int total = int(membershipRecIDs.size());
    for (int i = 0; i < total; ++i) {
        // The sent items first: their campaign is read from the membership.
        m_connection->Execute(QStringLiteral("DELETE FROM qdsentitems WHERE Account = ? AND CampaignRecID = "
                                             "(SELECT CampaignRecID FROM qdclientsmrktcmp WHERE RecID = ?)"),
                              {accounts[i], membershipRecIDs[i]});
        // Must follow the sent-items delete, whose subquery reads CampaignRecID from this very
        // row; in the other order the subquery finds nothing and the sent items stay.
        m_connection->Execute(QStringLiteral("DELETE FROM qdclientsmrktcmp WHERE RecID = ?"), {membershipRecIDs[i]});
        tell(progress, i + 1, total);
    }
    transaction.commit();
}

void ContactQueries::updateEach(const QString &sql, const QVariant &value, const QStringList &keys,
                                const Progress &progress) const
{
    db::Transaction transaction(*m_connection);
    const int total = int(keys.size());
    for (int i = 0; i < total; ++i) {
        // The value binds to the SET placeholder and the key to the WHERE placeholder, in that
        // order, which each caller's SQL must follow.
        m_connection->Execute(sql, {value, keys[i]});
        tell(progress, i + 1, total);
    }
    transaction.commit();
}

void ContactQueries::setEffectiveDates(const QStringList &membershipRecIDs, const QDate &date,
                                       const Progress &progress) const
{
    updateEach(QStringLiteral("UPDATE qdclientsmrktcmp SET EffectiveDate = ? WHERE RecID = ?"),
               QDateTime(date, QTime(0, 0)), membershipRecIDs, progress);
}

void ContactQueries::setContactDates(ContactColumn column, const QStringList &accounts, const QDate &date,
                                     const Progress &progress) const
{
    // Only the column name from columnName is spliced into the statement; the value and the
    // accounts stay bound.
    updateEach(QStringLiteral("UPDATE qdclients SET %1 = ? WHERE Account = ?").arg(columnName(column)),
               QDateTime(date, QTime(0, 0)), accounts, progress);
}

void ContactQueries::setContactTexts(ContactColumn column, const QStringList &accounts, const QString &text,
                                     const Progress &progress) const
{
    updateEach(QStringLiteral("UPDATE qdclients SET %1 = ? WHERE Account = ?").arg(columnName(column)), text,
               accounts, progress);
}

QString ContactQueries::accountWithEmail(const QString &email, const QString &exceptAccount) const
{
    // Stored addresses are compared trimmed too: rows written before
    // addresses were stored trimmed may still carry blanks.
    db::Recordset rs;
    // The stored address goes through hbqd_fold and the given one through CaseFold::fold, so both
    // sides are folded before comparing; LIMIT 1 gives a single match even when several contacts
    // share the address.
    rs.Open(QStringLiteral("SELECT Account FROM qdclients WHERE hbqd_fold(trim(EMail)) = ? "
                           "AND Account <> ? LIMIT 1"),
            m_connection, QVariantList{CaseFold::fold(email.trimmed()), exceptAccount});
    // Eof right after Open means no row matched, and the empty QString is the answer callers test
    // with isEmpty.
    return rs.Eof() ? QString() : rs.Fields(0).toString();
}

std::shared_ptr<qdclients> ContactQueries::contactWithEmail(const QString &email) const
{
    const QString account = accountWithEmail(email);
    if (account.isEmpty())
        return nullptr;
    auto contact = std::make_shared<qdclients>();
    contact->setConnection(m_connection);
    contact->Account = account;
    contact->LoadData();
    // LoadData's failure is read from Error and ErrorMessage and turned into an HbqdError here.
    if (contact->Error)
        throw HbqdError(HbqdError::CommandFailed, contact->ErrorMessage);
    return contact;
}

std::optional<ContactQueries::Membership> ContactQueries::membership(const QString &account,
                                                                     const QString &campaignRecID) const
{
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT RecID, EffectiveDate FROM qdclientsmrktcmp WHERE Account = ? "
                           "AND CampaignRecID = ? LIMIT 1"),
            m_connection, QVariantList{account, campaignRecID});
    if (rs.Eof())
        return std::nullopt;
    const QVariant effective = rs.Fields(1);
    // A stored EffectiveDate that DateValues::isDateValue rejects becomes DateValues::zeroDate, so
    // the returned date is always one of the two.
    return Membership{rs.Fields(0).toString(),
                      DateValues::isDateValue(effective) ? effective.toDateTime() : DateValues::zeroDate()};
}
