/*
 * Writes a preview's selected rows into the contact and membership tables in one transaction.
 * ImportCommit::run looks up each table's column indexes once. Then, for each selected row, it
 * finds the contact by address or inserts one, and adds the membership unless the target is the
 * master list or the membership exists. A BulkCache raises SQLite's page cache for the run and
 * restores the old size afterwards. Any HbqdError ends the run with no rows counted and keeps the
 * error's message.
 */
#include "app/import/ImportCommit.h"

#include "common/ui/CustomValueArray.h"
#include "app/import/ImportRows.h"
#include "app/shell/TreeNodeKeys.h"
#include "hbQDSupport/core/DateValues.h"
#include "hbQDSupport/core/HbqdError.h"
#include "hbQDSupport/db/Connection.h"
#include "hbQDSupport/db/FoldedMatch.h"
#include "hbQDSupport/db/Recordset.h"
#include "hbQDSupport/records/ContactQueries.h"
#include "hbQDSupport/records/RecordInsert.h"
#include "hbQDSupport/records/TemporaryEmailAddress.h"
#include "hbQDSupport/records/qdclients.h"
#include "hbQDSupport/records/qdclientsmrktcmp.h"

#include <iterator>
#include <optional>

namespace {

// The contact columns a row fills, beside its address and dates, with the
// preview column each comes from.
struct ContactColumn
{
    const char *property;
    ImportRecord::Field field;
};
constexpr ContactColumn ContactColumns[] = {
    {"Last", ImportRecord::Last},          {"First", ImportRecord::First},
    {"Middle", ImportRecord::Middle},      {"Company", ImportRecord::Company},
    {"Address", ImportRecord::Address},    {"PO", ImportRecord::POBox},
    {"city", ImportRecord::City},          {"state", ImportRecord::State},
    {"Country", ImportRecord::Country},    {"zip", ImportRecord::Postal},
    {"HomePhone", ImportRecord::MainPhone}, {"WorkPhone", ImportRecord::AltPhone},
    {"CellPhone", ImportRecord::CellPhone}, {"FaxPhone", ImportRecord::Fax},
    {"Title", ImportRecord::Title},
};

// The first contact with the address, without regard to case for every
// letter; none when no contact has it. The stored address is compared as it
// is, so the index on it serves every row of a large import.
std::optional<QString> contactByAddress(const std::shared_ptr<db::Connection> &connection, const QString &address)
{
    // The condition and its bound parameters come from FoldedMatch, so the address is never
    // spliced into the SQL text.
    const db::FoldedMatch::Condition match = db::FoldedMatch::equals(QStringLiteral("Email"), address);
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT Account FROM qdclients WHERE ") + match.sql + QStringLiteral(" LIMIT 1;"),
            connection, match.params);
    if (rs.Eof())
        return std::nullopt;
    return QString::fromUtf8(rs.TextField(0));
}

// A larger page cache for the length of one bulk write, then the old one.
class BulkCache
{
public:
    explicit BulkCache(const std::shared_ptr<db::Connection> &connection) : m_connection(connection)
    {
        db::Recordset rs;
        rs.Open(QStringLiteral("PRAGMA cache_size;"), connection);
        m_previous = rs.Eof() ? 0 : rs.Fields(0).toInt();
        rs.Close();
        connection->Execute(QStringLiteral("PRAGMA cache_size = -65536;")); // 64 MiB
    }
    ~BulkCache()
    {
        // A destructor that throws while an HbqdError is unwinding would end the program, so a
        // failed restore is swallowed.
        try {
            m_connection->Execute(QStringLiteral("PRAGMA cache_size = %1;").arg(m_previous));
        } catch (const HbqdError &) {
        }
    }
    // Copying would restore the old size twice.
    BulkCache(const BulkCache &) = delete;
    BulkCache &operator=(const BulkCache &) = delete;

private:
    std::shared_ptr<db::Connection> m_connection;
    int m_previous = 0;
};

} // namespace

ImportCommit::ImportCommit(std::shared_ptr<db::Connection> connection, std::shared_ptr<idgen> ids)
    : m_connection(std::move(connection)), m_ids(std::move(ids))
{
}

