#pragma once

#include <QDateTime>

// The calendar rules of the schedule codes: weekly on one weekday (100-106),
// monthly on one day (200-203), monthly on the first to fourth or last of a
// weekday (300-334), every N days from the campaign's start (400-406).
// Months have their real lengths, leap years included. Any other code, and
// the unused codes inside the ranges, leave the reference date as it is.
namespace ScheduleDates {

// What a rule reads from its campaign: the day of the month of code 203 and
// the day count of code 406 (below 1 counts as 1), and the start of 400-406.
struct CampaignTerms
{
    qint32 interval = 0;
    QDateTime start;
};

// The first run date on or after the reference date.
QDateTime next(qint32 code, const QDateTime &reference, const CampaignTerms &terms);
// The last run date before the reference date.
QDateTime previous(qint32 code, const QDateTime &reference, const CampaignTerms &terms);

} // namespace ScheduleDates
