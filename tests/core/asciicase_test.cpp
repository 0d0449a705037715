#include "hbQDSupport/core/AsciiCase.h"

#include <gtest/gtest.h>

// Equal as the database's NOCASE finds texts equal: the ASCII letters alone
// fold. Texts equal so must hash alike, whatever their length (the hash reads
// four units at a time).
TEST(AsciiCase, EqualAndHashAgreeWithNocase)
{
    struct Case {
        const char *name;
        QString a, b;
        bool equal;
    } cases[] = {
        {"same", "A0F3", "A0F3", true},
        {"letters differ in case", "abcdefghijklmnopqrstuvwxyz", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", true},
        {"odd length tail", "Key-7x", "KEY-7X", true},
        {"empty", "", "", true},
        {"lengths differ", "abc", "abcd", false},
        {"@ and ` differ only in the case bit", "a@", "A`", false},
        {"[ and { differ only in the case bit", "x[", "X{", false},
        {"non-ASCII letters do not fold", "é", "É", false},
        {"last unit differs", "A0000001", "A0000002", false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(AsciiCase::equal(c.a, c.b), c.equal) << c.name;
        EXPECT_EQ(AsciiCase::fold(c.a) == AsciiCase::fold(c.b), c.equal) << c.name;
        if (c.equal) {
            EXPECT_EQ(AsciiCase::hash(c.a, 7), AsciiCase::hash(c.b, 7)) << c.name;
        }
    }
}
