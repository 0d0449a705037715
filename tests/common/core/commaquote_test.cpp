#include "common/core/CommaQuoteFields.h"
#include "tests/support/TestFiles.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QStringList allValues(CommaQuoteFields &fields)
{
    QStringList values;
    while (!fields.atEnd())
        values << fields.next();
    return values;
}

} // namespace

TEST(CommaQuoteFields, ValuesEndAtCommasAndLineEndsAndQuotesHoldCommas)
{
    struct Case {
        const char *name;
        QByteArray text;
        QStringList values;
    };
    const Case cases[] = {
        {"two values and a line end", "a,b\r\n", {"a", "b"}},
        {"a blank after the comma", "a, b", {"a", "b"}},
        {"blanks around an unquoted value", "a,  b  \r\nc", {"a", "b", "c"}},
        {"a quoted comma", "\"x,y\",z", {"x,y", "z"}},
        {"blanks before a quote skipped, inside kept", "  \" q \"", {" q "}},
        {"a quoted comma, blanks inside kept", " \" x, y \" ,z", {" x, y ", "z"}},
        {"two commas enclose an empty value", "a,,b", {"a", "", "b"}},
        {"a blank line is one empty value", "a\r\n\r\nb", {"a", "", "b"}},
        {"no line end at the end", "a", {"a"}},
        {"no line end after the last line", "a\r\nb", {"a", "b"}},
        {"a doubled quote inside quotes is one quote", "\"say \"\"hi\"\"\",b", {"say \"hi\"", "b"}},
        {"LF-only lines", "a,b\nc\n\nd\n", {"a", "b", "c", "", "d"}},
        {"a lone CR ends a value too", "a\rb", {"a", "b"}},
        {"a line end inside quotes belongs to the value", "\"a\r\nb\",c", {"a\r\nb", "c"}},
        {"text after a closing quote is dropped", "\"a\"b,c", {"a", "c"}},
        {"a quote inside an unquoted value is a character", "o\"hara,b", {"o\"hara", "b"}},
        {"an unclosed quote runs to the end", "\"a,b", {"a,b"}},
        {"tabs before a value are blanks", "\ta,\t b", {"a", "b"}},
        {"nothing", "", {}},
    };
    for (const Case &c : cases) {
        CommaQuoteFields fields(c.text);
        EXPECT_EQ(allValues(fields), c.values) << c.name;
        EXPECT_EQ(fields.position(), fields.size()) << c.name;
        EXPECT_TRUE(fields.next().isEmpty()) << c.name;
    }
}

TEST(CommaQuoteFields, OneEncodingDecidedFromTheWholeText)
{
    struct Case {
        const char *name;
        QByteArray text;
        QStringList values;
        AnsiText::Encoding encoding;
    };
    // A Windows-1252 byte far past the first chunk still decides the start.
    const QByteArray late = QByteArray("Gr\xC3\xBC\xC3\x9F" "e,") + QByteArray(200 * 1024, 'x') + "\xFC";
    const Case cases[] = {
        {"UTF-8", "Gr\xC3\xBC\xC3\x9F" "e,\xE2\x82\xAC", {"Grüße", "€"}, AnsiText::Encoding::Utf8},
        {"a byte-order mark is dropped", "\xEF\xBB\xBF" "a,b", {"a", "b"}, AnsiText::Encoding::Utf8},
        {"Windows-1252", "Gr\xFC\xDF" "e,\x80", {"Grüße", "€"}, AnsiText::Encoding::Windows1252},
        {"an overlong form is no UTF-8", "\xC0\xAF", {"\u00C0\u00AF"}, AnsiText::Encoding::Windows1252},
        {"a sequence cut at the end is no UTF-8", "a,\xE2\x82", {"a", "\u00E2\u201A"},
         AnsiText::Encoding::Windows1252},
        {"a late Windows-1252 byte", late,
         {QStringLiteral("Gr\u00C3\u00BC\u00C3\u0178e"), QString(200 * 1024, u'x') + u'ü'},
         AnsiText::Encoding::Windows1252},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        CommaQuoteFields inMemory(c.text);
        EXPECT_EQ(inMemory.encoding(), c.encoding) << c.name;
        EXPECT_EQ(allValues(inMemory), c.values) << c.name;

        CommaQuoteFields file;
        ASSERT_TRUE(file.openFile(writeTestFile(QDir(dir.path()), QStringLiteral("f.txt"), c.text))) << c.name;
        EXPECT_EQ(file.encoding(), c.encoding) << c.name;
        EXPECT_EQ(file.size(), c.text.size()) << c.name;
        EXPECT_EQ(allValues(file), c.values) << c.name;
        EXPECT_FALSE(file.readFailed()) << c.name;
    }
}

TEST(CommaQuoteFields, AFileIsReadInChunksAndValuesCrossThem)
{
    // Values and a doubled quote straddle the 64 KB chunk ends.
    QByteArray text;
    QStringList expected;
    for (int i = 0; text.size() < 300 * 1024; ++i) {
        const QByteArray value = QByteArray(i % 37 + 1, char('a' + i % 26));
        if (i % 5 == 0) {
            text += "\"" + value + "\"\"" + value + "\",";
            expected << QString::fromLatin1(value + "\"" + value);
        } else {
            text += value + (i % 3 ? "," : "\r\n");
            expected << QString::fromLatin1(value);
        }
    }
    QTemporaryDir dir;
    CommaQuoteFields file;
    ASSERT_TRUE(file.openFile(writeTestFile(QDir(dir.path()), QStringLiteral("big.txt"), text)));
    qint64 last = 0;
    QStringList values;
    while (!file.atEnd()) {
        values << file.next();
        EXPECT_GE(file.position(), last);
        last = file.position();
    }
    EXPECT_EQ(values, expected);
    EXPECT_EQ(file.position(), text.size());
}

TEST(CommaQuoteFields, OnlyARegularFileOpens)
{
    QTemporaryDir dir;
    const char *paths[] = {"", "/dev/zero", "/nonexistent/file.txt"};
    for (const char *path : paths) {
        CommaQuoteFields fields;
        EXPECT_FALSE(fields.openFile(QString::fromLatin1(path))) << path;
        EXPECT_TRUE(fields.atEnd()) << path;
    }
    CommaQuoteFields folder;
    EXPECT_FALSE(folder.openFile(dir.path()));
}
