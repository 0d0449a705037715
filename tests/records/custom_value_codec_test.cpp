// The one value rule: typed text into the value columns and back.
#include "hbQDSupport/records/CustomValueCodec.h"
#include "hbQDSupport/core/DateValues.h"
#include "hbQDSupport/records/qdclientscustom.h"
#include "tests/support/QtPrinters.h"

#include <QLocale>
#include <limits>
#include <optional>
#include <gtest/gtest.h>

using namespace CustomValueCodec;

// Only the leading number counts. "&H" marks hexadecimal and "&O" octal, so "&H1F" is 31 and
// "&O17" is 15. D works as an exponent like E, so "2D1" is 20. Blanks, tabs and line feeds are
// skipped even between digits, so " 1 2 " is 12, while a comma ends the number.
TEST(CustomValueCodec, NumericTextsFollowTheLeadingNumberRule)
{
    struct Case {
        const char *name;
        QString text;
        double expected;
    };
    const Case cases[] = {
        {"digits then letters", "12abc", 12},     {"a letter first", "abc", 0},
        {"a comma ends it", "1,500", 1},          {"hexadecimal", "&H1F", 31},
        {"octal", "&O17", 15},                    {"exponent", "1.5E2", 150},
        {"blanks inside are ignored", " 1 2 ", 12}, {"sign and point", "-.5", -0.5},
        {"exponent by D", "2D1", 20},             {"empty", "", 0},
        {"lower-case hex", "&hff", 255},          {"tabs and line feeds", "\t3\n4", 34},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(leadingNumber(c.text), c.expected) << c.name;
}

TEST(CustomValueCodec, YesNoTextsStoreZeroOnlyForNo)
{
    struct Case {
        const char *name;
        QString text;
        qint32 expected;
    };
    // Only the exact text "no", in any letter case, stores 0. Anything else stores 1, even " NO"
    // with a leading blank.
    const Case cases[] = {{"no", "no", 0},  {"NO", "NO", 0}, {"mixed", "nO", 0}, {"YES", "YES", 1},
                          {"y", "y", 1},    {"1", "1", 1},   {"blank before NO", " NO", 1}};
    for (const Case &c : cases)
        EXPECT_EQ(boolValue(c.text), c.expected) << c.name;
    EXPECT_EQ(boolText(1), "YES");
    // With the second argument left out, -1 shows as "NO". With false passed, -1 shows as "YES".
    EXPECT_EQ(boolText(-1), "NO");
    EXPECT_EQ(boolText(-1, false), "YES");
}

TEST(CustomValueCodec, ValuesSurviveShowAndStoreInEveryLocale)
{
    // The caller's default locale is saved here and restored after the loop, because storeText and
    // shownText read the default.
    const QLocale saved;
    for (const QLocale &locale : {QLocale(QLocale::English, QLocale::UnitedStates),
                                  QLocale(QLocale::German, QLocale::Germany)}) {
        QLocale::setDefault(locale);
        const std::string where = locale.name().toStdString();
        // The values include single-precision numbers that need seven or eight significant digits,
        // such as 16777215 (2^24 - 1) and 12345678. Equality is exact, so the shown text must hold
        // enough digits to store back the same float.
        for (float n : {1234567.0f, 0.1f, 1.5f, 12345678.0f, 16777215.0f, 3.14159274f}) {
            qdclientscustom row;
            row.NumericValue = n;
            qdclientscustom back;
            ASSERT_TRUE(storeText(back, Numeric, shownText(row, Numeric), true)) << where;
            EXPECT_EQ(back.NumericValue, n) << where << " " << n;
        }
        qdclientscustom row;
        row.DateValue = QDateTime(QDate(1950, 6, 1), QTime(8, 15, 0));
        const QString shown = shownText(row, DateAndTime);
        // The shown date must carry the four-digit year, so that storing it back cannot move it
        // into another century.
        EXPECT_TRUE(shown.contains("1950")) << where << " " << shown.toStdString();
        qdclientscustom back;
        ASSERT_TRUE(storeText(back, DateAndTime, shown, true)) << where << " " << shown.toStdString();
        EXPECT_EQ(back.DateValue, row.DateValue) << where;

        // The zero date shows its time alone, which reads back as a time.
        row.DateValue = QDateTime(DateValues::zeroDate().date(), QTime(9, 30));
        // On the zero date only the time is shown. Stored back as TimeOnly, that time lands on the
        // zero date again.
        ASSERT_TRUE(storeText(back, TimeOnly, shownText(row, TimeOnly), true)) << where;
        EXPECT_EQ(back.DateValue, row.DateValue) << where;
    }
    QLocale::setDefault(saved);
}

TEST(CustomValueCodec, StoringSetsOneColumnAndRefusesANonDate)
{
    qdclientscustom row;
    row.TextValue = "old";
    row.BoolValue = 1;
    // With false, storing sets only the numeric column and TextValue keeps "old". With true, the
    // other value columns are reset to empty text and 0.
    ASSERT_TRUE(storeText(row, Numeric, "7", false));
    EXPECT_EQ(row.TextValue, "old"); // others kept
    ASSERT_TRUE(storeText(row, Numeric, "8", true));
    EXPECT_EQ(row.TextValue, "");
    EXPECT_EQ(row.BoolValue, 0);
    EXPECT_EQ(row.NumericValue, 8.0f);

    // A date type refuses text that is not a date: it returns false and leaves the row as it was.
    EXPECT_FALSE(storeText(row, DateOnly, "soon", true));
    EXPECT_EQ(row.NumericValue, 8.0f); // untouched
    EXPECT_TRUE(notADateMessage("Birthday", "soon").contains("Birthday"));
}

TEST(CustomValueCodec, LabelsAndPickLists)
{
    EXPECT_EQ(nameText("Tier", YesNo), "Tier (Yes/No)");
    // Both 0 and an unknown type number such as 9 are labelled as text.
    EXPECT_EQ(typeLabel(0), "(Text)");
    EXPECT_EQ(typeLabel(9), "(Text)");
    EXPECT_EQ(typeLabel(DateAndTime), "(DateTime)");
    // A Yes/No field ignores the given items and offers a blank, YES and NO. A text field lists a
    // blank before its items only when it has items and uses a list. With no items, or with
    // ListNotUsed, the list is empty.
    EXPECT_EQ(pickList(YesNo, PickOnly, {"x"}), (QStringList{"", "YES", "NO"}));
    EXPECT_EQ(pickList(TextField, PickOrEdit, {"a", "b"}), (QStringList{"", "a", "b"}));
    EXPECT_EQ(pickList(TextField, PickOrEdit, {}), QStringList());
    EXPECT_EQ(pickList(TextField, ListNotUsed, {"a"}), QStringList());
}

TEST(CustomValueCodec, SequencesAreWholeNumbersHalvesToEvenWithin32Bits)
{
    struct Case {
        const char *name;
        QString text;
        std::optional<qint32> expected;
    };
    // Text that is not a number gives 0, but a number outside the qint32 range gives no value.
    // Halves round to even, as in NCLong.
    const Case cases[] = {
        {"half rounds down to even", "2.5", 2}, {"half rounds up to even", "3.5", 4},
        {"not a number", "abc", 0},             {"blank", "", 0},
        {"negative half", "-2.5", -2},          {"largest", "2147483647", 2147483647},
        {"smallest", "-2147483648", std::numeric_limits<qint32>::min()},
        {"one beyond", "2147483648", std::nullopt},
        {"far beyond by exponent", "1E12", std::nullopt},
        {"below", "-2147483649", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(sequenceValue(c.text), c.expected) << c.name;
    EXPECT_TRUE(sequenceRangeMessage("1E12").contains("1E12"));
}
