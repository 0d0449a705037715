#include "common/core/CommaQuoteFields.h"

#include <QStringList>
#include <gtest/gtest.h>

TEST(CommaQuoteFields, ValuesEndAtCommasAndLineEndsAndQuotesHoldCommas)
{
    struct Case {
        const char *name;
        QString text;
        QStringList values;
    };
    const Case cases[] = {
        {"two values and a line end", "a,b\r\n", {"a", "b"}},
        {"blanks around an unquoted value", "a,  b  \r\nc", {"a", "b", "c"}},
        {"a quoted comma, blanks inside kept", " \" x, y \" ,z", {" x, y ", "z"}},
        {"two commas enclose an empty value", "a,,b", {"a", "", "b"}},
        {"a blank line is one empty value", "a\r\n\r\nb", {"a", "", "b"}},
        {"no line end at the end", "a\r\nb", {"a", "b"}},
        {"LF and CR alone end values too", "a\nb\rc", {"a", "b", "c"}},
        {"a line end inside quotes", "\"a\r\nb\",c", {"a\r\nb", "c"}},
        {"text after a closing quote is dropped", "\"a\"b,c", {"a", "c"}},
        {"an unclosed quote runs to the end", "\"a,b", {"a,b"}},
        {"nothing", "", {}},
    };
    for (const Case &c : cases) {
        CommaQuoteFields fields(c.text);
        QStringList values;
        while (!fields.atEnd())
            values << fields.next();
        EXPECT_EQ(values, c.values) << c.name;
        EXPECT_EQ(fields.position(), fields.size()) << c.name;
        EXPECT_TRUE(fields.next().isEmpty()) << c.name;
    }
}
