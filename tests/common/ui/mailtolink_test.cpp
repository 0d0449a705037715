/*
 * Tests buildMailtoLink, which makes a mailto URL with the first address as recipient and the rest
 * joined by semicolons as blind copies, percent-encoding characters such as ?, & and % so an
 * address cannot add header fields. Copies stop once the copy text passes 800 characters, and
 * leftOut counts the addresses dropped; openMailtoLink opens the link and tells the user that
 * count.
 */
#include "common/ui/MailtoLink.h"

#include "tests/support/DialogScript.h"

#include <gtest/gtest.h>

namespace {

// Addresses of 99 characters: nine of them make a Bcc text of 899, eight 800.
QString longAddress(int i)
{
    // A three-digit zero-padded number, the at sign and 95 x's: 3 + 1 + 95 = 99 characters.
    return QStringLiteral("%1@").arg(i, 3, 10, QLatin1Char('0')) + QString(95, QLatin1Char('x'));
}

} // namespace

TEST(MailtoLink, FirstAddressIsTheRecipientAndTheOthersBlindCopies)
{
    struct Case {
        const char *name;
        QStringList addresses;
        QString url;
    };
    const Case cases[] = {
        {"none selected", {}, "mailto:"},
        {"one", {"bob@x.com"}, "mailto:bob@x.com"},
        {"three", {"bob@x.com", "amy@y.org", "cy@z.net"}, "mailto:bob@x.com?bcc=amy@y.org;cy@z.net"},
        {"blank first is kept", {"", "amy@y.org"}, "mailto:?bcc=amy@y.org"},
        {"blank copies stay empty entries", {"a@x.com", "", "b@x.com"}, "mailto:a@x.com?bcc=;b@x.com"},
        {"only blank copies", {"a@x.com", " "}, "mailto:a@x.com"},
        {"an address cannot add header fields", {"a@x.com?subject=hi&body=x", "b%c@x.com"},
         "mailto:a@x.com%3Fsubject%3Dhi%26body%3Dx?bcc=b%25c@x.com"},
        {"o'neil", {"o'neil@x.com"}, "mailto:o%27neil@x.com"},
    };
    for (const Case &c : cases) {
        const MailtoLink link = buildMailtoLink(c.addresses);
        // The encoded form shows the percent-encoding checked in each case.
        EXPECT_EQ(QString::fromLatin1(link.url.toEncoded()), c.url) << c.name;
        EXPECT_TRUE(link.url.isValid()) << c.name;
        EXPECT_EQ(link.leftOut, 0) << c.name;
    }
}

TEST(MailtoLink, CopiesStopAtTheAddressThatPassesEightHundredCharacters)
{
    QStringList addresses{QStringLiteral("first@x.com")};
    for (int i = 0; i < 12; ++i)
        addresses << longAddress(i);
    // 8 copies make 8 * 99 + 7 separators = 799 characters, the 9th passes 800
    // and is still carried; the last three are left out.
    const MailtoLink link = buildMailtoLink(addresses);
    // Takes everything after "?bcc=" to count the copies.
    const QString bcc = link.url.toString().section(QStringLiteral("?bcc="), 1);
    // Nine copies are carried, the ninth being the one that passed 800.
    EXPECT_EQ(bcc.split(QLatin1Char(';')).size(), 9);
    EXPECT_TRUE(bcc.endsWith(longAddress(8)));
    EXPECT_EQ(link.leftOut, 3);

    DialogScript script;
    script.ok();
    // The script records the one opened address and the prompt that starts with the count left
    // out.
    openMailtoLink(nullptr, addresses);
    ASSERT_EQ(script.openedUrls().size(), 1);
    EXPECT_EQ(script.prompts().value(0).left(36), QStringLiteral("3 Selected Addresses Were Left Out. "));
}
