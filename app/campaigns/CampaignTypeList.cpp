#include "app/campaigns/CampaignTypeList.h"

const QList<qint32> &CampaignTypeDisplayOrder()
{
    static const QList<qint32> order = [] {
        QList<qint32> codes{0, 2, 1};
        for (qint32 code = 400; code <= 406; ++code)
            codes << code;
        for (qint32 code = 200; code <= 203; ++code)
            codes << code;
        for (qint32 code = 100; code <= 106; ++code)
            codes << code;
        for (qint32 code = 300; code <= 334; ++code)
            codes << code;
        return codes;
    }();
    return order;
}

QString GetIntervalCaption(qint32 code)
{
    switch (code) {
    case 0:
        return QStringLiteral("N/A");
    case 1:
        return QStringLiteral("Offset");
    default:
        return QStringLiteral("#");
    }
}

bool IntervalIsSchedule(qint32 code)
{
    return code == 203 || code == 406;
}
