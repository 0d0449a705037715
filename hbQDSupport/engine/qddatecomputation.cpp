/*
 * Computes a campaign's next and previous run dates by handing the stored type code, the reference
 * date and the campaign's interval and start date to ScheduleDates.
 */
#include "hbQDSupport/engine/qddatecomputation.h"

#include "hbQDSupport/engine/ScheduleDates.h"
#include "hbQDSupport/records/qdmrktcmp.h"

namespace {

ScheduleDates::CampaignTerms termsOf(const qdmrktcmp *campaign)
{
    // Without a campaign, default-constructed terms are passed, and setCampaign has left the code
    // at 0.
    if (!campaign)
        return {};
    return {campaign->Interval, campaign->CampaignEffectiveDate};
}

} // namespace

void qddatecomputation::setCampaign(const std::shared_ptr<qdmrktcmp> &campaign)
{
    m_campaign = campaign;
    m_code = campaign ? campaign->CampaignType : 0;
}

QDateTime qddatecomputation::getNextRunDate() const
{
    return ScheduleDates::next(m_code, m_reference, termsOf(m_campaign.get()));
}

QDateTime qddatecomputation::getPreviousRunDate() const
{
    return ScheduleDates::previous(m_code, m_reference, termsOf(m_campaign.get()));
}

QString qddatecomputation::GetDayOfWeekInWords(qint16 n)
{
    static const char *const names[] = {"Sunday", "Monday", "Tuesday", "Wednesday",
                                        "Thursday", "Friday", "Saturday"};
    // Numbers outside 1..7 return empty text instead of reading past the table; n of 1 reads
    // names[0], "Sunday".
    if (n < 1 || n > 7)
        return {};
    return QString::fromLatin1(names[n - 1]);
}
