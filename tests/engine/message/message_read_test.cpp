/*
 * Checks how qdMessage reads message text, whether given directly through setMessage or loaded
 * through setMessageFileName. The text splits into MessageHeader and MessageBody at the [HEADER]
 * and [/HEADER] markers. Header lines are parsed by qdMessageParm into attachments, inline items,
 * replacement fields and other parameters, each list in file order and indexed from 1. Further
 * tests cover line endings, content type from the file extension, what a failed load clears and
 * keeps, and text in two encodings. Entry and entries flatten a parameter list so a whole list
 * compares in one expectation.
 */
#include "hbQDSupport/core/HbqdError.h"
#include "tests/support/QtPrinters.h"
#include "hbQDSupport/engine/qdMessage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A plain name-value pair so whole lists compare with EXPECT_EQ; the operator== and PrintTo beside
// it let googletest compare and print it.
struct Entry {
    QString name;
    QString value;
};

// Copies the Name and Value of each entry in list order.
std::vector<Entry> entries(const qdMessage::ParmList &list)
{
    std::vector<Entry> out;
    for (const auto &p : list)
        out.push_back({p->Name, p->Value});
    return out;
}

bool operator==(const Entry &a, const Entry &b) { return a.name == b.name && a.value == b.value; }

void PrintTo(const Entry &e, std::ostream *os) { *os << e.name.toStdString() << " = " << e.value.toStdString(); }

