/*
 * Tests how GeneralUtilities turns loosely typed QVariant values into numbers, text and dates, and
 * how it writes and reads ODBC date texts. The conversions tolerate bad input: a null, blank or
 * unparsable value becomes zero, empty text or the zero date, and an out-of-range value raises
 * HbqdError. Numeric rounding takes halves to the even neighbour. Text forms follow the default
 * QLocale, so the locale test sets it for each case and then puts back the C locale.
 * ODBCToDateTime reads its fields at fixed positions, so short or malformed fields carry into the
 * neighbouring field instead of being rejected.
 */
#include "hbQDSupport/core/DateValues.h"
#include "hbQDSupport/records/GeneralUtilities.h"
#include "hbQDSupport/core/HbqdError.h"

#include <QLocale>
#include <gtest/gtest.h>

using GU = GeneralUtilities;

TEST(GeneralUtilities, NumericConversions)
{
    // A null, blank or non-numeric value, and a date-time, all give 0 rather than throwing.
    EXPECT_EQ(GU::NCLong(QVariant()), 0);
    EXPECT_EQ(GU::NCLong(QVariant("")), 0);
    EXPECT_EQ(GU::NCLong(QVariant("abc")), 0);
    EXPECT_EQ(GU::NCLong(QVariant(QDateTime::currentDateTime())), 0);
    // Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. True
    // converts to -1, and blanks around digits are ignored.
    EXPECT_EQ(GU::NCLong(QVariant(2.5)), 2);
    EXPECT_EQ(GU::NCLong(QVariant(3.5)), 4);
    EXPECT_EQ(GU::NCLong(QVariant(-2.5)), -2);
    EXPECT_EQ(GU::NCLong(QVariant(true)), -1);
    EXPECT_EQ(GU::NCLong(QVariant(" 12 ")), 12);
    EXPECT_FLOAT_EQ(GU::NCSingle(QVariant("1.5")), 1.5f);
    // Currency keeps four decimals, so 1.23456 rounds to 1.2346.
    EXPECT_DOUBLE_EQ(GU::NCCurrency(QVariant(1.23456)), 1.2346);
    try {
        // 40000 is above 32767, the largest 16-bit value, so NCInteger must throw Overflow rather
        // than wrap. The FAIL line runs only if nothing is thrown.
        GU::NCInteger(QVariant(40000));
        FAIL() << "40000 must overflow a 16-bit integer";
    } catch (const HbqdError &e) {
        EXPECT_EQ(e.number(), HbqdError::Overflow);
    }
    // NCN gives back a non-null value with its type unchanged, so the text "12" stays a QString,
    // while a null becomes 0.
    EXPECT_EQ(GU::NCN(QVariant("12")).typeId(), QMetaType::QString);
    EXPECT_EQ(GU::NCN(QVariant()).toInt(), 0);
}

TEST(GeneralUtilities, TextAndDateConversions)
{
    EXPECT_EQ(GU::NCString(QVariant()), "");
    EXPECT_EQ(GU::NCString(QVariant(12)), "12");
    // A null, and a value that is not a date such as 5, both give the zero date.
    EXPECT_EQ(GU::NCDate(QVariant()), DateValues::zeroDate());
    EXPECT_EQ(GU::NCDate(QVariant(5)), DateValues::zeroDate());
    const QDateTime t(QDate(2004, 1, 5), QTime(14, 3, 9));
    EXPECT_EQ(GU::NCDate(QVariant(t)), t);
    // The format uses "nn" for minutes and "mm" for month. A null value gives empty text, whatever
    // the format.
    EXPECT_EQ(GU::NCD(QVariant(t), "yyyymmddhhnnss"), "20040105140309");
    EXPECT_EQ(GU::NCD(QVariant(), "yyyy"), "");
}

// Numbers as text carry no thousands separators; date-times take the general
// form with a four-digit year, the date alone at midnight.
TEST(GeneralUtilities, TextOfNumbersAndDatesFollowsTheLocale)
{
    const QDateTime afternoon(QDate(2004, 1, 5), QTime(14, 3, 9));
    const QDateTime midnight(QDate(2004, 1, 5), QTime(0, 0));
    for (const QLocale &locale : {QLocale(QLocale::English, QLocale::UnitedStates),
                                  QLocale(QLocale::German, QLocale::Germany)}) {
        // NCString reads the process-wide default locale, so the default is switched for each
        // locale and reset to C at the end so that later tests are not affected.
        QLocale::setDefault(locale);
        const QString point = locale.decimalPoint();
        EXPECT_EQ(GU::NCString(QVariant(1234567.5)), "1234567" + point + "5");
        EXPECT_EQ(GU::NCString(QVariant(1234.5f)), "1234" + point + "5");
        // A value this large is shown in exponent form, and it shows the same way in both locales.
        EXPECT_EQ(GU::NCString(QVariant(1e20)), "1E+20");
        EXPECT_EQ(GU::NCString(QVariant(midnight)), locale.toString(midnight.date(), DateValues::shortDateFormat()));
        // A time other than midnight is appended after the date and one space.
        EXPECT_TRUE(GU::NCString(QVariant(afternoon)).startsWith(GU::NCString(QVariant(midnight)) + ' '));
        EXPECT_TRUE(GU::NCString(QVariant(afternoon)).contains("2004"));
    }
    QLocale::setDefault(QLocale::c());
}

TEST(GeneralUtilities, OdbcTexts)
{
    const QDateTime t(QDate(2004, 1, 5), QTime(14, 3, 9));
    EXPECT_EQ(GU::DateTimeToODBC(t), "2004-01-05 14:03:09");
    // The zero date is 30 December 1899 at midnight.
    EXPECT_EQ(GU::DateTimeToODBC(DateValues::zeroDate()), "1899-12-30 00:00:00");
    EXPECT_EQ(GU::MakeODBCTimeStamp(DateValues::zeroDate()), "{ts '1899-12-30 00:00:00'}");
    EXPECT_EQ(GU::MakeODBCDate(t), "{d '2004-01-05'}");
    EXPECT_EQ(GU::MakeODBCTime(t), "{t '14:03:09'}");

    struct Case {
        QString text;
        QDateTime expected;
    };
    const std::vector<Case> cases = {
        {"2004-01-05 14:03:09", t},
        {"{ts '2004-01-05 14:03:09'}", t},
        {"2004-01-15", QDateTime(QDate(2004, 1, 15), QTime(0, 0))},
        {"2004-1-5", QDateTime(QDate(2003, 12, 31), QTime(0, 0))}, // fixed positions, with carrying
        {"9999-13-01", DateValues::zeroDate()},
        {"", DateValues::zeroDate()},
        {"garbage", DateValues::zeroDate()},
        {"2004-02-30 00:00:00", QDateTime(QDate(2004, 3, 1), QTime(0, 0))},
        {"04-01-15", QDateTime(QDate(2003, 10, 31), QTime(0, 0))}, // month "-1", day empty
        {"99-01-01", QDateTime(QDate(1998, 11, 30), QTime(0, 0))},  // the two-digit-year window
    };
    // For "04-01-15" the month field reads "-1" and the day field is empty, so the date carries
    // back from November 2003 day 0 to 31 October 2003. A field that cannot be read at all gives
    // the zero date.
    for (const Case &c : cases)
        EXPECT_EQ(GU::ODBCToDateTime(c.text), c.expected) << c.text.toStdString();
}
