#pragma once

#include "hbQDSupport/core/DateValues.h"

#include <QDateTime>
#include <QString>
#include <memory>

class qdmrktcmp;

// The next and previous run dates of a scheduled campaign around a
// reference date, and the weekday names the processing window shows.
class qddatecomputation
{
public:
    void setReferenceDate(const QDateTime &date) { m_reference = date; }
    // Keeps the campaign and reads its type once; its Interval and start
    // date are read again at every computation.
    void setCampaign(const std::shared_ptr<qdmrktcmp> &campaign);

    // The first run date on or after the reference date.
    QDateTime getNextRunDate() const;
    // The last run date before the reference date.
    QDateTime getPreviousRunDate() const;

    // 1 "Sunday" .. 7 "Saturday"; empty text for any other number.
    static QString GetDayOfWeekInWords(qint16 n);

private:
    QDateTime m_reference = DateValues::zeroDate();
    std::shared_ptr<qdmrktcmp> m_campaign;
    qint32 m_code = 0;
};
