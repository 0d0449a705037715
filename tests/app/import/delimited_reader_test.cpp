#include "app/import/CommaDelimitedReader.h"
#include "app/import/FieldMapping.h"
#include "app/import/TabDelimitedReader.h"
#include "common/core/Settings.h"
#include "tests/support/TestFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using ScanOutcome = DelimitedFile::ScanOutcome;

// A scan's fields as "name=sample", or the outcome's name when it failed.
QStringList fieldsOf(const DelimitedFile::Scan &scan)
{
    if (scan.outcome == ScanOutcome::NotReadable)
        return {"not readable"};
    if (scan.outcome == ScanOutcome::NoLineEnd)
        return {"no line end"};
    QStringList out;
    for (const SourceField &f : scan.fields)
        out << f.name + u'=' + f.sample;
    return out;
}

// Every record a reader hands on, each as its non-empty values
// "TARGET=value" in the targets' order.
QStringList recordsOf(ImportReader &reader)
{
    QStringList out;
    while (std::optional<ImportRecord> r = reader.next()) {
        QStringList values;
        for (const ImportTargetFields::Target &t : ImportTargetFields::Targets)
            if (!(*r)[t.field].isEmpty())
                values << QLatin1String(t.name) + u'=' + (*r)[t.field];
        out << values.join(u' ');
    }
    return out;
}

// EMAIL from FIELD 1, FIRST from FIELD 2, LAST from FIELD 3, CITY from FIELD 4.
MappedFields fourFields(bool skipBlankEmails = false)
{
    FieldMapping mapping;
    mapping.sources[0] = QStringLiteral("FIELD 1");
    mapping.sources[1] = QStringLiteral("FIELD 2");
    mapping.sources[2] = QStringLiteral("FIELD 3");
    mapping.sources[7] = QStringLiteral("FIELD 4");
    MappedFields mapped = mapping.resolveFieldNumbers();
    mapped.skipBlankEmails = skipBlankEmails;
    return mapped;
}

class DelimitedFiles : public ::testing::Test
{
protected:
    QString file(const QByteArray &bytes) { return writeTestFile(QDir(dir.path()), QStringLiteral("in.txt"), bytes); }
    QTemporaryDir dir;
};

} // namespace

TEST(FieldMapping, FieldNumbersAndTheRecordRule)
{
    const struct {
        const char *name;
        int number;
    } names[] = {{"FIELD 1", 1},   {"FIELD 12", 12}, {"FIELD   7", 7}, {"FIELD 2.9", 2}, {"FIELD 3x", 3},
                 {"field 1", 0},   {"", 0},          {"   ", 0},        {"FIELD ", 0},     {"FIELD x", 0},
                 {"FIELD -2", -2}, {"FIELD 99999999999", 0}};
    for (const auto &n : names)
        EXPECT_EQ(GetFieldNumber(QLatin1String(n.name)), n.number) << n.name;

    // One source may feed several targets; a position past the record's end
    // gives empty text; FIRST and LAST land in their own places.
    FieldMapping mapping;
    mapping.sources[0] = QStringLiteral("FIELD 1");
    mapping.sources[1] = QStringLiteral("FIELD 2");
    mapping.sources[2] = QStringLiteral("FIELD 3");
    mapping.sources[15] = QStringLiteral("FIELD 2");
    mapping.sources[4] = QStringLiteral("FIELD 9");
    mapping.sources[5] = QStringLiteral("FIELD 0");
    const MappedFields mapped = mapping.resolveFieldNumbers();
    EXPECT_EQ(mapped.valuesNeeded(), 9);
    const std::optional<ImportRecord> r = mapped.record({"a@x.com", " Ann ", "Lee"});
    ASSERT_TRUE(r);
    EXPECT_EQ((*r)[ImportRecord::Email], QStringLiteral("a@x.com"));
    EXPECT_EQ((*r)[ImportRecord::First], QStringLiteral(" Ann "));
    EXPECT_EQ((*r)[ImportRecord::Last], QStringLiteral("Lee"));
    EXPECT_EQ((*r)[ImportRecord::Title], QStringLiteral(" Ann "));
    EXPECT_EQ((*r)[ImportRecord::Company], QString());
    EXPECT_EQ((*r)[ImportRecord::Address], QString());

    // Nothing for a record whose mapped values are all blank, nor, when
    // asked, for one without an address.
    EXPECT_FALSE(mapped.record({" ", "", "\t"}));
    EXPECT_FALSE(mapped.record({}));
    EXPECT_TRUE(mapped.record({"", "Ann"}));
    MappedFields skipping = mapped;
    skipping.skipBlankEmails = true;
    EXPECT_FALSE(skipping.record({" ", "Ann"}));
}

