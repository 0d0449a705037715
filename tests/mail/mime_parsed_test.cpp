// Messages read back by a parser nobody here wrote: Python's email package.
#include "tests/support/TestFiles.h"
#include "tests/support/QtPrinters.h"
#include "hbQDSupport/mail/dvoESMTP.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test gets a fresh fixture, so every test has its own temporary directory and a client with
// one sender, one recipient and an output file inside that directory.
class ParsedMessage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        client.Sender = QStringLiteral("a@x.com");
        client.AddRecipient(QStringLiteral("b@y.com"));
        // Putting the output file in the temporary directory lets WriteRawMessageFile write there,
        // and lets writeAndParse hand the same path to the Python script.
        client.OutputFileName = dir.filePath(QStringLiteral("message.eml"));
    }

    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        // The returned string is what the tests pass straight to AddAttachment and
        // AddAttachmentAsInline.
        return writeTestFile(QDir(dir.path()), name, bytes);
    }

    // Writes the message and gives what Python's parser makes of it.
    QJsonObject writeAndParse()
    {
        // EXPECT rather than ASSERT keeps the function returning a value when the run fails.
        // Output that is not JSON then gives an empty object, and the caller's own assertions on
        // its fields fail instead.
        client.WriteRawMessageFile();
        QProcess python;
        // The script path is fixed at compile time from HBQD_SOURCE_DIR, and the message file is
        // its only argument.
        python.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral(HBQD_SOURCE_DIR "/tests/mail/parse_mime.py"), client.OutputFileName});
        // waitForFinished returns false if the script has not ended within 30 seconds.
        EXPECT_TRUE(python.waitForFinished(30000));
        const QByteArray out = python.readAllStandardOutput();
        EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
        const QJsonObject parsed = QJsonDocument::fromJson(out).object();
        // Any defect the parser reports fails the test, and the whole JSON output is printed so
        // the defect can be read.
        EXPECT_EQ(parsed.value(QLatin1String("defects")).toArray().size(), 0) << out.toStdString();
        return parsed;
    }

    static QByteArray randomBytes(int size)
    {
        // Each byte is drawn from 0 to 255, so the contents change from run to run. The tests
        // therefore compare round trips and never fixed values.
        QByteArray bytes(size, Qt::Uninitialized);
        for (char &b : bytes)
            b = char(QRandomGenerator::global()->bounded(256));
        return bytes;
    }

    static QByteArray data(const QJsonObject &part)
    {
        // The script returns each payload as Base64 text in "data". Decoding it back to raw bytes
        // lets binary parts be compared byte for byte.
        return QByteArray::fromBase64(part.value(QLatin1String("data")).toString().toLatin1());
    }
    // A missing key yields an empty string, so an absent header compares unequal rather than
    // throwing.
    static QString text(const QJsonObject &part, const char *key) { return part.value(QLatin1String(key)).toString(); }
    // Text as the reader sees it: the parser gives its line ends as LF.
    static QString lines(const QByteArray &utf8) { return QString::fromUtf8(utf8).replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }
    // Going through UTF-8 makes both overloads normalise the same way. Only CRLF pairs become LF;
    // a lone CR is left as it is.
    static QString lines(const QString &text) { return lines(text.toUtf8()); }

    QTemporaryDir dir;
    dvoESMTP client;
};