class MessageFileReading : public ::testing::Test
{
protected:
    // The caller names the file because the loader chooses the content type from the extension.
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(MessageFileReading, CanonicalFileReadsTheSameWithCrLfOrLfAlone)
{
    const QByteArray crlf = "[HEADER]\r\nSubject: Hi\r\nReplace: FIRST\r\n[/HEADER]\r\nHello <!--FIRST-->\r\n";
    for (const QByteArray &eol : {QByteArray("\r\n"), QByteArray("\n")}) {
        SCOPED_TRACE(eol == "\n" ? "LF" : "CRLF");
        QByteArray bytes = crlf;
        // Every CRLF becomes a bare LF, including the one inside the body.
        bytes.replace("\r\n", eol);
        qdMessage m;
        m.setMessageFileName(write(QStringLiteral("hello.txt"), bytes));
        EXPECT_FALSE(m.Error());
        EXPECT_EQ(entries(m.MessageParameters()), (std::vector<Entry>{{"Subject", "Hi"}}));
        EXPECT_EQ(entries(m.ReplacementVariables()), (std::vector<Entry>{{"Replace", "FIRST"}}));
        EXPECT_TRUE(m.Attachments().isEmpty());
        EXPECT_TRUE(m.InlineAttachments().isEmpty());
        // The body keeps whichever line end the file used.
        EXPECT_EQ(m.MessageBody, QString::fromLatin1("Hello <!--FIRST-->" + eol));
        EXPECT_EQ(m.Message(), QString::fromLatin1(bytes));
        // Indices start at 1; after a file load the entry's FullString is expected to be empty.
        EXPECT_EQ(m.MessageParameter(1)->FullString, QString());
    }
    qdMessage m;
    m.setMessageFileName(write(QStringLiteral("hello.txt"), crlf));
    // MessageHeader is the text between the markers with one "\r\n" added.
    EXPECT_EQ(m.MessageHeader, "\r\nSubject: Hi\r\nReplace: FIRST\r\n\r\n");
}

TEST_F(MessageFileReading, HeaderLinesAreSortedInFileOrder)
{
    qdMessage m;
    // Text before "[header]" is ignored, and markers match in any case. Names and values lose
    // blanks but keep tabs, and lines without a colon and empty lines are dropped. ": no name"
    // stays with an empty name, a repeated Subject is kept twice, and text after "[/Header]" on
    // its line is dropped.
    m.setMessage(QStringLiteral("ignored text [header]\r\n"
                                "Attach: /files/a.pdf\r\n"
                                "ATTACH : /files/b c.pdf \r\n"
                                "Inline: /img/logo.png, logo1\r\n"
                                "replace: first\r\n"
                                "Subject: Re: your order\r\n"
                                "no colon here\r\n"
                                "\r\n"
                                ": no name\r\n"
                                "Subject: second\r\n"
                                "X-Tag:\ttabbed\t\r\n"
                                "Replace: LAST\r\n"
                                "[/Header] dropped\r\nBody\r\n"));
    EXPECT_EQ(entries(m.Attachments()),
              (std::vector<Entry>{{"Attach", "/files/a.pdf"}, {"ATTACH", "/files/b c.pdf"}}));
    EXPECT_EQ(entries(m.InlineAttachments()), (std::vector<Entry>{{"Inline", "/img/logo.png, logo1"}}));
    EXPECT_EQ(entries(m.ReplacementVariables()), (std::vector<Entry>{{"replace", "first"}, {"Replace", "LAST"}}));
    EXPECT_EQ(entries(m.MessageParameters()), (std::vector<Entry>{{"Subject", "Re: your order"},
                                                                  {"", "no name"},
                                                                  {"Subject", "second"},
                                                                  {"X-Tag", "\ttabbed\t"}}));
    EXPECT_EQ(m.MessageBody, "Body\r\n");

    // ParseHeader on its own adds to what the collections hold.
    m.ParseHeader();
    // The second parse appends a second copy of both attachments, so the fourth is "/files/b
    // c.pdf" again.
    EXPECT_EQ(m.Attachments().size(), 4);
    EXPECT_EQ(m.Attachment(4)->Value, "/files/b c.pdf");
    // 0, one past the end and -1 all throw the same error number.
    for (int bad : {0, 5, -1}) {
        try {
            m.Attachment(bad);
            ADD_FAILURE() << bad;
        } catch (const HbqdError &e) {
            EXPECT_EQ(e.number(), 9);
        }
    }
    // Each index is past the end of its list after the second parse: 2 inline items, 4
    // replacements, 8 parameters.
    EXPECT_THROW(m.InlineAttachment(3), HbqdError);
    EXPECT_THROW(m.ReplacementVariable(5), HbqdError);
    EXPECT_THROW(m.MessageParameter(9), HbqdError);
}

TEST_F(MessageFileReading, HeaderAndBodySplit)
{
    struct Case {
        const char *text;
        const char *header;
        const char *body;
    };
    // Without an end marker everything is body and the header is empty, and without a start marker
    // the header runs from the first character. After "[/HEADER]" the rest of its line up to a
    // line break is dropped, but text with no break after it is body. "\r\n" is added to the
    // header even when the file uses LF.
    const Case cases[] = {
        {"no header at all\r\n", "", "no header at all\r\n"},
        {"Subject: a\r\n[/HEADER]\r\nb", "Subject: a\r\n\r\n", "b"},
        {"[HEADER]\r\n[/HEADER]tail\r\nbody\r\n\r\n", "\r\n\r\n", "body\r\n\r\n"},
        {"[HEADER]\r\n[/HEADER]only", "\r\n\r\n", "only"},
        {"[HEADER]\r\n[/HEADER]", "\r\n\r\n", ""},
        {"[HEADER]\nSubject: a\n[/HEADER]\nline1\r\nline2\n", "\nSubject: a\n\r\n", "line1\r\nline2\n"},
        {"[/HEADER]\r\nx", "\r\n", "x"},
        {"", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        qdMessage m;
        m.setMessage(QString::fromLatin1(c.text));
        EXPECT_EQ(m.MessageHeader, QString::fromLatin1(c.header));
        EXPECT_EQ(m.MessageBody, QString::fromLatin1(c.body));
        // A file read without keeping its whole text splits alike.
        const QString path = write(QStringLiteral("split.txt"), c.text);
        for (const auto kept : {qdMessage::WholeText::Kept, qdMessage::WholeText::NotKept}) {
            qdMessage f;
            f.setMessageFileName(path, kept);
            EXPECT_EQ(f.MessageHeader, QString::fromLatin1(c.header));
            EXPECT_EQ(f.MessageBody, QString::fromLatin1(c.body));
            // NotKept still splits header and body but leaves Message() empty.
            EXPECT_EQ(f.Message(), kept == qdMessage::WholeText::Kept ? QString::fromLatin1(c.text) : QString());
        }
    }
}

TEST_F(MessageFileReading, ContentTypeComesFromTheFileNameOnly)
{
    const QByteArray html = "[HEADER]\r\nContent-Type: text/html;\r\n[/HEADER]\r\n<p>x</p>";
    // Only .htm and .html, in any case, give text/html; .shtml, .htm.txt and names without an
    // extension give text/plain, and the file's own Content-Type line never counts.
    const std::pair<const char *, const char *> cases[] = {
        {"a.HTM", "text/html"},      {"a.html", "text/html"},       {"a.shtml", "text/plain"},
        {"a.htm.txt", "text/plain"}, {"noextension", "text/plain"}, {"a.txt", "text/plain"},
    };
    for (const auto &[name, type] : cases) {
        qdMessage m;
        m.ContentType = QStringLiteral("preset");
        m.setMessageFileName(write(QString::fromLatin1(name), html));
        EXPECT_EQ(m.ContentType, type) << name;
    }
    // Text handed over directly keeps the content type, whatever its header says.
    qdMessage m;
    m.setMessage(QString::fromLatin1(html));
    EXPECT_EQ(m.ContentType, "text/plain");
    // The Content-Type line is still read as parameter 1, but it does not set ContentType.
    EXPECT_EQ(m.MessageParameter(1)->Value, "text/html;");
}

TEST_F(MessageFileReading, FailedLoadEmptiesTheEntriesAndKeepsTheTexts)
{
    qdMessage m;
    m.setMessageFileName(write(QStringLiteral("first.htm"), "[HEADER]\r\nAttach: /a.pdf\r\n[/HEADER]\r\nOld body"));
    ASSERT_EQ(m.Attachments().size(), 1);
    // A missing file, a folder and an empty path.
    for (const QString &bad : {dir.filePath(QStringLiteral("missing.txt")), dir.path(), QString()}) {
        SCOPED_TRACE(bad.toStdString());
        m.setMessageFileName(bad);
        EXPECT_TRUE(m.Error());
        // The path is stored even when refused. Entries are cleared while MessageBody and
        // ContentType keep the last good load's values, and LoadMessageFile then returns false.
        EXPECT_EQ(m.MessageFileName(), bad);
        EXPECT_TRUE(m.Attachments().isEmpty());
        EXPECT_EQ(m.MessageBody, "Old body");
        EXPECT_EQ(m.ContentType, "text/html");
        EXPECT_FALSE(m.LoadMessageFile());
    }
    // An empty file is no error: it clears the text, header, body and parameters.
    m.setMessageFileName(write(QStringLiteral("empty.txt"), QByteArray()));
    EXPECT_FALSE(m.Error());
    EXPECT_TRUE(m.Message().isEmpty());
    EXPECT_TRUE(m.MessageHeader.isEmpty());
    EXPECT_TRUE(m.MessageBody.isEmpty());
    EXPECT_TRUE(m.MessageParameters().isEmpty());
}

TEST_F(MessageFileReading, FilesFromOtherSystemsKeepTheirCharacters)
{
    // Windows-1252 bytes (not valid UTF-8) and UTF-8 bytes give the same text.
    const QString expected = QStringLiteral("Gr\u00FC\u00DFe \u20AC");
    // The same characters once as Windows-1252 bytes and once as UTF-8; both must load as one
    // text.
    for (const QByteArray &encoded : {QByteArray("Gr\xFC\xDF" "e \x80"), expected.toUtf8()}) {
        qdMessage m;
        m.setMessageFileName(write(QStringLiteral("m.txt"), "[HEADER]\r\nSubject: " + encoded + "\r\n[/HEADER]\r\n" + encoded));
        EXPECT_EQ(m.MessageParameter(1)->Value, expected);
        EXPECT_EQ(m.MessageBody, expected);
    }
}

TEST(qdMessageParm, Parse)
{
    struct Case {
        QString full;
        bool ok;
        QString name;
        QString value;
    };
    const Case cases[] = {
        {"X-Tag: a:b", true, "X-Tag", "a:b"},
        {"  Name  :  v  ", true, "Name", "v"},
        {":", true, "", ""},
        {"no colon", false, "", ""},
    };
    // Parsing splits at the first colon, so "a:b" stays the value, and blanks around name and
    // value go. A lone colon parses with both empty. Without a colon Parse returns false and still
    // clears the old Name and Value, and FullString is never changed.
    for (const Case &c : cases) {
        qdMessageParm p;
        p.Name = QStringLiteral("old");
        p.Value = QStringLiteral("old");
        p.FullString = c.full;
        EXPECT_EQ(p.Parse(), c.ok) << c.full.toStdString();
        EXPECT_EQ(p.Name, c.name);
        EXPECT_EQ(p.Value, c.value);
        EXPECT_EQ(p.FullString, c.full);
    }
}
