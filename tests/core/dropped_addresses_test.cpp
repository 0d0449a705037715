/*
 * Tests DroppedAddresses: extractAddresses returns only the sender when the text opens with a mail
 * header whose From line is followed by another header line, taking the address inside angle
 * brackets or the bare value trimmed. Otherwise, as scanAddresses does, it takes each run of
 * allowed characters around an at sign, in order and with repeats, ending a run at commas,
 * brackets, quotes, spaces or letters outside the allowed ranges.
 */
#include "hbQDSupport/core/DroppedAddresses.h"

#include <gtest/gtest.h>

namespace {

// One table entry: a label, the dropped text and the addresses expected in order.
struct Case {
    const char *name;
    QString text;
    QStringList addresses;
};

} // namespace

TEST(DroppedAddresses, FindsTheSenderOrEveryAddress)
{
    const QList<Case> cases = {
        {"mail message gives its sender only",
         QStringLiteral("From: Jo <jo@x.com>\r\nSubject: hi\r\n\r\nwrite to b@y.com"), {QStringLiteral("jo@x.com")}},
        {"mail message with LF line ends", QStringLiteral("From: Jo <jo@x.com>\nTo: c@z\n\nb@y.com"),
         {QStringLiteral("jo@x.com")}},
        {"bare sender address, trimmed", QStringLiteral("from:  jo@x.com \r\nTo: c@z\r\n\r\nbody"),
         {QStringLiteral("jo@x.com")}},
        {"From as the header's last line is left to the scan",
         QStringLiteral("To: c@z\r\nFrom: jo@x.com\r\n\r\nb@y.com"),
         {QStringLiteral("c@z"), QStringLiteral("jo@x.com"), QStringLiteral("b@y.com")}},
        {"> before < is no sender", QStringLiteral("From: x> <jo@x.com\r\nTo: a\r\n\r\nb@y.com"),
         {QStringLiteral("jo@x.com"), QStringLiteral("b@y.com")}},
        {"one bare address whole", QStringLiteral("a_b-c.d@x.org"), {QStringLiteral("a_b-c.d@x.org")}},
        {"a sentence's full stop stays", QStringLiteral("mail me at a@x.com."), {QStringLiteral("a@x.com.")}},
        {"a comma ends an address", QStringLiteral("a@x.com, b@y"), {QStringLiteral("a@x.com"), QStringLiteral("b@y")}},
        {"repeats are kept", QStringLiteral("a@x.com a@x.com"), {QStringLiteral("a@x.com"), QStringLiteral("a@x.com")}},
        {"angle brackets and quotes end it", QStringLiteral("\"Jo\" <jo@x.com>"), {QStringLiteral("jo@x.com")}},
        {"letters outside the ranges end it", QStringLiteral("müller@x.de"), {QStringLiteral("ller@x.de")}},
        {"only the at sign", QStringLiteral("@"), {QStringLiteral("@")}},
        {"no at sign", QStringLiteral("nothing here"), {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DroppedAddresses::extractAddresses(c.text), c.addresses) << c.name;
}

TEST(DroppedAddresses, TakesEveryAddressOfALongText)
{
    // More than the old 4096 limit: every address comes back, none is lost.
    QString text;
    // 5000 addresses separated by spaces, each numbered so order can be checked.
    for (int i = 0; i < 5000; ++i)
        text += QStringLiteral("u%1@x.com ").arg(i);
    const QStringList found = DroppedAddresses::scanAddresses(text);
    ASSERT_EQ(found.size(), 5000);
    EXPECT_EQ(found.first(), QStringLiteral("u0@x.com"));
    // The last address comes back too, so nothing is cut off at any length.
    EXPECT_EQ(found.last(), QStringLiteral("u4999@x.com"));
}
