#pragma once

#include <QList>
#include <QString>

// The 56 campaign type codes in the order the campaign definition offers
// them: the list, incremental and sequential-offset types, then every N
// days, the days of the month, the weekdays and the n-th weekdays.
const QList<qint32> &CampaignTypeDisplayOrder();

// The caption of the message grid's interval column for a type code: "N/A"
// for a standard list, "Offset" for a sequential-offset campaign, "#" else.
QString GetIntervalCaption(qint32 code);

// The type codes whose Interval is the schedule's day of the month or number
// of days, and so must not be 0.
bool IntervalIsSchedule(qint32 code);
