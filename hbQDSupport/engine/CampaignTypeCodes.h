#pragma once

#include <QtGlobal>

// The campaign type codes (qdmrktcmp.CampaignType) as the engine knows them:
// three kinds of run, and the schedule codes whose dates ScheduleDates
// computes. The texts that name each code to the user belong to the program.
namespace CampaignTypeCodes {

constexpr qint32 StandardList = 0;
constexpr qint32 SequentialOffset = 1;
constexpr qint32 Incremental = 2;

// Every week on one weekday: Monday to Sunday.
constexpr qint32 WeeklyFirst = 100;
constexpr qint32 WeeklyLast = 106;
// Every month on one day: the 1st, the 15th, the 30th, the Interval's day.
constexpr qint32 MonthDayFirst = 200;
constexpr qint32 MonthDayLast = 203;
constexpr qint32 MonthDayOfInterval = 203;
// Every month on the first to fourth or last of one weekday: 300 + 7w + d.
constexpr qint32 MonthWeekdayFirst = 300;
constexpr qint32 MonthWeekdayLast = 334;
// Every N days from the campaign's start: 1, 2, 3, 7, 10, 14, the Interval.
constexpr qint32 EveryNDaysFirst = 400;
constexpr qint32 EveryNDaysLast = 406;
constexpr qint32 EveryIntervalDays = 406;

} // namespace CampaignTypeCodes
