/*
 * Tests AnsiText: decodeExternal reads bytes as UTF-8 when they are valid UTF-8, dropping a
 * byte-order mark, and as Windows-1252 otherwise; encode writes UTF-8, while encodeWindows1252
 * writes one byte per character, puts ? for each character the code page lacks and reports that
 * through its flag.
 */
#include "hbQDSupport/core/AnsiText.h"

#include <gtest/gtest.h>

TEST(AnsiText, ReadsUtf8WhenValidAndWindows1252Otherwise)
{
    EXPECT_EQ(AnsiText::decodeExternal(QStringLiteral("Grüße €").toUtf8()), QStringLiteral("Grüße €"));
    // These bytes are not valid UTF-8, so the code page is used and gives the same text as the
    // UTF-8 line above.
    EXPECT_EQ(AnsiText::decodeExternal(QByteArray("Gr\xFC\xDF" "e \x80", 7)), QStringLiteral("Grüße €"));
    EXPECT_EQ(AnsiText::decodeExternal(QByteArray("\xEF\xBB\xBFplain")), QStringLiteral("plain"));
    EXPECT_EQ(AnsiText::encode(QStringLiteral("é")), QByteArray("\xC3\xA9"));
}

TEST(AnsiText, WritesWindows1252WithAQuestionMarkForWhatItLacks)
{
    struct Case {
        const char *name;
        QString text;
        QByteArray bytes;
        bool replaced;
    };
    const Case cases[] = {
        {"ascii", QStringLiteral("Acme, \"Inc\"\r\n"), "Acme, \"Inc\"\r\n", false},
        {"latin-1 letters", QStringLiteral("Grüße"), QByteArray("Gr\xFC\xDF" "e"), false},
        {"the code page's own 0x80-0x9F", QStringLiteral("€ “x” – Ÿ"), QByteArray("\x80 \x93x\x94 \x96 \x9F"), false},
        {"a letter it lacks", QStringLiteral("Łódź"), QByteArray("?\xF3" "d?"), true},
        {"one mark for a character beyond the BMP", QStringLiteral("a😀b"), "a?b", true},
        {"empty", QString(), QByteArray(), false},
    };
    for (const Case &c : cases) {
        // The flag starts opposite to the expected value, so the test proves the call sets it
        // either way.
        bool replaced = !c.replaced;
        EXPECT_EQ(AnsiText::encodeWindows1252(c.text, &replaced), c.bytes) << c.name;
        EXPECT_EQ(replaced, c.replaced) << c.name;
        // Round-trips only when nothing was replaced, since a ? cannot decode back to the lost
        // character.
        if (!c.replaced) {
            EXPECT_EQ(AnsiText::decodeWindows1252(c.bytes), c.text) << c.name;
        }
    }
}
