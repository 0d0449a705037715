#include "hbQDSupport/engine/ScheduleDates.h"

#include <gtest/gtest.h>

namespace {

QDateTime day(const char *text)
{
    return QDateTime(QDate::fromString(QString::fromLatin1(text), Qt::ISODate), QTime(0, 0));
}

struct ScheduleCase
{
    qint32 code;
    qint32 interval;
    const char *start;
    const char *reference;
    const char *next;
    const char *previous;
};

// 2004 is a leap year; 5 Jan 2004 and 1 Feb 2016 are Mondays, 7 Jan 2004 a Wednesday.
const ScheduleCase cases[] = {
    // weekly
    {100, 0, "", "2004-01-05", "2004-01-05", "2003-12-29"},
    {105, 0, "", "2004-01-05", "2004-01-10", "2004-01-03"},
    {106, 0, "", "2004-01-05", "2004-01-11", "2004-01-04"},
    // day of the month, cut to the month's length
    {202, 0, "", "2003-02-28", "2003-02-28", "2003-01-30"},
    {202, 0, "", "2003-03-01", "2003-03-30", "2003-02-28"},
    {202, 0, "", "2003-03-31", "2003-04-30", "2003-03-30"},
    {203, 31, "", "2003-04-10", "2003-04-30", "2003-03-31"},
    {203, 0, "", "2003-04-10", "2003-05-01", "2003-04-01"},
    {200, 0, "", "2003-03-01", "2003-03-01", "2003-02-01"},
    {200, 0, "", "2003-01-01", "2003-01-01", "2002-12-01"},
    {201, 0, "", "2003-12-20", "2004-01-15", "2003-12-15"},
    // leap years: February has 29 days, and a next date is never before the reference
    {202, 0, "", "2004-02-29", "2004-02-29", "2004-01-30"},
    {203, 29, "", "2004-02-29", "2004-02-29", "2004-01-29"},
    {202, 0, "", "2004-03-01", "2004-03-30", "2004-02-29"},
    {202, 0, "", "2004-02-10", "2004-02-29", "2004-01-30"},
    // weekday of the month
    {332, 0, "", "2004-01-01", "2004-01-30", "2003-12-26"}, // five Fridays: the fifth
    {332, 0, "", "2004-02-01", "2004-02-27", "2004-01-30"}, // four Fridays: the fourth
    {328, 0, "", "2016-02-01", "2016-02-29", "2016-01-25"}, // last Monday of a leap February
    {334, 0, "", "2004-02-10", "2004-02-29", "2004-01-25"}, // last Sunday
    {300, 0, "", "2004-01-05", "2004-01-05", "2003-12-01"},
    {300, 0, "", "2004-01-06", "2004-02-02", "2004-01-05"},
    {317, 0, "", "2004-01-01", "2004-01-15", "2003-12-18"}, // third Thursday
    // every N days from the start, a grid in both directions
    {403, 0, "2004-01-07", "2004-01-21", "2004-01-21", "2004-01-14"},
    {403, 0, "2004-01-07", "2004-01-10", "2004-01-14", "2004-01-07"},
    {403, 0, "2004-01-07", "2004-01-03", "2004-01-07", "2003-12-31"},
    {405, 0, "2004-01-07", "2003-12-20", "2003-12-24", "2003-12-10"},
    {406, 0, "2004-01-07", "2004-01-10", "2004-01-10", "2004-01-09"},
    {406, 10, "2004-01-01", "2004-01-25", "2004-01-31", "2004-01-21"},
    {400, 0, "1899-12-30", "2004-01-25", "2004-01-25", "2004-01-24"},
    // no schedule: the reference date itself
    {0, 0, "", "2004-01-10", "2004-01-10", "2004-01-10"},
    {1, 0, "", "2004-01-10", "2004-01-10", "2004-01-10"},
    {2, 0, "", "2004-01-10", "2004-01-10", "2004-01-10"},
    {107, 0, "", "2004-01-10", "2004-01-10", "2004-01-10"},
    {204, 0, "", "2004-01-10", "2004-01-10", "2004-01-10"},
    {-1, 0, "", "2004-01-10", "2004-01-10", "2004-01-10"},
};

} // namespace

TEST(ScheduleDates, NextAndPreviousOfEveryRule)
{
    for (const ScheduleCase &c : cases) {
        const ScheduleDates::CampaignTerms terms{c.interval, day(c.start)};
        SCOPED_TRACE(testing::Message() << "code " << c.code << " interval " << c.interval
                                        << " reference " << c.reference);
        EXPECT_EQ(ScheduleDates::next(c.code, day(c.reference), terms), day(c.next));
        EXPECT_EQ(ScheduleDates::previous(c.code, day(c.reference), terms), day(c.previous));
    }
}

TEST(ScheduleDates, WeeklyAndGridDatesKeepTheReferenceTime)
{
    const QDateTime reference(QDate(2004, 1, 7), QTime(9, 30));
    const ScheduleDates::CampaignTerms terms{0, day("2004-01-07")};
    EXPECT_EQ(ScheduleDates::next(100, reference, terms), QDateTime(QDate(2004, 1, 12), QTime(9, 30)));
    EXPECT_EQ(ScheduleDates::previous(403, reference, terms), QDateTime(QDate(2003, 12, 31), QTime(9, 30)));
    // The monthly dates are midnights, compared with the full reference time.
    EXPECT_EQ(ScheduleDates::next(200, reference, terms), day("2004-02-01"));
}
