/*
 * Checks qddatecomputation: the campaign type is taken when setCampaign is called, while the
 * interval is read at each date query, plus the weekday names by number.
 */
#include "hbQDSupport/engine/qddatecomputation.h"
#include "hbQDSupport/records/qdmrktcmp.h"

#include <gtest/gtest.h>

TEST(qddatecomputation, ReadsTheTypeOnceAndTheTermsEveryTime)
{
    auto campaign = std::make_shared<qdmrktcmp>();
    campaign->CampaignType = 406;
    campaign->Interval = 10;
    campaign->CampaignEffectiveDate = QDateTime(QDate(2004, 1, 1), QTime(0, 0));

    qddatecomputation dates;
    dates.setCampaign(campaign);
    dates.setReferenceDate(QDateTime(QDate(2004, 1, 25), QTime(0, 0)));
    // Type 406 every 10 days from 1 January runs on the 1st, 11th, 21st and 31st, so from the 25th
    // the next run is the 31st and the previous the 21st.
    EXPECT_EQ(dates.getNextRunDate().date(), QDate(2004, 1, 31));
    EXPECT_EQ(dates.getPreviousRunDate().date(), QDate(2004, 1, 21));

    campaign->Interval = 0; // every day from now on
    campaign->CampaignType = 0;
    EXPECT_EQ(dates.getNextRunDate().date(), QDate(2004, 1, 25));
    EXPECT_EQ(dates.getPreviousRunDate().date(), QDate(2004, 1, 24));

    dates.setCampaign(campaign);
    dates.setReferenceDate(QDateTime(QDate(2004, 2, 3), QTime(0, 0)));
    // Once setCampaign has taken type 0, the previous run date is the reference day itself.
    EXPECT_EQ(dates.getPreviousRunDate().date(), QDate(2004, 2, 3));
}

TEST(qddatecomputation, WeekdayNames)
{
    // 1 to 7 name Sunday to Saturday; 0, 8 and -1 give empty text.
    const QStringList names = {"", "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", ""};
    for (qint16 n = 0; n <= 8; ++n)
        EXPECT_EQ(qddatecomputation::GetDayOfWeekInWords(n), names[n]) << n;
    EXPECT_EQ(qddatecomputation::GetDayOfWeekInWords(-1), "");
}
