/*
 * Turns a typed search value into a Search, builds a bound SQL condition and order for it, and
 * reads the matching qdclients rows into CompactRows in the sixteen-column layout. read() checks
 * the typed text first, and for the date modes uses readDayRange to get the first and last day.
 * statementOf then maps the mode to a WHERE clause, an ORDER BY clause and parameters. count(),
 * run() and runForAccounts() build their statements from it, and all of them feed readFound, which
 * builds each row's texts. An optional Progress callback can stop a run between rows.
 */
#include "common/ContactSearch.h"

#include "hbQDSupport/core/DateValues.h"
#include "hbQDSupport/db/FoldedMatch.h"
#include "hbQDSupport/db/Recordset.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>

namespace ContactSearch {

namespace {

// The columns a row is made of, in the order the statement reads them.
enum Read { RAccount, REmail, RContactDate, RCompany, RLast, RFirst, RAddress, RCity, RState, RCountry, RZip,
            // These values are used as field indexes, so their order must match the column list in
            // Columns exactly. Adding a column means changing both, in the same place.
            RAdded, RHome, RWork, RCell, RFax };

// Column names only. qdclients is named in the statements built by run() and runForAccounts().
const QString Columns = QStringLiteral(
    "Account, EMail, ContactDate, Company, Last, First, Address, City, State, Country, Zip, RecordAddedDate, "
    "HomePhone, WorkPhone, CellPhone, FaxPhone");

// The conditions of a search, its order and its values: text modes match
// the start of the field without regard to case (every letter), date modes
// whole days.
struct Statement {
    // where is appended after "WHERE" and order after "ORDER BY".
    QString where, order;
    // One value for each "?" in where, in the same order.
    QVariantList params;
};

// Each mode picks the column it matches. Text modes sort by that column and then by name. Date
// modes sort by the date column.
Statement statementOf(const Search &search)
{
    auto prefix = [&search](const char *column, const char *order) {
        // FoldedMatch builds both the SQL text and its parameters, so the typed prefix is bound
        // rather than placed into the SQL.
        const db::FoldedMatch::Condition c = db::FoldedMatch::startsWith(QLatin1String(column), search.prefix);
        return Statement{c.sql, QLatin1String(order), c.params};
    };
    // Whole days: from the first day's midnight to the midnight after the last.
    auto days = [&search](const char *column) {
        // The range is half-open, from midnight of the first day up to midnight after the last
        // day. For example, a single day D gives D at 00:00 up to D+1 at 00:00, which covers every
        // time on D.
        return Statement{QStringLiteral("%1 >= ? AND %1 < ?").arg(QLatin1String(column)), QLatin1String(column),
                         {DateValues::toStoredText(QDateTime(search.first, QTime(0, 0))),
                          DateValues::toStoredText(QDateTime(search.last.addDays(1), QTime(0, 0)))}};
    };
    switch (search.mode) {
    case Email:
        return prefix("EMail", "EMail");
    case Last:
        return prefix("Last", "Last, First, Middle");
    case Company:
        return prefix("Company", "Company, Last, First, Middle");
    case ContactOn:
        return days("ContactDate");
    case Effective:
        return days("RecordAddedDate");
    }
    return {};
}

QDate dayOf(const QString &text)
{
    return DateValues::parseDateText(text).date();
}

bool isBlank(QByteArrayView text)
{
    // A field holding only spaces counts as empty.
    return text.trimmed().isEmpty();
}

// The text after the first "@"; empty without one.
QByteArrayView website(QByteArrayView email)
{
    // For "someone@host" this returns "host"; the text after the first "@" is returned unchanged.
    const qsizetype at = email.indexOf('@');
    return at < 0 ? QByteArrayView() : email.sliced(at + 1);
}

// The company; without one, "last, first" (or the last name alone).
CompactRows::Field client(QByteArrayView company, QByteArrayView last, QByteArrayView first)
{
    // A company that holds only blanks is passed over, so the name is used instead.
    if (!isBlank(company))
        return company;
    if (isBlank(first))
        return last;
    // With last "Smith" and first "Ann", this gives "Smith, Ann". The three parts are passed as
    // pieces of one Field.
    return {last, ", ", first};
}

} // namespace

QStringList columnCaptions()
{
    // Sixteen captions, in the same order as the Column enum.
    return {QStringLiteral("Search Field"), QStringLiteral("Email Address"), QStringLiteral("Website"),
            QStringLiteral("Contact On"),   QStringLiteral("Client"),        QStringLiteral("Address"),
            QStringLiteral("City"),         QStringLiteral("State"),         QStringLiteral("Country"),
            QStringLiteral("Postal"),       QStringLiteral("Effective"),     QStringLiteral("Main Phone"),
            QStringLiteral("Alt Phone"),    QStringLiteral("Cell Phone"),    QStringLiteral("Fax"),
            QStringLiteral("account")};
}

std::optional<DayRange> readDayRange(const QString &value, bool *wasRange)
{
    const QString v = value.trimmed();
    // Tells the caller whether the value looked like a range. read() uses this to pick its
    // message. The single-date branch below resets it to false.
    if (wasRange)
        *wasRange = v.contains(u'-');
    if (!v.contains(u'-')) {
        const QDate day = dayOf(v);
        // If there is no "-", the whole value must read as one date, and that day is both first
        // and last.
        return day.isValid() ? std::optional(DayRange{day, day}) : std::nullopt;
    }
    // Where the locale writes its dates with "-", a single date could not be
    // typed at all if every "-" split a range: the whole value goes first,
    // then the "-" that stands between two dates.
    if (QLocale().dateFormat(QLocale::ShortFormat).contains(u'-')) {
        if (const QDate day = dayOf(v); day.isValid()) {
            if (wasRange)
                *wasRange = false;
            return DayRange{day, day};
        }
        // Tries each "-" from left to right. Take a value made of two locale dates, each
        // "yyyy-MM-dd". The first two dashes split inside the first date, so the left side does
        // not read. The third dash parts the two dates and gives the range. If no dash works,
        // nothing is returned.
        for (qsizetype dash = v.indexOf(u'-'); dash >= 0; dash = v.indexOf(u'-', dash + 1)) {
            const QDate first = dayOf(v.left(dash));
            const QDate last = dayOf(v.mid(dash + 1));
            if (first.isValid() && last.isValid())
                return DayRange{first, last};
        }
        return std::nullopt;
    }
    // If the locale date has no "-", a value "A-B-C" gives the range from A to B; pieces after the
    // second are ignored. A missing second piece reads as an invalid date, so the value is
    // refused.
    const QStringList pieces = v.split(u'-');
    const QDate first = dayOf(pieces.value(0));
    const QDate last = dayOf(pieces.value(1));
    if (!first.isValid() || !last.isValid())
        return std::nullopt;
    return DayRange{first, last};
}

std::optional<Search> read(SearchMode mode, const QString &typed, Refusal *refusal)
{
    // The message is written only when the caller passes a Refusal. Every refusal returns nullopt.
    auto refuse = [refusal](const char *message) {
        if (refusal)
            refusal->message = QLatin1String(message);
        return std::nullopt;
    };
    Search search;
    search.mode = mode;
    // The trimmed text is kept as the prefix in every mode. The date modes also set first and
    // last.
    search.prefix = typed.trimmed();
    if (search.prefix.isEmpty())
        return refuse("Cannot Search.  No Search Value Specified.");
    if (mode == ContactOn || mode == Effective) {
        bool range = false;
        // When a value containing "-" fails to read, the range message is shown, even if the user
        // meant a single date.
        const std::optional<DayRange> days = readDayRange(search.prefix, &range);
        if (!days)
            return refuse(range ? "Cannot Search.  Invalid Date Range Specified."
                                : "Cannot Search.  Invalid Date Specified.");
        search.first = days->first;
        search.last = days->last;
    }
    return search;
}

int count(const std::shared_ptr<db::Connection> &connection, const Search &search)
{
    const Statement statement = statementOf(search);
    db::Recordset rs;
    // Uses the same WHERE clause and parameters as run(), so the count matches the number of rows
    // run() reads.
    rs.Open(QStringLiteral("SELECT COUNT(*) FROM qdclients WHERE ") + statement.where, connection, statement.params);
    return rs.Fields(0).toInt();
}

namespace {

// Appends a row per contact the recordset gives, as a search of the mode shows it.
void readFound(db::Recordset &rs, SearchMode mode, int total, CompactRows &rows, const Progress &progress)
{
    // The number of rows appended so far, passed to the progress callback.
    int done = 0;
    for (; !rs.Eof(); rs.MoveNext()) {
        auto f = [&rs](Read column) { return rs.TextField(column); };
        const QByteArrayView email = f(REmail), contactDate = f(RContactDate), added = f(RAdded);
        // Only the stored day part is shown, both in the searched column and in the date columns.
        const QByteArrayView contactDay = DateValues::storedDayText(contactDate);
        const QByteArrayView addedDay = DateValues::storedDayText(added);
        QByteArrayView searched;
        switch (mode) {
        case Email:
            searched = email;
            break;
        case Last:
            searched = f(RLast);
            break;
        case Company:
            searched = f(RCompany);
            break;
        case ContactOn:
            searched = contactDay;
            break;
        case Effective:
            searched = addedDay;
            break;
        }
        // The order of the fields must follow the Column enum. An unset or zero contact date is
        // shown as "None" in the Contact On column, but as its plain day text when it is the
        // searched field.
        rows.append({searched, email, website(email),
                     DateValues::isUnsetOrZero(contactDate) ? QByteArrayView("None") : contactDay,
                     client(f(RCompany), f(RLast), f(RFirst)), f(RAddress), f(RCity), f(RState), f(RCountry),
                     f(RZip), addedDay, f(RHome), f(RWork), f(RCell), f(RFax), f(RAccount)});
        // Called after each row is appended, so a stop keeps the row that was just read.
        if (progress && !progress(++done, total))
            return;
    }
}

} // namespace

void run(const std::shared_ptr<db::Connection> &connection, const Search &search, CompactRows &rows,
         const Progress &progress)
{
    // The extra COUNT query runs only when someone is listening. Without a callback, total stays
    // at -1 and is never used.
    const int total = progress ? count(connection, search) : -1;
    const Statement statement = statementOf(search);
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT ") + Columns + QStringLiteral(" FROM qdclients WHERE ") + statement.where
                + QStringLiteral(" ORDER BY ") + statement.order,
            connection, statement.params, db::adOpenForwardOnly);
    readFound(rs, search.mode, total, rows, progress);
}

