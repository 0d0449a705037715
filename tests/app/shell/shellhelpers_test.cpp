/*
 * Checks three groups of shell helpers against fixed expectations: the lookup from campaign type
 * code to description, the progress bar percentage with its two rounding modes, and the test mode
 * settings with the question asked before sending. The fixture supplies write() for settings, and
 * DialogScript answers the message boxes the helpers raise, so each test stores its settings and
 * queues its answers before the call that asks.
 */
#include "tests/support/DialogScript.h"
#include "tests/app/shell/ShellFixture.h"
#include "app/shell/hbQDModule.h"

#include <QProgressBar>

using ShellHelpers = ShellFixture;

TEST_F(ShellHelpers, CampaignTypeDescriptions)
{
    // Codes come in blocks by hundreds: 0 to 2, 100 to 106, 200 to 203, 300 to 334 and 400 to 406.
    // Each text must match exactly, capitals included.
    const std::pair<qint32, const char *> table[] = {
        {0, "Standard List"},
        {1, "Sequential Offset Campaign"},
        {2, "Incremental Campaign"},
        {100, "Send Every Monday"},
        {101, "Send Every Tuesday"},
        {102, "Send Every Wednesday"},
        {103, "Send Every Thursday"},
        {104, "Send Every Friday"},
        {105, "Send Every Saturday"},
        {106, "Send Every Sunday"},
        {200, "Send On The 1st Of Every Month"},
        {201, "Send On The 15th Of Every Month"},
        {202, "Send On the 30th of Every Month"},
        {203, "Send On the ??? of Every Month (See Interval)"},
        {300, "Send Every First Monday Of The Month"},
        {301, "Send Every First Tuesday Of The Month"},
        {302, "Send Every First Wednesday Of The Month"},
        {303, "Send Every First Thursday Of The Month"},
        {304, "Send Every First Friday Of The Month"},
        {305, "Send Every First Saturday Of The Month"},
        {306, "Send Every First Sunday Of The Month"},
        {307, "Send Every Second Monday Of The Month"},
        {308, "Send Every Second Tuesday Of The Month"},
        {309, "Send Every Second Wednesday Of The Month"},
        {310, "Send Every Second Thursday Of The Month"},
        {311, "Send Every Second Friday Of The Month"},
        {312, "Send Every Second Saturday Of The Month"},
        {313, "Send Every Second Sunday Of The Month"},
        {314, "Send Every Third Monday Of The Month"},
        {315, "Send Every Third Tuesday Of The Month"},
        {316, "Send Every Third Wednesday Of The Month"},
        {317, "Send Every Third Thursday Of The Month"},
        {318, "Send Every Third Friday Of The Month"},
        {319, "Send Every Third Saturday Of The Month"},
        {320, "Send Every Third Sunday Of The Month"},
        {321, "Send Every Fourth Monday Of The Month"},
        {322, "Send Every Fourth Tuesday Of The Month"},
        {323, "Send Every Fourth Wednesday Of The Month"},
        {324, "Send Every Fourth Thursday Of The Month"},
        {325, "Send Every Fourth Friday Of The Month"},
        {326, "Send Every Fourth Saturday Of The Month"},
        {327, "Send Every Fourth Sunday Of The Month"},
        {328, "Send Every Last Monday Of The Month"},
        {329, "Send Every Last Tuesday Of The Month"},
        {330, "Send Every Last Wednesday Of The Month"},
        {331, "Send Every Last Thursday Of The Month"},
        {332, "Send Every Last Friday Of The Month"},
        {333, "Send Every Last Saturday Of The Month"},
        {334, "Send Every Last Sunday Of The Month"},
        {400, "Send Every Day"},
        {401, "Send Every Two Days"},
        {402, "Send Every Three (3) Days"},
        {403, "Send Every Seven (7) Days"},
        {404, "Send Every Ten (10) Days"},
        {405, "Send Every Fourteen (14) Days"},
        {406, "Send Every ??? Days (See Interval)"},
    };
    // Catches a lost or added row: 3 + 7 + 4 + 35 + 7 = 56.
    static_assert(std::size(table) == 56);
    for (const auto &[code, text] : table)
        EXPECT_EQ(CampaignTypeDescription(code), QString::fromUtf8(text)) << code;
    // Values just past each block, such as 3, 107 or 335, and values far outside must give an
    // empty string, not a neighbouring block's text.
    for (qint32 outside : {-1, 3, 99, 107, 204, 335, 407, 1000})
        EXPECT_EQ(CampaignTypeDescription(outside), QString()) << outside;
}

TEST_F(ShellHelpers, ProgressPercentRoundsHalvesToEven)
{
    // The bar starts hidden so the check after the loop can show that setting a percentage also
    // makes the bar visible.
    QProgressBar bar;
    bar.setRange(0, 100);
    bar.hide();
    // With default rounding a zero total gives 0 whatever is done. 1/8 is 12.5 and rounds to the
    // even 12, while 3/8 is 37.5 and rounds to 38. 5/4 would be 125 and is held at 100.
    const struct {
        int done, total, shown;
    } cases[] = {{0, 0, 0}, {7, 0, 0}, {1, 3, 33}, {1, 8, 12}, {3, 8, 38}, {5, 4, 100}, {2, 2, 100}};
    for (const auto &c : cases) {
        SetProgressPercent(&bar, c.done, c.total);
        EXPECT_EQ(bar.value(), c.shown) << c.done << "/" << c.total;
    }
    EXPECT_FALSE(bar.isHidden());

    // Rounded down, as the import chooser and commit show it.
    const struct {
        qint64 done, total;
        int shown;
    } down[] = {{5, 0, 0}, {1, 3, 33}, {2, 3, 66}, {3, 2, 100}, {5'000'000'000, 10'000'000'000, 50}};
    for (const auto &c : down) {
        SetProgressPercent(&bar, c.done, c.total, ProgressRounding::Down);
        EXPECT_EQ(bar.value(), c.shown) << c.done << "/" << c.total;
    }
}

TEST_F(ShellHelpers, TestModeSettings)
{
    // With no settings stored, test mode is off.
    EXPECT_FALSE(IsTestModeEnabled());
    EXPECT_TRUE(ConfirmTestMode()); // off: no question (an unexpected one fails)
    // "N" leaves the mode off, and the lower case "y" below turns it on, so the flag is read
    // without regard to case.
    write(QStringLiteral("testmodeenabled"), QStringLiteral("N"));
    EXPECT_FALSE(IsTestModeEnabled());
    write(QStringLiteral("testmodeenabled"), QStringLiteral("y"));
    write(QStringLiteral("testmodeemail"), QStringLiteral("test@example.com"));
    EXPECT_TRUE(IsTestModeEnabled());
    EXPECT_EQ(GetTestModeEmail(), QStringLiteral("test@example.com"));

    DialogScript script;
    // Answers are used in order: the first confirmation gets No and returns false, the second gets
    // Yes and returns true.
    script.no().yes();
    EXPECT_FALSE(ConfirmTestMode());
    EXPECT_TRUE(ConfirmTestMode());
    // The question quotes the stored test address, which shows it uses the same address that
    // GetTestModeEmail returned above.
    EXPECT_EQ(script.prompts().first(),
              QStringLiteral("Warning!  Harborlyn Tessaline Is In Test Mode.  All Messages Will Be Sent To "
                             "test@example.com Instead Of Their Intended Recipients.  Do You Wish To Continue?"));
}
