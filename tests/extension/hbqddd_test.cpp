#include "extension/hbqddd/qddragdrop.h"
#include "tests/support/DialogScript.h"

#include <gtest/gtest.h>
#include <stdexcept>

// Checks qddragdrop: Items() is one stored list indexed from 1, and GetData returns false, empties
// that list and shows one error dialog saying drops are not available.
TEST(hbqddd, GetDataEmptiesItemsAndSaysDropsAreNotAvailable)
{
    hbqddd::qddragdrop library;
    EXPECT_EQ(&library.Items(), &library.Items());
    library.Items() << QStringLiteral("a@x.com") << QStringLiteral("b@y");
    EXPECT_EQ(library.Item(1).toString(), QStringLiteral("a@x.com"));
    // Two items are stored, so index 3 is past the end.
    EXPECT_THROW(library.Item(3), std::out_of_range);

    DialogScript script;
    script.ok();
    EXPECT_FALSE(library.GetData());
    EXPECT_TRUE(library.Items().isEmpty());
    ASSERT_EQ(script.asked().size(), 1);
    EXPECT_EQ(script.asked().first().kind, DialogSeam::Kind::Error);
    EXPECT_EQ(script.asked().first().title, QStringLiteral("Harborlyn Tessaline Manager"));
    EXPECT_EQ(script.asked().first().text,
              QStringLiteral("Inter-Application Drag and Drop Support Currently Not Available.  Use Import Feature To "
                             "Obtain Email Addresses.  See Help For More On This Topic."));
}