ImportCommit::Outcome ImportCommit::run(const ImportRows &rows, const Options &options, const Progress &progress)
{
    // Memberships are written unless the target is the master list's key, compared without regard
    // to case.
    const bool memberships = options.targetKey.compare(MasterListKey, Qt::CaseInsensitive) != 0;
    const bool customValues = options.customValues && options.customValues->isSized();

    RecordInsert contact{qdclients()};
    const int email = contact.column(QStringLiteral("Email"));
    const int added = contact.column(QStringLiteral("RecordAddedDate"));
    const int edited = contact.column(QStringLiteral("RecordEditedDate"));
    // Column indexes are looked up once, not per row, in ContactColumns' order.
    int columns[std::size(ContactColumns)];
    for (size_t i = 0; i < std::size(ContactColumns); ++i)
        columns[i] = contact.column(QLatin1String(ContactColumns[i].property));
    RecordInsert membership{qdclientsmrktcmp()};
    const int memberAccount = membership.column(QStringLiteral("Account"));
    const int memberList = membership.column(QStringLiteral("CampaignRecID"));
    const int memberDate = membership.column(QStringLiteral("EffectiveDate"));

    const ContactQueries contacts(m_connection);
    const QDate today = QDate::currentDate();
    QDate lastDay;
    QString lastDayText; // rows mostly share one date: its stored text is made once

    Outcome outcome;
    try {
        // A large import outgrows SQLite's small default page cache, which
        // then writes pages out and reads them back within the transaction.
        const BulkCache cache(m_connection);
        // cache is declared before transaction, so on leaving the block, normally or by an
        // exception, the transaction ends first and only then is the old cache size restored.
        db::Transaction transaction(*m_connection);
        const int total = rows.size();
        for (int row = 0; row < total; ++row) {
            // Progress is reported for every row, selected or not, so done runs from 1 to total.
            if (progress)
                progress(row + 1, total);
            if (!rows.isSelected(row))
                continue;
            QString address = rows.text(row, ImportRows::AddressColumn);
            // An address of only spaces counts as blank; any other address is kept untrimmed for
            // both the lookup and the insert.
            if (address.trimmed().isEmpty()) {
                if (!options.substituteBlankAddresses)
                    continue;
                address = TemporaryEmailAddress::next(m_connection, m_ids);
            }
            const QDate effective = rows.effectiveDate(row).isValid() ? rows.effectiveDate(row) : today;
            // For example, three rows dated the same day convert the date to stored text once; a
            // row with another date converts it again.
            if (effective != lastDay) {
                lastDay = effective;
                lastDayText = DateValues::toStoredText(effective.startOfDay());
            }

            bool counted = false;
            bool newContact = false;
            QString account;
            if (std::optional<QString> found = contactByAddress(m_connection, address)) {
                account = *found;
            } else {
                // Every column this insert sets is set again for each new contact, so none of them
                // keeps a value from an earlier row.
                contact.set(email, address);
                contact.set(added, lastDayText);
                contact.set(edited, lastDayText);
                for (size_t i = 0; i < std::size(ContactColumns); ++i)
                    contact.set(columns[i], rows.text(row, ImportRows::columnOf(ContactColumns[i].field)));
                account = contact.insert(*m_connection, *m_ids);
                if (customValues)
                    options.customValues->saveFor(m_connection, *m_ids, account);
                newContact = counted = true;
            }
            // A new contact is no member of anything yet.
            if (memberships && (newContact || !contacts.membership(account, options.targetKey))) {
                membership.set(memberAccount, account);
                membership.set(memberList, options.targetKey);
                membership.set(memberDate, lastDayText);
                membership.insert(*m_connection, *m_ids);
                counted = true;
            }
            // counted makes a row that made both a contact and a membership add one, not two.
            if (counted)
                ++outcome.imported;
        }
        transaction.commit();
    } catch (const HbqdError &e) {
        // The commit was never reached, so imported is reset: the rows counted before the error
        // were not written.
        outcome.imported = 0;
        outcome.failure = e.message();
        return outcome;
    }
    // written is set only after the commit returns without an exception.
    outcome.written = true;
    return outcome;
}
