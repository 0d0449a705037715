#include "hbQDSupport/core/DateValues.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

// The one way a date typed or shown to the user becomes text and back:
// shown with four digits, read with two-digit years windowed to 1930-2029.
TEST(DateText, ShortDatesShowFourDigitsAndReadTwoDigitYearsInTheWindow)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(DateValues::shortDateText(QDate(1950, 6, 1)), QStringLiteral("6/1/1950"));
    struct Case {
        const char *text;
        QDate expected;
    };
    const Case cases[] = {
        {"6/1/1950", QDate(1950, 6, 1)}, {"5/6/2024", QDate(2024, 5, 6)}, {"1/2/05", QDate(2005, 1, 2)},
        {"1/2/29", QDate(2029, 1, 2)},   {"1/2/30", QDate(1930, 1, 2)},   {"1/2/99", QDate(1999, 1, 2)},
        {"2024-05-06", QDate(2024, 5, 6)}, {"not a date", QDate()},       {"", QDate()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DateValues::parseDateText(QString::fromLatin1(c.text)).date(), c.expected) << c.text;
    QLocale::setDefault(before);
}

} // namespace