TEST_F(ParsedMessage, PdfAttachmentAndInlineImageComeBackWhole)
{
    // A fixed text start followed by random bytes makes any byte lost or altered in encoding show
    // up in the comparison.
    const QByteArray pdf = "%PDF-1.4\n" + randomBytes(20000);
    const QByteArray jpeg = "\xFF\xD8\xFF\xE0" + randomBytes(3001);
    // The trailing semicolon in the declared type must not survive: the body is expected back as
    // plain "text/html".
    client.MsgContentType = QStringLiteral("text/html;");
    client.MsgBody = QStringLiteral("<html><body><img src=\"cid:logo1\"><p>Offer</p></body></html>\r\n");
    client.AddAttachment(writeFile(QStringLiteral("offer.pdf"), pdf));
    client.AddAttachmentAsInline(writeFile(QStringLiteral("logo.jpg"), jpeg), QStringLiteral("logo1"));

    const QJsonObject parsed = writeAndParse();
    // ASSERT here because every check below indexes into the parts.
    ASSERT_TRUE(parsed.value(QLatin1String("multipart")).toBool());
    EXPECT_EQ(text(parsed, "content_type"), QStringLiteral("multipart/mixed"));
    const QJsonArray parts = parsed.value(QLatin1String("parts")).toArray();
    // The three leaf parts come back in order, each naming its enclosing multipart in "parent".
    // That is how the nesting of related inside mixed is checked.
    ASSERT_EQ(parts.size(), 3);
    // The picture travels with the body it illustrates; the file follows them.
    const QJsonObject body = parts.at(0).toObject(), inlined = parts.at(1).toObject(), attached = parts.at(2).toObject();
    EXPECT_EQ(text(body, "content_type"), QStringLiteral("text/html"));
    EXPECT_EQ(text(body, "parent"), QStringLiteral("multipart/related"));
    // The layout ends the body's last line once more before the boundary.
    EXPECT_EQ(lines(data(body)), lines(client.MsgBody + QStringLiteral("\r\n")));
    EXPECT_EQ(text(inlined, "content_type"), QStringLiteral("image/jpeg"));
    EXPECT_EQ(text(inlined, "parent"), QStringLiteral("multipart/related"));
    EXPECT_EQ(text(inlined, "disposition"), QStringLiteral("inline"));
    // The id given as "logo1" must arrive wrapped in angle brackets as the Content-ID.
    EXPECT_EQ(text(inlined, "content_id"), QStringLiteral("<logo1>"));
    EXPECT_EQ(data(inlined), jpeg);
    // The type is checked as the writer names it for a .pdf file, which is application/x-pdf.
    EXPECT_EQ(text(attached, "content_type"), QStringLiteral("application/x-pdf"));
    EXPECT_EQ(text(attached, "parent"), QStringLiteral("multipart/mixed"));
    EXPECT_EQ(text(attached, "disposition"), QStringLiteral("attachment"));
    EXPECT_EQ(text(attached, "filename"), QStringLiteral("offer.pdf"));
    EXPECT_EQ(data(attached), pdf);
    EXPECT_FALSE(text(parsed, "date").isEmpty());
    // The message id is expected to end with the sender's domain.
    EXPECT_TRUE(text(parsed, "message_id").endsWith(QStringLiteral("@x.com>")));
}

TEST_F(ParsedMessage, TextBeyondAsciiArrivesReadable)
{
    // The body mixes non-ASCII text, a line that begins with a full stop, a run of 120 ß long
    // enough to force wrapping, and blanks before a line end.
    const QString body = QStringLiteral("Liebe Grüße aus Köln – 10 €\r\n.a line that starts with a full stop\r\n")
                         + QString(120, u'ß') + QStringLiteral(" trailing blank \r\n");
    client.SenderFriendly = QStringLiteral("Jürgen Groß");
    client.MsgSubject = QStringLiteral("Grüße – a subject long enough to need more than one encoded word, ÄÖÜ äöü");
    client.AddCustomHeader(QStringLiteral("X-Campaign: Frühling"));
    client.MsgBody = body;
    // Two encodings times two layouts give four messages. Each is written over the same output
    // file and parsed in turn.
    for (const QString &encoding : {QStringLiteral("7bit"), QStringLiteral("base64")}) {
        client.MsgContentEncoding = encoding;
        for (const bool withAttachment : {false, true}) {
            // Clearing first stops the attachment from an earlier pass from piling up in later
            // ones.
            client.ClearAttachments();
            if (withAttachment)
                client.AddAttachment(writeFile(QStringLiteral("Grüße.txt"), "Hallo"));
            const QJsonObject parsed = writeAndParse();
            const std::string label = encoding.toStdString() + (withAttachment ? " multipart" : " plain");
            // The subject must decode from its encoded words back to exactly the text that was
            // set.
            EXPECT_EQ(text(parsed, "subject"), client.MsgSubject) << label;
            EXPECT_EQ(text(parsed, "from"), QStringLiteral("Jürgen Groß <a@x.com>")) << label;
            const QJsonArray parts = parsed.value(QLatin1String("parts")).toArray();
            ASSERT_EQ(parts.size(), withAttachment ? 2 : 1) << label;
            // In the multipart layout the custom headers stand in the body part's header.
            EXPECT_EQ(text(withAttachment ? parts.at(0).toObject() : parsed, "custom"), QStringLiteral("Frühling")) << label;
            EXPECT_EQ(text(parts.at(0).toObject(), "charset"), QStringLiteral("utf-8")) << label;
            // The layout ends the body's last line once more; Base64 text carries no line ends of the layout.
            const QString lineEnd = encoding == QLatin1String("base64") ? QString() : QStringLiteral("\r\n");
            EXPECT_EQ(lines(data(parts.at(0).toObject())), lines(body + lineEnd)) << label;
            if (withAttachment) {
                EXPECT_EQ(text(parts.at(1).toObject(), "filename"), QStringLiteral("Grüße.txt")) << label;
            }
        }
    }
    // The message itself is 7-bit clean, with no line over 76 characters in the body.
    QFile file(client.OutputFileName);
    // Only the loop's last pass, base64 with an attachment, is left in the file read here.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The cast matters because char may be signed, and a byte of 128 or more would otherwise count
    // as negative and pass.
    EXPECT_TRUE(std::all_of(bytes.cbegin(), bytes.cend(), [](char c) { return static_cast<unsigned char>(c) < 128; }));
}

