/*
 * Checks that decodeExternal reads valid UTF-8 as UTF-8, falls back to Windows-1252 for other
 * bytes and drops a leading byte-order mark, and that encode writes UTF-8.
 */
#include "common/core/AnsiText.h"

#include <gtest/gtest.h>

TEST(AnsiText, ReadsUtf8WhenValidAndWindows1252Otherwise)
{
    EXPECT_EQ(AnsiText::decodeExternal(QStringLiteral("Grüße €").toUtf8()), QStringLiteral("Grüße €"));
    EXPECT_EQ(AnsiText::decodeExternal(QByteArray("Gr\xFC\xDF" "e \x80", 7)), QStringLiteral("Grüße €"));
    EXPECT_EQ(AnsiText::decodeExternal(QByteArray("\xEF\xBB\xBFplain")), QStringLiteral("plain"));
    EXPECT_EQ(AnsiText::encode(QStringLiteral("é")), QByteArray("\xC3\xA9"));
}