void runForAccounts(const std::shared_ptr<db::Connection> &connection, SearchMode mode, const QStringList &accounts,
                    CompactRows &rows, const Progress &progress)
{
    // The keys go in as one bound JSON array, read in its order (json_each's key).
    const QByteArray list = QJsonDocument(QJsonArray::fromStringList(accounts)).toJson(QJsonDocument::Compact);
    db::Recordset rs;
    // json_each gives one row per array element, and k.key is the element's index, so sorting by
    // it keeps the order of the list. A key that appears twice gives its contact twice. A key with
    // no contact matches no row.
    rs.Open(QStringLiteral("SELECT ") + Columns
                + QStringLiteral(" FROM json_each(?) AS k INNER JOIN qdclients ON qdclients.Account = k.value "
                                 "ORDER BY k.key"),
            connection, {QString::fromUtf8(list)}, db::adOpenForwardOnly);
    // The total is the number of keys, so it can be larger than the rows found when some keys have
    // no contact.
    readFound(rs, mode, int(accounts.size()), rows, progress);
}

RecipientLine recipientValues(const CompactRows &rows, int row)
{
    auto at = [&rows, row](Column c) { return rows.text(row, c); };
    // The values are taken in RecipientLine's order, which differs from the order of the columns.
    // The effective date is used, and the Contact On and searched columns are left out.
    return {at(Account), at(EmailAddress), at(Website),  at(EffectiveDate), at(Client),    at(Address),   at(City),
            at(State),   at(Country),      at(Postal),   at(MainPhone),     at(AltPhone),  at(CellPhone), at(Fax)};
}

} // namespace ContactSearch
