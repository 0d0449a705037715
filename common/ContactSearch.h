#pragma once

#include "common/RecipientLine.h"
#include "hbQDSupport/core/CompactRows.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace db {
class Connection;
}

// Finding contacts by the beginning of their address, last name or company,
// or by a range of contact dates or dates added. The main program's search
// window and the single-send utility's picker run the same search and show
// the same rows, so the reading of the typed value, the statement and the
// row texts live here, without a window. The typed value is bound: no text
// can change the statement.
namespace ContactSearch {

// The codes of the search types, as the search windows keep them.
enum SearchMode : qint16 { Email = 0, Last = 1, Company = 2, ContactOn = 3, Effective = 4 };

// The sixteen columns of a found row, 0-based: the searched field first,
// then the member list's columns, the contact's key last.
enum Column {
    SearchField,
    EmailAddress,
    Website,
    ContactDate,
    Client,
    Address,
    City,
    State,
    Country,
    Postal,
    EffectiveDate,
    MainPhone,
    AltPhone,
    CellPhone,
    Fax,
    Account,
    ColumnCount
};

// The captions of the columns, in order.
QStringList columnCaptions();

// A search ready to run: the mode and either the text to match at the
// beginning of the field or the first and last day.
struct Search {
    SearchMode mode = Email;
    QString prefix;
    QDate first, last;
};

// A typed value that cannot be searched: the message to show.
struct Refusal {
    QString message;
};

// Reads the typed value for a mode: trimmed; a date or a range of two dates
// for the date modes, read in the user's locale. A value with "-" is a
// range split at every "-" (the first two pieces count), except where the
// locale's own short date holds "-": there the whole value is first read as
// one date, then the "-" that parts two dates is looked for.
std::optional<Search> read(SearchMode mode, const QString &typed, Refusal *refusal = nullptr);

// Reads one or two dates from text as read() does; nothing when the value
// holds no date or range. A single date gives first == last.
struct DayRange {
    QDate first, last;
};
std::optional<DayRange> readDayRange(const QString &value, bool *wasRange = nullptr);

// The rows a search finds: CompactRows of the sixteen columns.
inline CompactRows foundRows()
{
    return CompactRows(ColumnCount);
}

// Told how many rows are in and how many the search finds in all; false
// stops the search with the rows read so far.
using Progress = std::function<bool(int done, int total)>;

// The number of contacts a search finds. Throws HbqdError when the database
// cannot answer.
int count(const std::shared_ptr<db::Connection> &connection, const Search &search);

// Runs the search and appends each found contact's row to rows (foundRows()),
// in the statement's order: text modes by the start of the field without
// regard to case for every letter, the typed text taken as it is ("%" and
// "_" are characters), date modes by whole days. Throws HbqdError when the
// database cannot answer.
void run(const std::shared_ptr<db::Connection> &connection, const Search &search, CompactRows &rows,
         const Progress &progress = {});

// The rows of the contacts with the given keys, in that order, as a search
// of the mode shows them (a key without a contact gives no row). Throws
// HbqdError when the database cannot answer.
void runForAccounts(const std::shared_ptr<db::Connection> &connection, SearchMode mode, const QStringList &accounts,
                    CompactRows &rows, const Progress &progress = {});

// A found row as the send dialogs take a recipient.
RecipientLine recipientValues(const CompactRows &rows, int row);

} // namespace ContactSearch