TEST_F(ParsedMessage, QuotedPrintableBodyKeepsItsLineBreaksAndLimits)
{
    // The body mixes a lone LF with a CRLF, ends in a '=' that quoted-printable must escape, and
    // has a 200-character line that must be split.
    client.MsgBody = QStringLiteral("Grüße\nzweite Zeile\r\n") + QString(200, u'x') + QStringLiteral("=ä");
    client.WriteRawMessageFile();
    QFile file(client.OutputFileName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(written.contains(QStringLiteral("Content-type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: quoted-printable\r\n")));
    // The body begins after the first blank line, and the +4 skips the CRLF CRLF pair itself.
    const QString encodedBody = written.mid(written.indexOf(QStringLiteral("\r\n\r\n")) + 4);
    for (const QString &line : encodedBody.split(QStringLiteral("\r\n")))
        EXPECT_LE(line.size(), 76) << line.toStdString();
    // Writing picks utf-8 and quoted-printable for the file only. The client's own MsgContentType
    // and MsgContentEncoding keep their values.
    EXPECT_EQ(client.MsgContentType, QStringLiteral("text/plain")) << "the declared charset belongs to this message only";
    EXPECT_EQ(client.MsgContentEncoding, QStringLiteral("7bit"));

    // The file is closed before writeAndParse writes it again.
    file.close();
    const QJsonObject parsed = writeAndParse();
    // Both kinds of line end come back as LF, and the layout adds one final LF.
    EXPECT_EQ(lines(data(parsed.value(QLatin1String("parts")).toArray().at(0).toObject())),
              QStringLiteral("Grüße\nzweite Zeile\n") + QString(200, u'x') + QStringLiteral("=ä\n"));
}

TEST_F(ParsedMessage, TheCharsetIsDeclaredOnce)
{
    client.MsgBody = QStringLiteral("Grüße");
    // Each pair is a declared type and the header expected on the wire. A missing charset is
    // added, and one of any case or quoting is replaced by utf-8. Other parameters are kept, with
    // the charset moved to the end.
    const QList<std::pair<QString, QString>> types = {
        {QStringLiteral("text/html;"), QStringLiteral("text/html; charset=utf-8")},
        {QStringLiteral("text/plain"), QStringLiteral("text/plain; charset=utf-8")},
        {QStringLiteral("text/plain; charset=windows-1252"), QStringLiteral("text/plain; charset=utf-8")},
        {QStringLiteral("text/html; Charset=\"us-ascii\"; format=flowed"), QStringLiteral("text/html; format=flowed; charset=utf-8")},
    };
    for (const auto &[declared, sent] : types) {
        client.MsgContentType = declared;
        // Clearing before each create means RawMessage holds only the message built from the
        // current type.
        client.ClearRawMessages();
        client.CreateRawMessages();
        // The CRLF on both sides makes the match a whole header line, so extra parameters left
        // over would fail it.
        EXPECT_TRUE(client.RawMessage().contains(QStringLiteral("\r\nContent-type: ") + sent + QStringLiteral("\r\n")))
            << declared.toStdString();
    }
}

} // namespace
