#include "single/WindowPlacement.h"

#include <gtest/gtest.h>

#include <optional>

using namespace WindowPlacement;

namespace {

// A second monitor stands to the right of a 1920 x 1080 first one.
const QRect First(0, 0, 1920, 1080);
const QRect Second(1920, 0, 1280, 1024);

std::string text(const std::optional<QPoint> &p)
{
    return p ? std::to_string(p->x()) + "," + std::to_string(p->y()) : "none";
}

} // namespace

TEST(WindowPlacement, ADialogIsCentredOverItsAnchorOnlyWhereItFitsOnTheAnchorsScreen)
{
    struct Case {
        const char *name;
        QRect anchor;
        QSize dialog;
        QRect screen;
        std::optional<QPoint> expected;
    };
    const Case cases[] = {
        {"in the middle", {700, 300, 500, 440}, {300, 110}, First, QPoint(800, 465)},
        {"near the left edge", {-200, 300, 500, 440}, {300, 110}, First, std::nullopt},
        {"at the top edge", {700, -165, 500, 440}, {300, 110}, First, std::nullopt},
        {"x of exactly 0 is refused", {-100, 300, 500, 440}, {300, 110}, First, std::nullopt},
        {"a message reaching the right edge", {1300, 300, 500, 440}, {1420, 110}, First, std::nullopt},
        {"reaching the bottom edge", {700, 900, 500, 400}, {300, 110}, First, std::nullopt},
        {"on the second monitor", {2300, 300, 500, 440}, {300, 110}, Second, QPoint(2400, 465)},
        {"across the border of the two monitors", {1800, 300, 500, 440}, {300, 110}, Second, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(text(centredOver(c.anchor, c.dialog, c.screen)), text(c.expected)) << c.name;
}

TEST(WindowPlacement, APickerHangsUnderItsButtonAlignedRightAndStaysOnTheScreen)
{
    struct Case {
        const char *name;
        QRect window;
        int buttonBottom;
        QSize picker;
        QRect screen;
        QPoint expected;
    };
    const Case cases[] = {
        {"below the button", {700, 300, 500, 440}, 400, {640, 400}, First, {560, 425}},
        {"too tall: moved up 30 pixels from the bottom", {700, 300, 500, 440}, 700, {640, 400}, First, {560, 650}},
        {"near the left edge: never negative", {0, 300, 500, 440}, 400, {770, 380}, First, {0, 425}},
        {"on the second monitor", {2000, 300, 500, 440}, 400, {770, 380}, Second, {1920, 425}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(underButton(c.window, c.buttonBottom, c.picker, c.screen), c.expected) << c.name;
}

TEST(WindowPlacement, AStoredPlacementIsUsedOnlyWithFourPartsAndTheWindowWhollyOnTheScreen)
{
    const QSize window(500, 440);
    struct Case {
        const char *name;
        QString stored;
        QRect screen;
        std::optional<QPoint> expected;
    };
    const Case cases[] = {
        {"left and top in twips", "1500,3000,7500,6600", First, QPoint(100, 200)},
        {"the size is not used", "1500,3000,1,1", First, QPoint(100, 200)},
        {"blank", "  ", First, std::nullopt},
        {"three parts", "1500,3000,7500", First, std::nullopt},
        {"five parts", "1500,3000,7500,6600,1", First, std::nullopt},
        {"left of 0", "0,3000,7500,6600", First, std::nullopt},
        {"negative top", "1500,-15,7500,6600", First, std::nullopt},
        {"not a number counts as 0", "left,3000,7500,6600", First, std::nullopt},
        {"off the right edge", "21600,3000,7500,6600", First, std::nullopt},
        {"less than 20 pixels above the bottom", "1500,9300,7500,6600", First, std::nullopt},
        {"just over 20 pixels above the bottom", "1500,9285,7500,6600", First, QPoint(100, 619)},
        {"on the second monitor", "31500,3000,7500,6600", Second, QPoint(2100, 200)},
        {"the first monitor's place tested on the second", "1500,3000,7500,6600", Second, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(text(storedPlacement(c.stored, window, c.screen)), text(c.expected)) << c.name;
}

TEST(WindowPlacement, TheWindowIsStoredInTwips)
{
    EXPECT_EQ(placementText(QRect(100, 200, 500, 440)), QStringLiteral("1500,3000,7500,6600"));
}
