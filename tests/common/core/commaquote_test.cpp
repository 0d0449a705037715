/*
 * Tests CommaQuoteFields, a reader that yields one value per next() call from comma-separated text
 * held in memory or read from a file. The tables fix how blanks, quotes, doubled quotes and CR, LF
 * or CR LF line ends split values. They also fix how one encoding is chosen from all the bytes and
 * how a file is read in chunks with values crossing chunk ends. A value over the size limit stops
 * the read, and the reader reports that value's line.
 */
#include "common/core/CommaQuoteFields.h"
#include "common/core/Settings.h"
#include "tests/support/SettingsFixture.h"
#include "tests/support/TestFiles.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Reads every value until atEnd. A line end ends a value just as a comma does, so the result is
// one flat list with no line breaks marked.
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
    // A blank line yields exactly one empty value, and empty text yields none at all.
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
        // Once the reader is drained, position equals size, and a further next() returns an empty
        // string.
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
    // In the late case the valid UTF-8 start is decoded byte by byte as Windows-1252 too. The
    // expected first value shows this, because a single byte past 200 KB decides the encoding for
    // the whole text.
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

        // The file path must agree with the in-memory one on encoding and values, and size counts
        // raw bytes, including a byte-order mark.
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
    // Value lengths cycle from 1 to 37 and letters from a to z. Every fifth value is quoted with a
    // doubled quote inside and always ends in a comma. The others end with CR LF when i is a
    // multiple of 3 and with a comma otherwise.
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
        // The position reported never moves backward while chunks are read.
        EXPECT_GE(file.position(), last);
        last = file.position();
    }
    EXPECT_EQ(values, expected);
    EXPECT_EQ(file.position(), text.size());
}

TEST(CommaQuoteFields, OnlyARegularFileOpens)
{
    QTemporaryDir dir;
    // An empty path, a device and a missing path must all fail to open and leave the reader at
    // end.
    const char *paths[] = {"", "/dev/zero", "/nonexistent/file.txt"};
    for (const char *path : paths) {
        CommaQuoteFields fields;
        EXPECT_FALSE(fields.openFile(QString::fromLatin1(path))) << path;
        EXPECT_TRUE(fields.atEnd()) << path;
    }
    CommaQuoteFields folder;
    EXPECT_FALSE(folder.openFile(dir.path()));
}

TEST(CommaQuoteFields, AValueLongerThanTheLimitStopsTheReadAtItsLine)
{
    struct Case {
        const char *name;
        QByteArray text;
        QStringList values; // read before the stop
        qint64 line;        // where the long value began; 0: no stop
    };
    const Case cases[] = {
        {"a value of the limit is read", "12345678,x", {"12345678", "x"}, 0},
        {"an unquoted value one past it stops", "a,b\r\nc,123456789,d", {"a", "b", "c"}, 2},
        {"lines in quotes count, CR LF, LF or CR alike", "\"x\r\ny\nz\rw\",c\r\n\"123456789\"", {"x\r\ny\nz\rw", "c"}, 5},
        {"an unclosed quote running on stops", "a\r\n\"b,c,d,e,f,g", {"a"}, 2},
        {"what follows a closing quote counts", "\"1234\"56789,x", {}, 1},
    };
    for (const Case &c : cases) {
        CommaQuoteFields fields(c.text);
        fields.setValueLimit(8);
        // On a stop, the next() that met the long value returns one empty value, and the reader is
        // then at end.
        EXPECT_EQ(allValues(fields), c.line ? c.values + QStringList{QString()} : c.values) << c.name;
        EXPECT_EQ(fields.valueTooLong(), c.line > 0) << c.name;
        if (c.line) {
            EXPECT_EQ(fields.valueLine(), c.line) << c.name;
            EXPECT_TRUE(fields.atEnd()) << c.name;
            EXPECT_TRUE(fields.next().isEmpty()) << c.name;
        }
    }
}

using CommaQuoteFile = SettingsFixture;

TEST_F(CommaQuoteFile, AFileTakesTheValueLimitOfTheSettingsAndSaysWhereItStopped)
{
    QTemporaryDir dir;
    const QString path = writeTestFile(QDir(dir.path()), QStringLiteral("list.csv"),
                                       "a@x.com\r\nb@x.com," + QByteArray(300 * 1024, 'x') + "\r\nc@x.com\r\n");
    CommaQuoteFields fields;
    ASSERT_TRUE(fields.openFile(path));
    EXPECT_EQ(fields.valueLimit(), 1024 * 1024) << "the default";
    EXPECT_EQ(allValues(fields).size(), 4);
    EXPECT_TRUE(fields.stopReason(path).isEmpty());

    // The setting is read on openFile, so the same reader is opened again after writing it.
    write(Settings::ImportValueSizeLimitKB.name(), QStringLiteral("100"));
    ASSERT_TRUE(fields.openFile(path));
    EXPECT_EQ(allValues(fields), (QStringList{"a@x.com", "b@x.com", ""}));
    EXPECT_TRUE(fields.valueTooLong());
    EXPECT_FALSE(fields.readFailed());
    // The read stops soon after passing 100 KB of the long value instead of scanning its whole 300
    // KB.
    EXPECT_LT(fields.position(), 200 * 1024) << "the rest of the value is not read";
    // stopReason uses the name passed in, and with no stop it returns an empty string.
    EXPECT_EQ(fields.stopReason(QStringLiteral("list.csv")),
              QStringLiteral("Line 2 Of list.csv Holds A Value Longer Than The Limit Of 100 KB Set By "
                             "ImportValueSizeLimitKB."));
}
