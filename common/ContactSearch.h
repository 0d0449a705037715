#pragma once

#include "common/RecipientLine.h"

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
// row texts live here, without a window. The typed value is bound as one
// parameter: no text can change the statement.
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

// One found contact: its sixteen texts in column order.
using Row = QStringList;

// Runs the search and hands each row, in the statement's order, to the
// sink. Throws HbqdError when the database cannot answer.
void run(const std::shared_ptr<db::Connection> &connection, const Search &search,
         const std::function<void(const Row &)> &sink);

// The row as the send dialogs take a recipient.
RecipientLine recipientValues(const Row &row);

} // namespace ContactSearch