TEST_F(DelimitedFiles, TheFirstLineIsScannedIntoNamedFields)
{
    using Scan = DelimitedFile::Scan (*)(const QString &, qint64);
    const Scan tab = &TabDelimitedReader::scan;
    const Scan comma = &CommaDelimitedReader::scan;
    struct Case {
        const char *name;
        Scan scan;
        QByteArray text;
        QStringList fields;
    };
    const Case cases[] = {
        {"tab names", tab, "EMAIL\tFIRST\tLAST\r\na@x.com\tAnn\tLee\r\n",
         {"FIELD 1=EMAIL", "FIELD 2=FIRST", "FIELD 3=LAST"}},
        {"tab, LF only", tab, "EMAIL\tFIRST\nx\n", {"FIELD 1=EMAIL", "FIELD 2=FIRST"}},
        {"tab, two TABs and quotes kept", tab, "\"a,b\"\t\tc \r\n", {"FIELD 1=\"a,b\"", "FIELD 2=", "FIELD 3=c "}},
        {"tab, an empty first line is one field", tab, "\r\nx\r\n", {"FIELD 1="}},
        {"tab, a byte-order mark is no part of the first name", tab, "\xEF\xBB\xBFN\tM\r\n", {"FIELD 1=N", "FIELD 2=M"}},
        {"tab, a lone CR stays in the sample", tab, "a\rb\tc\r\n", {"FIELD 1=a\rb", "FIELD 2=c"}},
        {"tab, no line end", tab, "EMAIL\tFIRST", {"no line end"}},
        {"tab, an empty file", tab, "", {"no line end"}},
        {"comma, quoted commas are left out of the sample", comma, "\"Last, First\",Email,City\r\nx\r\n",
         {"FIELD 1=Last First", "FIELD 2=Email", "FIELD 3=City"}},
        {"comma, LF only and an empty last field", comma, "a,b,\nx\n", {"FIELD 1=a", "FIELD 2=b", "FIELD 3="}},
        {"comma, a doubled quote", comma, "\"say \"\"hi\"\"\",b\r\n", {"FIELD 1=say \"hi\"", "FIELD 2=b"}},
        {"comma, a quoted line end belongs to the field", comma, "\"a\r\nb\",c\r\n", {"FIELD 1=a\r\nb", "FIELD 2=c"}},
        {"comma, one field", comma, "EMAIL\r\n", {"FIELD 1=EMAIL"}},
        {"comma, no line end", comma, "a,b,c", {"no line end"}},
        {"comma, an unclosed quote runs on", comma, "\"a,b\r\nc,d\r\n", {"no line end"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fieldsOf(c.scan(file(c.text), DelimitedFile::ScanWindowBytes)), c.fields) << c.name;

    // Any number of fields; only the window bounds the line.
    QByteArray wide;
    for (int i = 1; i <= 3000; ++i)
        wide += "F" + QByteArray::number(i) + (i < 3000 ? "\t" : "\r\n");
    const DelimitedFile::Scan many = TabDelimitedReader::scan(file(wide + "x\r\n"), DelimitedFile::ScanWindowBytes);
    ASSERT_EQ(many.fields.size(), 3000);
    EXPECT_EQ(many.fields.last().name, QStringLiteral("FIELD 3000"));
    EXPECT_EQ(many.fields.last().sample, QStringLiteral("F3000"));
    EXPECT_EQ(fieldsOf(TabDelimitedReader::scan(file(wide), wide.size() - 1)), QStringList{"no line end"});
    EXPECT_EQ(fieldsOf(CommaDelimitedReader::scan(file("a,b\r\n"), 3)), QStringList{"no line end"});

    for (Scan scan : {tab, comma}) {
        EXPECT_EQ(fieldsOf(scan(dir.filePath(QStringLiteral("missing.txt")), 4096)), QStringList{"not readable"});
        EXPECT_EQ(fieldsOf(scan(dir.path(), 4096)), QStringList{"not readable"});
    }
}

TEST_F(DelimitedFiles, TabLinesAreRecords)
{
    struct Case {
        const char *name;
        QByteArray text;
        bool skipFirst;
        QStringList records;
    };
    const Case cases[] = {
        {"header left out", "E\tF\tL\r\na@x.com\tAnn\tLee\r\nb@x.com\tBo\tMo\r\n", true,
         {"EMAIL=a@x.com FIRST=Ann LAST=Lee", "EMAIL=b@x.com FIRST=Bo LAST=Mo"}},
        {"header kept", "E\tF\r\na@x.com\tAnn\r\n", false, {"EMAIL=E FIRST=F", "EMAIL=a@x.com FIRST=Ann"}},
        {"only the header", "E\tF\tL\r\n", true, {}},
        {"LF only", "E\tF\tL\na@x.com\tAnn\tLee\n", true, {"EMAIL=a@x.com FIRST=Ann LAST=Lee"}},
        {"a last line without a line end", "a@x.com\tAnn\r\nb@x.com", false,
         {"EMAIL=a@x.com FIRST=Ann", "EMAIL=b@x.com"}},
        {"quotes, commas and blanks are kept", "\"a@x.com\"\t Smith, Jr \r\n", false,
         {"EMAIL=\"a@x.com\" FIRST= Smith, Jr "}},
        {"two TABs give an empty value", "a@x.com\t\tLee\r\n", false, {"EMAIL=a@x.com LAST=Lee"}},
        {"a short line leaves the rest empty", "a@x.com\r\n", false, {"EMAIL=a@x.com"}},
        {"blank lines are no records", "a@x.com\r\n\r\n\t \t\r\nb@x.com\r\n\r\n", false,
         {"EMAIL=a@x.com", "EMAIL=b@x.com"}},
        {"a lone CR stays in its value", "a@x.com\tAn\rn\r\n", false, {"EMAIL=a@x.com FIRST=An\rn"}},
        {"values past the mapped ones are read over", "a@x.com\tA\tL\tC\tX\tY\r\n", false,
         {"EMAIL=a@x.com FIRST=A LAST=L CITY=C"}},
        {"Windows-1252", "a@x.com\tRen\xE9\r\n", false, {"EMAIL=a@x.com FIRST=Ren\u00e9"}},
    };
    for (const Case &c : cases) {
        TabDelimitedReader reader(file(c.text), fourFields(), c.skipFirst);
        ASSERT_TRUE(reader.open()) << c.name;
        EXPECT_EQ(recordsOf(reader), c.records) << c.name;
        EXPECT_TRUE(reader.errorText().isEmpty()) << c.name;
        EXPECT_EQ(reader.progress().done, reader.progress().total) << c.name;
    }

    // Lines longer than a chunk, and a Windows-1252 byte long after the
    // start: the encoding is the whole file's.
    QByteArray big = "a@x.com\t" + QByteArray(200000, 'n') + "\r\n";
    for (int i = 0; i < 2000; ++i)
        big += "u" + QByteArray::number(i) + "@x.com\tAnn\r\n";
    big += "z@x.com\tZo\xEB\r\n";
    TabDelimitedReader reader(file(big), fourFields(), false);
    ASSERT_TRUE(reader.open());
    const QStringList records = recordsOf(reader);
    ASSERT_EQ(records.size(), 2002);
    EXPECT_EQ(records.first().size(), QStringLiteral("EMAIL=a@x.com FIRST=").size() + 200000);
    EXPECT_EQ(records.last(), QStringLiteral("EMAIL=z@x.com FIRST=Zo\u00eb"));

    // Records without an address are dropped when asked.
    TabDelimitedReader skipping(file("\tAnn\r\nb@x.com\tBo\r\n"), fourFields(true), false);
    ASSERT_TRUE(skipping.open());
    EXPECT_EQ(recordsOf(skipping), QStringList{"EMAIL=b@x.com FIRST=Bo"});

    TabDelimitedReader missing(dir.filePath(QStringLiteral("gone.txt")), fourFields(), false);
    EXPECT_FALSE(missing.open());
    EXPECT_EQ(missing.errorText(), QStringLiteral("The File Cannot Be Read: ") + dir.filePath(QStringLiteral("gone.txt")));
}

// A mapped value past the import's value limit stops the read at its line,
// which is not handed on; a value at the limit is read whole, and values
// past the mapped ones are passed over whatever their length.
TEST_F(DelimitedFiles, ATabLineWithAValuePastTheLimitStopsTheRead)
{
    ASSERT_TRUE(Settings::ImportValueSizeLimitKB.setValue(QStringLiteral("64")));
    const QByteArray atLimit(64 * 1024, 'a');
    const QByteArray unmapped(300 * 1024, 'u');
    const QByteArray bytes = "a@x.com\t" + atLimit + "\r\nb@x.com\tBo\tLee\tLyon\t" + unmapped + "\t" + unmapped
                             + "\r\nc@x.com\tCy\t" + QByteArray(64 * 1024 + 1, 'c') + "\r\nd@x.com\tDi\r\n";
    const QString path = file(bytes);
    TabDelimitedReader reader(path, fourFields(), false);
    ASSERT_TRUE(reader.open());
    const QStringList records = recordsOf(reader);
    ASSERT_EQ(records.size(), 2) << reader.errorText().toStdString();
    EXPECT_EQ(records[0], QStringLiteral("EMAIL=a@x.com FIRST=") + QString::fromLatin1(atLimit));
    EXPECT_EQ(records[1], QStringLiteral("EMAIL=b@x.com FIRST=Bo LAST=Lee CITY=Lyon"));
    EXPECT_EQ(reader.errorText(), QStringLiteral("Line 3 Of ") + path
                                      + QStringLiteral(" Holds A Value Longer Than The Limit Of 64 KB Set By "
                                                       "ImportValueSizeLimitKB."));

    // One endless line: the read stops once the value outgrows the limit,
    // long before the end.
    TabDelimitedReader endless(file(QByteArray(4 * 1024 * 1024, 'x')), fourFields(), false);
    ASSERT_TRUE(endless.open());
    EXPECT_FALSE(endless.next());
    EXPECT_TRUE(endless.errorText().startsWith(QStringLiteral("Line 1 Of "))) << endless.errorText().toStdString();
    EXPECT_LT(endless.progress().done, 256 * 1024);
    ASSERT_TRUE(Settings::ImportValueSizeLimitKB.setValue(QString()));
}

TEST_F(DelimitedFiles, CommaRecordsAreRunsOfTheFirstLinesFieldCount)
{
    struct Case {
        const char *name;
        QByteArray text;
        int fields;
        bool skipFirst;
        QStringList records;
    };
    const Case cases[] = {
        {"a quoted comma stays in its value", "E,N,C\r\na@x.com,\"Lee, Ann\",Paris\r\n", 3, true,
         {"EMAIL=a@x.com FIRST=Lee, Ann LAST=Paris"}},
        {"a fourth value starts the next record", "a@x.com,A,L,b@x.com\r\nB,M\r\n", 3, false,
         {"EMAIL=a@x.com FIRST=A LAST=L", "EMAIL=b@x.com FIRST=B LAST=M"}},
        {"a short line takes values from the next", "a@x.com,A\r\nL,b@x.com,B,M\r\n", 3, false,
         {"EMAIL=a@x.com FIRST=A LAST=L", "EMAIL=b@x.com FIRST=B LAST=M"}},
        {"values stay text", "a@x.com,02134,+442071234567,123456789012345678901\r\n", 4, false,
         {"EMAIL=a@x.com FIRST=02134 LAST=+442071234567 CITY=123456789012345678901"}},
        {"only the header", "E,F\r\n", 2, true, {}},
        {"header kept", "\"E\",\"F\"\r\n\"a@x.com\",\"A\"\r\n", 2, false, {"EMAIL=E FIRST=F", "EMAIL=a@x.com FIRST=A"}},
        {"LF only gives the same", "E,N,C\na@x.com,\"Lee, Ann\",Paris\n", 3, true,
         {"EMAIL=a@x.com FIRST=Lee, Ann LAST=Paris"}},
        {"a last record without a line end", "a@x.com,A\r\nb@x.com,B", 2, false,
         {"EMAIL=a@x.com FIRST=A", "EMAIL=b@x.com FIRST=B"}},
        {"a record the end cuts short keeps its values", "a@x.com,A,L\r\nb@x.com", 3, false,
         {"EMAIL=a@x.com FIRST=A LAST=L", "EMAIL=b@x.com"}},
        {"an empty line at the end adds nothing", "a@x.com,A\r\n\r\n", 2, false, {"EMAIL=a@x.com FIRST=A"}},
        {"an empty line with one field is an empty record, dropped", "a@x.com\r\n\r\nb@x.com\r\n", 1, false,
         {"EMAIL=a@x.com", "EMAIL=b@x.com"}},
        {"a doubled quote is one quote", "a@x.com,\"Ann \"\"A\"\"\"\r\n", 2, false, {"EMAIL=a@x.com FIRST=Ann \"A\""}},
        {"an empty value between commas", "a@x.com,,L\r\n", 3, false, {"EMAIL=a@x.com LAST=L"}},
    };
    for (const Case &c : cases) {
        CommaDelimitedReader reader(file(c.text), c.fields, fourFields(), c.skipFirst);
        ASSERT_TRUE(reader.open()) << c.name;
        EXPECT_EQ(recordsOf(reader), c.records) << c.name;
        EXPECT_TRUE(reader.errorText().isEmpty()) << c.name;
        EXPECT_EQ(reader.progress().done, reader.progress().total) << c.name;
    }
    CommaDelimitedReader missing(dir.path(), 2, fourFields(), false);
    EXPECT_FALSE(missing.open());
}
