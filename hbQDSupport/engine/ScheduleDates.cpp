#include "hbQDSupport/engine/ScheduleDates.h"

#include "hbQDSupport/engine/CampaignTypeCodes.h"

namespace ScheduleDates {
namespace {

enum class Direction { Next, Previous };

QDateTime midnight(int year, int month, int day)
{
    return QDateTime(QDate(year, month, day), QTime(0, 0));
}

// Year and month `offset` months away from the date's month.
QDate firstOfMonth(const QDate &date, int offset)
{
    const int months = date.year() * 12 + (date.month() - 1) + offset;
    return QDate(months / 12, months % 12 + 1, 1);
}

// Qt weekdays: 1 Monday .. 7 Sunday.
QDateTime weekly(int weekday, const QDateTime &reference, Direction dir)
{
    const int today = reference.date().dayOfWeek();
    if (dir == Direction::Next)
        return reference.addDays((weekday - today + 7) % 7);
    const int back = (today - weekday + 7) % 7;
    return reference.addDays(back == 0 ? -7 : -back);
}

QDateTime dayOfMonth(int day, const QDateTime &reference, Direction dir)
{
    const QDate ref = reference.date();
    int offset = 0;
    if (dir == Direction::Next && ref.day() > day)
        offset = 1;
    else if (dir == Direction::Previous && ref.day() <= day)
        offset = -1;
    const QDate month = firstOfMonth(ref, offset);
    return midnight(month.year(), month.month(), qMin(day, month.daysInMonth()));
}

// The occurrence-th (1-based; 0 for the last) `weekday` of the month.
QDateTime weekdayOccurrence(const QDate &month, int weekday, int occurrence)
{
    const int first = 1 + (weekday - month.dayOfWeek() + 7) % 7;
    const int day = occurrence > 0 ? first + 7 * (occurrence - 1)
                                   : first + 7 * ((month.daysInMonth() - first) / 7);
    return midnight(month.year(), month.month(), day);
}

QDateTime weekdayOfMonth(int weekday, int occurrence, const QDateTime &reference, Direction dir)
{
    const QDate ref = reference.date();
    const QDateTime current = weekdayOccurrence(firstOfMonth(ref, 0), weekday, occurrence);
    if (dir == Direction::Next) {
        if (current >= reference)
            return current;
        const QDateTime following = weekdayOccurrence(firstOfMonth(ref, 1), weekday, occurrence);
        return following > reference ? following : reference;
    }
    if (current < reference)
        return current;
    const QDateTime before = weekdayOccurrence(firstOfMonth(ref, -1), weekday, occurrence);
    return before < reference ? before : reference;
}

qint64 floorDiv(qint64 a, qint64 b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

QDateTime everyNDays(qint64 n, const QDateTime &reference, const QDateTime &start, Direction dir)
{
    const qint64 k = start.date().daysTo(reference.date());
    if (k % n == 0)
        return dir == Direction::Next ? reference : reference.addDays(-n);
    const qint64 q = floorDiv(k, n);
    return start.addDays((dir == Direction::Next ? q + 1 : q) * n);
}

qint32 atLeastOne(qint32 value)
{
    return value < 1 ? 1 : value;
}

QDateTime runDate(qint32 code, const QDateTime &reference, const CampaignTerms &terms, Direction dir)
{
    using namespace CampaignTypeCodes;
    if (code >= WeeklyFirst && code <= WeeklyLast)
        return weekly(code - WeeklyFirst + 1, reference, dir);
    if (code >= MonthDayFirst && code <= MonthDayLast) {
        static constexpr int days[] = {1, 15, 30};
        const int day = code == MonthDayOfInterval ? atLeastOne(terms.interval) : days[code - MonthDayFirst];
        return dayOfMonth(day, reference, dir);
    }
    if (code >= MonthWeekdayFirst && code <= MonthWeekdayLast) {
        const int w = (code - MonthWeekdayFirst) / 7;
        const int d = (code - MonthWeekdayFirst) % 7; // 0 Monday .. 6 Sunday
        return weekdayOfMonth(d + 1, w == 4 ? 0 : w + 1, reference, dir);
    }
    if (code >= EveryNDaysFirst && code <= EveryNDaysLast) {
        static constexpr int counts[] = {1, 2, 3, 7, 10, 14};
        const qint64 n = code == EveryIntervalDays ? atLeastOne(terms.interval) : counts[code - EveryNDaysFirst];
        return everyNDays(n, reference, terms.start, dir);
    }
    return reference;
}

} // namespace

QDateTime next(qint32 code, const QDateTime &reference, const CampaignTerms &terms)
{
    return runDate(code, reference, terms, Direction::Next);
}

QDateTime previous(qint32 code, const QDateTime &reference, const CampaignTerms &terms)
{
    return runDate(code, reference, terms, Direction::Previous);
}

} // namespace ScheduleDates
