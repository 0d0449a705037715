#include "common/ContactSearch.h"

#include "common/core/DateValues.h"
#include "hbQDSupport/db/Recordset.h"

#include <QLocale>

namespace ContactSearch {

namespace {

// The columns a row is made of, in the order the statement reads them.
enum Read { RAccount, REmail, RContactDate, RCompany, RLast, RFirst, RAddress, RCity, RState, RCountry, RZip,
            RAdded, RHome, RWork, RCell, RFax };

const QString Columns = QStringLiteral(
    "Account, EMail, ContactDate, Company, Last, First, Address, City, State, Country, Zip, RecordAddedDate, "
    "HomePhone, WorkPhone, CellPhone, FaxPhone");

QString statementOf(SearchMode mode)
{
    const QString select = QStringLiteral("SELECT ") + Columns + QStringLiteral(" FROM qdclients WHERE ");
    switch (mode) {
    case Email:
        return select + QStringLiteral("EMail LIKE ? ORDER BY EMail");
    case Last:
        return select + QStringLiteral("Last LIKE ? ORDER BY Last, First, Middle");
    case Company:
        return select + QStringLiteral("Company LIKE ? ORDER BY Company, Last, First, Middle");
    case ContactOn:
        return select + QStringLiteral("ContactDate >= ? AND ContactDate < ? ORDER BY ContactDate");
    case Effective:
        return select + QStringLiteral("RecordAddedDate >= ? AND RecordAddedDate < ? ORDER BY RecordAddedDate");
    }
    return {};
}

QDate dayOf(const QString &text)
{
    return DateValues::parseDateText(text).date();
}

QString text(QByteArrayView utf8)
{
    return QString::fromUtf8(utf8);
}

// "yyyy-mm-dd" of a stored date; nothing for a value that holds no date.
QString dayText(QByteArrayView stored)
{
    return text(DateValues::storedDayText(stored));
}

// The text after the first "@"; empty without one.
QString website(const QString &email)
{
    const qsizetype at = email.indexOf(u'@');
    return at < 0 ? QString() : email.mid(at + 1);
}

// The company; without one, "last, first" (or the last name alone).
QString client(const QString &company, const QString &last, const QString &first)
{
    if (!company.trimmed().isEmpty())
        return company;
    return first.trimmed().isEmpty() ? last : last + QStringLiteral(", ") + first;
}

} // namespace

QStringList columnCaptions()
{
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
    if (wasRange)
        *wasRange = v.contains(u'-');
    if (!v.contains(u'-')) {
        const QDate day = dayOf(v);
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
        for (qsizetype dash = v.indexOf(u'-'); dash >= 0; dash = v.indexOf(u'-', dash + 1)) {
            const QDate first = dayOf(v.left(dash));
            const QDate last = dayOf(v.mid(dash + 1));
            if (first.isValid() && last.isValid())
                return DayRange{first, last};
        }
        return std::nullopt;
    }
    const QStringList pieces = v.split(u'-');
    const QDate first = dayOf(pieces.value(0));
    const QDate last = dayOf(pieces.value(1));
    if (!first.isValid() || !last.isValid())
        return std::nullopt;
    return DayRange{first, last};
}

std::optional<Search> read(SearchMode mode, const QString &typed, Refusal *refusal)
{
    auto refuse = [refusal](const char *message) {
        if (refusal)
            refusal->message = QLatin1String(message);
        return std::nullopt;
    };
    Search search;
    search.mode = mode;
    search.prefix = typed.trimmed();
    if (search.prefix.isEmpty())
        return refuse("Cannot Search.  No Search Value Specified.");
    if (mode == ContactOn || mode == Effective) {
        bool range = false;
        const std::optional<DayRange> days = readDayRange(search.prefix, &range);
        if (!days)
            return refuse(range ? "Cannot Search.  Invalid Date Range Specified."
                                : "Cannot Search.  Invalid Date Specified.");
        search.first = days->first;
        search.last = days->last;
    }
    return search;
}

void run(const std::shared_ptr<db::Connection> &connection, const Search &search,
         const std::function<void(const Row &)> &sink)
{
    QVariantList params;
    if (search.mode == ContactOn || search.mode == Effective) {
        // Whole days: from the first day's midnight to the midnight after the last.
        params << DateValues::toStoredText(QDateTime(search.first, QTime(0, 0)))
               << DateValues::toStoredText(QDateTime(search.last.addDays(1), QTime(0, 0)));
    } else {
        // The user's own "%" and "_" keep their wildcard meaning.
        params << search.prefix + u'%';
    }
    db::Recordset rs;
    rs.Open(statementOf(search.mode), connection, params, db::adOpenForwardOnly);
    Row row;
    for (; !rs.Eof(); rs.MoveNext()) {
        auto f = [&rs](Read column) { return text(rs.TextField(column)); };
        const QString email = f(REmail);
        const QString contactDate = DateValues::isUnsetOrZero(rs.TextField(RContactDate))
                                        ? QStringLiteral("None")
                                        : dayText(rs.TextField(RContactDate));
        const QString added = dayText(rs.TextField(RAdded));
        QString searched;
        switch (search.mode) {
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
            searched = dayText(rs.TextField(RContactDate));
            break;
        case Effective:
            searched = added;
            break;
        }
        row = {searched,  email,         website(email), contactDate,   client(f(RCompany), f(RLast), f(RFirst)),
               f(RAddress), f(RCity),    f(RState),      f(RCountry),   f(RZip),
               added,     f(RHome),      f(RWork),       f(RCell),      f(RFax),
               f(RAccount)};
        sink(row);
    }
}

RecipientLine recipientValues(const Row &row)
{
    auto at = [&row](Column c) { return row.value(c); };
    return {at(Account), at(EmailAddress), at(Website),  at(EffectiveDate), at(Client),    at(Address),   at(City),
            at(State),   at(Country),      at(Postal),   at(MainPhone),     at(AltPhone),  at(CellPhone), at(Fax)};
}

} // namespace ContactSearch
