/*
 * Backs the grid of one contact's list memberships. Fill reads the memberships with their campaign
 * names into a DataArray followed by SpareRows blank rows. AddListRow, Pick and KeepSpareRows edit
 * that array while the user works, and HasDuplicateCampaigns checks it before saving. SaveContact
 * writes the contact, then each row in one transaction. The name, key and campaign cells of a row
 * decide whether it is skipped, deleted, inserted or updated. Record errors become HbqdError
 * through check, so any failing row aborts the whole save.
 */
#include "app/contacts/ContactMemberships.h"

#include "app/shell/TreeNodeKeys.h"
#include "common/GeneralModule.h"
#include "hbQDSupport/core/DateValues.h"
#include "hbQDSupport/core/HbqdError.h"
#include "hbQDSupport/db/Connection.h"
#include "hbQDSupport/db/Recordset.h"
#include "hbQDSupport/records/qdclients.h"
#include "hbQDSupport/records/qdclientsmrktcmp.h"
#include "hbQDSupport/records/qdmrktcmp.h"

#include <QSet>

namespace ContactMemberships {

namespace {

QString cellText(const DataArray &rows, int row, int column)
{
    return NullToEmptyString(rows.value(row, column));
}

bool isBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}

int firstRow(const DataArray &rows)
{
    return rows.lowerBound(DataArray::Rows);
}

int lastRow(const DataArray &rows)
{
    return rows.upperBound(DataArray::Rows);
}

void check(const RecordBase &record)
{
    // Turns a record's error flag into an exception, so SaveContact's transaction is never
    // committed.
    if (record.Error)
        throw HbqdError(HbqdError::CommandFailed, record.ErrorMessage);
}

// The effective date of a row; a cell that holds no date becomes today.
QDateTime effectiveDate(DataArray &rows, int row)
{
    QDateTime date = DateValues::toDateTime(rows.value(row, EffectiveColumn));
    if (!date.isValid()) {
        // Today is written back into the cell, so the grid shows the date that was stored.
        rows.setValue(row, EffectiveColumn, QDate::currentDate());
        date = QDateTime(QDate::currentDate(), QTime(0, 0));
    }
    return date;
}

bool isMember(const std::shared_ptr<db::Connection> &connection, const QString &account, const QString &campaign)
{
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT RecID FROM qdclientsmrktcmp WHERE Account = ? AND CampaignRecID = ? LIMIT 1"),
            connection, QVariantList{account, campaign});
    return !rs.Eof();
}

void insertMembership(DataArray &rows, int row, qdclients &contact, const std::shared_ptr<idgen> &generator)
{
    const QString campaign = cellText(rows, row, CampaignColumn);
    // The grid does not learn the keys of rows inserted here: a second save
    // finds the membership instead of inserting it again.
    if (isMember(contact.Connection(), contact.Account, campaign))
        return;
    qdclientsmrktcmp membership;
    membership.setConnection(contact.Connection());
    membership.IDGenerator = generator;
    membership.Account = contact.Account;
    membership.CampaignRecID = campaign;
    membership.EffectiveDate = effectiveDate(rows, row);
    membership.SaveData();
    check(membership);
}

void saveRow(DataArray &rows, int row, qdclients &contact, const std::shared_ptr<idgen> &generator)
{
    const bool named = !isBlank(cellText(rows, row, NameColumn));
    const QString key = cellText(rows, row, KeyColumn).trimmed();
    if (!named && key.isEmpty())
        return; // a spare row
    // A row whose name was cleared but which has a key deletes that membership.
    if (!named) {
        qdclientsmrktcmp membership;
        membership.setConnection(contact.Connection());
        membership.RecID = key;
        membership.Delete();
        check(membership);
        return;
    }
    // A campaign row that picked no campaign writes nothing: a membership
    // without a campaign belongs to no list.
    if (isBlank(cellText(rows, row, CampaignColumn)))
        return;
    if (key.isEmpty()) {
        insertMembership(rows, row, contact, generator);
        return;
    }
    qdclientsmrktcmp membership;
    membership.setConnection(contact.Connection());
    membership.IDGenerator = generator;
    membership.RecID = key;
    membership.LoadData();
    check(membership);
    // A membership deleted meanwhile (by another window) is written anew for
    // this contact rather than as a row that belongs to nobody.
    if (membership.Account.isEmpty()) {
        insertMembership(rows, row, contact, generator);
        return;
    }
    membership.EffectiveDate = effectiveDate(rows, row);
    membership.CampaignRecID = cellText(rows, row, CampaignColumn);
    membership.SaveData();
    check(membership);
}

} // namespace

