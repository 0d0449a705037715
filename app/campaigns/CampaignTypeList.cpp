#include "app/campaigns/CampaignTypeList.h"

#include "hbQDSupport/engine/CampaignTypeCodes.h"

using namespace CampaignTypeCodes;

const QList<qint32> &CampaignTypeDisplayOrder()
{
    static const QList<qint32> order = [] {
        QList<qint32> codes{StandardList, Incremental, SequentialOffset};
        for (qint32 code = EveryNDaysFirst; code <= EveryNDaysLast; ++code)
            codes << code;
        for (qint32 code = MonthDayFirst; code <= MonthDayLast; ++code)
            codes << code;
        for (qint32 code = WeeklyFirst; code <= WeeklyLast; ++code)
            codes << code;
        for (qint32 code = MonthWeekdayFirst; code <= MonthWeekdayLast; ++code)
            codes << code;
        return codes;
    }();
    return order;
}

QString GetIntervalCaption(qint32 code)
{
    switch (code) {
    case StandardList:
        return QStringLiteral("N/A");
    case SequentialOffset:
        return QStringLiteral("Offset");
    default:
        return QStringLiteral("#");
    }
}

bool IntervalIsSchedule(qint32 code)
{
    return code == MonthDayOfInterval || code == EveryIntervalDays;
}
