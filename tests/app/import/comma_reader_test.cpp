#include "app/import/CommaImportReader.h"
#include "tests/support/TestFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Collects what a reader hands on: each record's non-empty values as
// "position=value", joined by " ".
class RecordingSink : public ImportSink
{
public:
    void AddLine(const ImportRecord &record) override
    {
        QStringList values;
        for (int i = 0; i < ImportRecord::FieldCount; ++i)
            if (!record.values[size_t(i)].isEmpty())
                values << QString::number(i + 1) + u'=' + record.values[size_t(i)];
        records << values.join(u' ');
    }
    QStringList records;
};

} // namespace

TEST(CommaImportReader, RecordsOfBothFiles)
{
    using Kind = CommaImportReader::Kind;
    struct Case {
        const char *name;
        Kind kind;
        QByteArray text;
        QStringList records;
    };
    const Case cases[] = {
        {"two addresses on a line, the second after a blank", Kind::EmailList, "a@x.com, b@x.com\r\n",
         {"1=a@x.com", "1=b@x.com"}},
        {"an empty line in the middle is a record", Kind::EmailList, "a@x.com\r\n\r\nb@x.com\r\n",
         {"1=a@x.com", "", "1=b@x.com"}},
        {"trailing empty lines add nothing", Kind::EmailList, "a@x.com\n\n\n", {"1=a@x.com"}},
        {"a quoted address loses its blanks", Kind::EmailList, "\" a@x.com \",\"b,c@x.com\"", {"1=a@x.com", "1=b,c@x.com"}},
        {"an empty file", Kind::EmailList, "", {}},
        {"a native line", Kind::Native,
         "\" E@X.COM \",Smith,John,M,Acme,1 Main,PO 5,Town,ST,US,01234,555,556,557,558,Mr\r\n",
         {"1=E@X.COM 2=Smith 3=John 4=M 5=Acme 6=1 Main 7=PO 5 8=Town 9=ST 10=US 11=01234 12=555 13=556 14=557 "
          "15=558 16=Mr"}},
        {"a quoted last name keeps its blanks", Kind::Native, "a@x.com,\" Smith \"\r\n", {"1=a@x.com 2= Smith "}},
        {"a record spans lines", Kind::Native, "a@x.com,L\nF,,,,,,,,,,,,,T\n", {"1=a@x.com 2=L 3=F 16=T"}},
        {"a record cut short by the end keeps its values", Kind::Native, "a@x.com,L,F", {"1=a@x.com 2=L 3=F"}},
        {"an empty line at the end of a native file adds nothing", Kind::Native,
         "a@x.com,,,,,,,,,,,,,,,T\r\n\r\n", {"1=a@x.com 16=T"}},
        {"seventeen values shift the next record", Kind::Native,
         "a@x.com,,,,,,,,,,,,,,,T,b@x.com\r\nL\r\n", {"1=a@x.com 16=T", "1=b@x.com 2=L"}},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        CommaImportReader reader(writeTestFile(QDir(dir.path()), QStringLiteral("in.txt"), c.text), c.kind);
        ASSERT_TRUE(reader.open()) << c.name;
        RecordingSink sink;
        qint64 lastDone = 0;
        EXPECT_TRUE(readInto(reader, sink, [&](const ImportProgress &p) {
            EXPECT_GE(p.done, lastDone) << c.name;
            EXPECT_EQ(p.total, c.text.size()) << c.name;
            lastDone = p.done;
        })) << c.name;
        EXPECT_EQ(sink.records, c.records) << c.name;
        EXPECT_TRUE(reader.errorText().isEmpty()) << c.name;
    }
}

TEST(CommaImportReader, WhatIsNoRegularFileDoesNotOpen)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString &path : {dir.filePath(QStringLiteral("missing.txt")), dir.path(), QStringLiteral("/dev/zero"), fifo}) {
        CommaImportReader reader(path, CommaImportReader::Kind::EmailList);
        EXPECT_FALSE(reader.open()) << path.toStdString();
        EXPECT_EQ(reader.errorText(), QStringLiteral("The File Cannot Be Read: ") + path);
        EXPECT_FALSE(reader.next());
    }
}