std::shared_ptr<DataArray> Fill(const std::shared_ptr<db::Connection> &connection, const QString &account,
                                QString *error)
{
    std::shared_ptr<DataArray> rows;
    try {
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT m.RecID, m.CampaignRecID, m.EffectiveDate, c.CampaignName "
                               "FROM qdclientsmrktcmp AS m INNER JOIN qdmrktcmp AS c ON m.CampaignRecID = c.RecID "
                               "WHERE m.Account = ?"),
                connection, QVariantList{account}, db::adOpenStatic);
        // A static cursor gives RecordCount up front: two memberships fill rows 1 and 2, then
        // SpareRows blank rows follow.
        rows = std::make_shared<DataArray>(1, rs.RecordCount() + SpareRows, 0, LastColumn);
        for (int r = 1; !rs.Eof(); rs.MoveNext(), ++r) {
            rows->setValue(r, NameColumn, NullToEmptyString(rs.Fields(3)));
            const QDateTime effective = DateValues::toDateTime(rs.Fields(2));
            // A missing or invalid date becomes an empty cell, which Pick and effectiveDate treat
            // as no date.
            rows->setValue(r, EffectiveColumn, effective.isValid() ? QVariant(effective.date()) : QVariant(QString()));
            rows->setValue(r, KeyColumn, NullToEmptyString(rs.Fields(0)));
            rows->setValue(r, CampaignColumn, NullToEmptyString(rs.Fields(1)));
        }
    } catch (const HbqdError &e) {
        if (error)
            *error = e.message();
        // On failure the caller still gets a grid of blank rows to edit, and the reason goes to
        // error when given.
        rows = std::make_shared<DataArray>(1, SpareRows, 0, LastColumn);
    }
    return rows;
}

void AddListRow(DataArray &rows, const std::shared_ptr<db::Connection> &connection, const QString &listKey)
{
    // The master list and the root node are not campaigns, so no row is made for them.
    if (isBlank(listKey) || listKey.compare(MasterListKey, Qt::CaseInsensitive) == 0
        || listKey.compare(RootNodeKey, Qt::CaseInsensitive) == 0)
        return;
    qdmrktcmp campaign;
    campaign.setConnection(connection);
    campaign.RecID = listKey;
    campaign.LoadData();
    const int row = firstRow(rows);
    rows.setValue(row, NameColumn, campaign.CampaignName);
    rows.setValue(row, EffectiveColumn, QDate::currentDate());
    // An empty key makes the save insert this row; isMember then skips it if the contact is
    // already in that list.
    rows.setValue(row, KeyColumn, QString());
    rows.setValue(row, CampaignColumn, campaign.RecID);
}

void Pick(DataArray &rows, int row, const DataArray &choices, int choice)
{
    // Column 0 of choices holds the campaign name and column 1 its key.
    const QString name = NullToEmptyString(choices.value(choice, 0));
    rows.setValue(row, NameColumn, name);
    rows.setValue(row, CampaignColumn, NullToEmptyString(choices.value(choice, 1)));
    // A date already in the row is kept; today is set only when a campaign is named and the date
    // is blank.
    if (!isBlank(name) && isBlank(cellText(rows, row, EffectiveColumn)))
        rows.setValue(row, EffectiveColumn, QDate::currentDate());
}

bool KeepSpareRows(DataArray &rows, int currentRow)
{
    const int last = lastRow(rows);
    // The grid grows only when the current row is the last: with rows 1 to 5, row 5 adds SpareRows
    // rows and row 4 returns false.
    if (currentRow < last)
        return false;
    rows.redim(firstRow(rows), last + SpareRows, 0, LastColumn);
    return true;
}

bool HasDuplicateCampaigns(const DataArray &rows)
{
    QSet<QString> seen;
    for (int r = firstRow(rows); r <= lastRow(rows); ++r) {
        const QString key = cellText(rows, r, CampaignColumn);
        if (isBlank(key))
            continue;
        // Keys are hexadecimal, so folding ASCII case is the database's NOCASE.
        const QString folded = key.toLower();
        if (seen.contains(folded))
            return true;
        seen.insert(folded);
    }
    return false;
}

void SaveContact(qdclients &contact, DataArray &rows, const std::shared_ptr<idgen> &generator)
{
    // SaveData may change the contact's Account and saving a row may write into the rows, so both
    // are copied to restore the state before this attempt.
    const QString keyBefore = contact.Account;
    const DataArray rowsBefore = rows;
    try {
        db::Transaction transaction(*contact.Connection());
        contact.IDGenerator = generator;
        // A stale error from an earlier attempt is cleared before SaveData reports on this one.
        contact.Error = false;
        if (!contact.SaveData())
            throw HbqdError(HbqdError::CommandFailed, contact.ErrorMessage);
        for (int r = firstRow(rows); r <= lastRow(rows); ++r)
            saveRow(rows, r, contact, generator);
        transaction.commit();
    } catch (...) {
        contact.Account = keyBefore;
        rows = rowsBefore;
        throw;
    }
}

} // namespace ContactMemberships
