// The text a message becomes: the plain and the multipart layout, the
// attachment parts, the messages kept or written without sending.
#include "tests/support/TestFiles.h"
#include "tests/support/MailText.h"
#include "tests/support/QtPrinters.h"
#include "hbQDSupport/mail/dvoESMTP.h"
#include "hbQDSupport/core/HbqdError.h"
#include "hbQDSupport/mail/MimeText.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimeZone>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Each test starts from one client with sender, friendly name, subject, body and a single
// recipient, and a temporary folder for the files it attaches.
class MimeLayout : public ::testing::Test
{
protected:
    void SetUp() override
    {
        client.Sender = QStringLiteral("a@x.com");
        client.SenderFriendly = QStringLiteral("Ann");
        client.MsgSubject = QStringLiteral("Hi");
        client.MsgBody = QStringLiteral("Body");
        client.AddRecipient(QStringLiteral("b@y.com"));
    }

    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        // Writes the bytes under the test's temporary folder and returns the full path, which
        // AddAttachment can take.
        return writeTestFile(QDir(dir.path()), name, bytes);
    }

    QString built()
    {
        // Raw messages accumulate across builds, so clearing first makes RawMessage() the message
        // built here; the Date and Message-ID lines, which change each run, are stripped before
        // comparing.
        client.ClearRawMessages();
        client.CreateRawMessages();
        return withoutDateAndId(client.RawMessage());
    }

    QTemporaryDir dir;
    dvoESMTP client;
};

const QString PlainHead = QStringLiteral("From: \"Ann\" <a@x.com>\r\nTo: b@y.com\r\nSubject: Hi\r\n");
// The text after the headers: blank line, body, then the SMTP end-of-data line, which the built
// message already carries.
const QString PlainTail = QStringLiteral("\r\n\r\nBody\r\n.\r\n");

TEST_F(MimeLayout, PlainMessageIsExactlyTheKnownText)
{
    // Header order is fixed: From, To, Subject, the three MIME lines with their defaults, then the
    // two mailer lines.
    EXPECT_EQ(built(), QStringLiteral("From: \"Ann\" <a@x.com>\r\nTo: b@y.com\r\nSubject: Hi\r\nMIME-Version: 1.0\r\n"
                                      "Content-type: text/plain\r\nContent-Transfer-Encoding: 7bit\r\n"
                                      "X-Mailer: dvoESMTP v2.0\r\nX-MimeOLE: dvoESMTP v2.0\r\n\r\nBody\r\n.\r\n"));
}

TEST_F(MimeLayout, PlainHeaderLinesFollowTheirSettings)
{
    struct Case
    {
        const char *name;
        std::function<void(dvoESMTP &)> set;
        QString expected;
    };
    const QString versionAndType = QStringLiteral("MIME-Version: 1.0\r\nContent-type: text/plain\r\nContent-Transfer-Encoding: 7bit");
    const QString mailer = QStringLiteral("\r\nX-Mailer: dvoESMTP v2.0\r\nX-MimeOLE: dvoESMTP v2.0");
    // Blank-only values count as absent: a blank friendly name drops the quoted name, blank
    // Importance and an XPriority of 0 or below omit their lines, and blank MIME fields take their
    // defaults. Custom headers come after the mailer lines.
    const QList<Case> cases = {
        {"no friendly name", [](dvoESMTP &c) { c.SenderFriendly = QStringLiteral("  "); },
         QStringLiteral("From: <a@x.com>\r\nTo: b@y.com\r\nSubject: Hi\r\n") + versionAndType + mailer + PlainTail},
        {"reply address", [](dvoESMTP &c) { c.MsgReplyTo = QStringLiteral("r@x.com"); },
         PlainHead + QStringLiteral("Reply-To: r@x.com\r\n") + versionAndType + mailer + PlainTail},
        {"importance of blanks, priority 0", [](dvoESMTP &c) { c.Importance = QStringLiteral("   "); c.XPriority = 0; },
         PlainHead + versionAndType + mailer + PlainTail},
        {"every optional line", [](dvoESMTP &c) {
             c.Importance = QStringLiteral("High");
             c.XPriority = 3;
             c.Sensitivity = QStringLiteral("Private");
             c.DispositionNotificationTo = QStringLiteral("n@x.com");
             c.AddCustomHeader(QStringLiteral("X-Campaign: Spring"));
         },
         PlainHead + versionAndType
             + QStringLiteral("\r\nImportance: High\r\nX-Priority: 3\r\nSensitivity: Private\r\nDisposition-Notification-To: n@x.com")
             + mailer + QStringLiteral("\r\nX-Campaign: Spring") + PlainTail},
        {"negative priority", [](dvoESMTP &c) { c.XPriority = -1; }, PlainHead + versionAndType + mailer + PlainTail},
        {"blank defaults are filled", [](dvoESMTP &c) {
             c.MsgMimeVersion.clear();
             c.MsgContentType = QStringLiteral(" ");
             c.MsgContentEncoding.clear();
         },
         PlainHead + versionAndType + mailer + PlainTail},
        {"html type as written by the editor", [](dvoESMTP &c) { c.MsgContentType = QStringLiteral("text/html;"); },
         PlainHead + QStringLiteral("MIME-Version: 1.0\r\nContent-type: text/html;\r\nContent-Transfer-Encoding: 7bit") + mailer
             + PlainTail},
    };
    // A fresh client per case, so one case's setting cannot reach the next and its single message
    // is RawMessage().
    for (const Case &c : cases) {
        dvoESMTP client;
        client.Sender = QStringLiteral("a@x.com");
        client.SenderFriendly = QStringLiteral("Ann");
        client.MsgSubject = QStringLiteral("Hi");
        client.MsgBody = QStringLiteral("Body");
        client.AddRecipient(QStringLiteral("b@y.com"));
        c.set(client);
        client.CreateRawMessages();
        EXPECT_EQ(withoutDateAndId(client.RawMessage()), c.expected) << c.name;
    }
}

TEST_F(MimeLayout, BlankDefaultsAreWrittenBack)
{
    // Cleared fields and a blank encoding are all replaced during the build, and the defaults are
    // stored back in the fields, not only in the text.
    client.MsgMimeVersion.clear();
    client.MsgContentType.clear();
    client.MsgContentEncoding = QStringLiteral("  ");
    built();
    EXPECT_EQ(client.MsgMimeVersion, QStringLiteral("1.0"));
    EXPECT_EQ(client.MsgContentType, QStringLiteral("text/plain"));
    EXPECT_EQ(client.MsgContentEncoding, QStringLiteral("7bit"));
}

// Boundary is fixed to "BND" so the whole text can be compared. In the multipart form X-Priority
// stays in the top headers, while the content type and the custom header move into the body part.
TEST_F(MimeLayout, MultipartMessagesAreExactlyTheKnownText)
{
    const QString head = QStringLiteral("From: \"Ann\" <a@x.com>\r\nTo: b@y.com\r\nSubject: Hi\r\nMIME-Version: 1.0\r\n"
                                        "X-Priority: 1\r\nX-Mailer: dvoESMTP v2.0\r\nX-MimeOLE: dvoESMTP v2.0\r\n");
    const QString preamble = QStringLiteral("Content-Transfer-Encoding: 7bit\r\n\r\nThis is a MIME Encoded Message\r\n\r\n");
    const QString bodyPart = QStringLiteral("Content-type: text/html;\r\nContent-Transfer-Encoding: 7bit\r\nX-Campaign: Spring\r\n"
                                            "\r\nBody\r\n");
    const QString attached = QStringLiteral("Content-Type: text/plain;\r\n     name=\"a.txt\"\r\n"
                                            "Content-Transfer-Encoding: base64\r\nContent-Disposition: attachment;\r\n"
                                            "     filename=\"a.txt\"\r\n\r\nYWJj\r\n");
    const QString inlined = QStringLiteral("Content-Type: image/gif;\r\n     name=\"logo.gif\"\r\nContent-ID: <logo1>\r\n"
                                           "Content-Transfer-Encoding: base64\r\nContent-Disposition: inline;\r\n\r\nR0lG\r\n");
    const QString mixed = QStringLiteral("Content-Type: multipart/mixed;\r\n        boundary=\"BND\"\r\n");
    // The third case nests this part inside the mixed one, with a boundary made of the outer one
    // prefixed by "rel".
    const QString related = QStringLiteral("Content-Type: multipart/related;\r\n        boundary=\"%1\";\r\n"
                                           "        type=\"text/html\"\r\n");
    struct Case
    {
        const char *name;
        bool attachment, inlinePart;
        QString expected;
    };
    const Case cases[] = {
        {"an attachment: multipart/mixed", true, false,
         head + mixed + preamble + QStringLiteral("--BND\r\n") + bodyPart + QStringLiteral("\r\n--BND\r\n") + attached
             + QStringLiteral("\r\n--BND--\r\n\r\n.\r\n")},
        // Pictures travel with the body they illustrate (RFC 2387).
        {"inline content: multipart/related", false, true,
         head + related.arg(QStringLiteral("BND")) + preamble + QStringLiteral("--BND\r\n") + bodyPart
             + QStringLiteral("\r\n--BND\r\n") + inlined + QStringLiteral("\r\n--BND--\r\n\r\n.\r\n")},
        {"both: the related part first inside multipart/mixed", true, true,
         head + mixed + preamble + QStringLiteral("--BND\r\n") + related.arg(QStringLiteral("relBND"))
             + QStringLiteral("\r\n--relBND\r\n") + bodyPart + QStringLiteral("\r\n--relBND\r\n") + inlined
             + QStringLiteral("\r\n--relBND--\r\n") + QStringLiteral("\r\n--BND\r\n") + attached
             + QStringLiteral("\r\n--BND--\r\n\r\n.\r\n")},
    };
    // The fixture's client is reused across cases, so attachments and custom headers from the
    // previous case are cleared first.
    for (const Case &c : cases) {
        client.ClearAttachments();
        client.ClearCustomHeaders();
        client.Boundary = QStringLiteral("BND");
        client.MsgContentType = QStringLiteral("text/html;");
        client.AddCustomHeader(QStringLiteral("X-Campaign: Spring"));
        client.XPriority = 1;
        if (c.attachment)
            client.AddAttachment(writeFile(QStringLiteral("a.txt"), "abc"));
        if (c.inlinePart)
            client.AddAttachmentAsInline(writeFile(QStringLiteral("logo.gif"), "GIF"), QStringLiteral("logo1"));
        EXPECT_EQ(built(), c.expected) << c.name;
    }
}

TEST_F(MimeLayout, EveryMessageCarriesItsDateAndItsOwnMessageId)
{
    // Two recipients and two builds without clearing give four messages: two plain, two with the
    // attachment.
    client.AddRecipient(QStringLiteral("c@y.com"));
    // The one-second margins on both sides allow for the Date line's whole-second precision.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    client.CreateRawMessages();
    client.AddAttachment(writeFile(QStringLiteral("a.txt"), "abc"));
    client.CreateRawMessages();
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);
    ASSERT_EQ(client.RawMessages().size(), 4);
    QStringList ids;
    for (const QString &message : client.RawMessages()) {
        withoutDateAndId(message); // the form of both lines
        const QString date = message.section(QStringLiteral("\r\nDate: "), 1).section(QStringLiteral("\r\n"), 0, 0);
        const QDateTime sent = QDateTime::fromString(date, Qt::RFC2822Date);
        EXPECT_TRUE(sent >= before && sent <= after) << date.toStdString();
        const QString id = message.section(QStringLiteral("\r\nMessage-ID: "), 1).section(QStringLiteral("\r\n"), 0, 0);
        EXPECT_TRUE(id.endsWith(QStringLiteral("@x.com>"))) << "the domain of the sender's address";
        ids << id;
    }
    ids.removeDuplicates();
    // Four distinct IDs: repeating a build for the same recipient still makes a new one.
    EXPECT_EQ(ids.size(), 4) << "unique per message, recipient by recipient";
}

TEST_F(MimeLayout, TheMessageIdTakesAUsableDomain)
{
    struct Case
    {
        const char *name;
        QString sender, domain, expected;
    };
    const Case cases[] = {
        {"the sender's domain", "Shop@Mail.Example.com", "ehlo.org", "@Mail.Example.com>"},
        {"the last at sign counts", "\"a@b\"@x.com", "ehlo.org", "@x.com>"},
        {"a domain beyond ASCII in its ASCII form", "info@bücher.de", "ehlo.org", "@xn--bcher-kva.de>"},
        {"no at sign: the EHLO domain", "postmaster", "ehlo.org", "@ehlo.org>"},
        {"no usable domain at all", "a@", "[1.2.3.4]", "@localhost>"},
        {"blanks and brackets are no domain", "a@x y.com", "", "@localhost>"},
    };
    for (const Case &c : cases) {
        dvoESMTP client;
        client.Sender = c.sender;
        client.Domain = c.domain;
        client.AddRecipient(QStringLiteral("b@y.com"));
        client.CreateRawMessages();
        const QString id = client.RawMessage().section(QStringLiteral("\r\nMessage-ID: "), 1).section(QStringLiteral("\r\n"), 0, 0);
        EXPECT_TRUE(id.endsWith(c.expected)) << c.name << ": " << id.toStdString();
    }
    // dateValue writes the day without a leading zero and the offset as hours and minutes: -(9 *
    // 3600 + 1800) seconds becomes -0930.
    EXPECT_EQ(MimeText::dateValue(QDateTime(QDate(2025, 3, 4), QTime(14, 3, 9), QTimeZone(3600))),
              QStringLiteral("Tue, 4 Mar 2025 14:03:09 +0100"));
    EXPECT_EQ(MimeText::dateValue(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 0), QTimeZone(-(9 * 3600 + 1800)))),
              QStringLiteral("Tue, 31 Dec 2024 23:59:00 -0930"));
}

TEST_F(MimeLayout, InlinePartsCarryTheirContentIdInAngleBrackets)
{
    const QString gif = writeFile(QStringLiteral("logo.gif"), "GIF");
    const QList<std::pair<QString, QString>> ids = {
        {QStringLiteral("logo1"), QStringLiteral("Content-ID: <logo1>\r\n")},
        {QStringLiteral("<logo2@x.com>"), QStringLiteral("Content-ID: <logo2@x.com>\r\n")},
    };
    for (const auto &[id, line] : ids) {
        client.ClearAttachments();
        // Attachment indexes start at 1. A bare ID gets angle brackets in the header line; one
        // already bracketed is not bracketed twice.
        client.AddAttachmentAsInline(gif, id);
        EXPECT_TRUE(client.Attachment(1)->Attachment.contains(line)) << id.toStdString();
        EXPECT_EQ(client.Attachment(1)->ContentID, id) << "the property keeps what it was given";
    }
}

TEST_F(MimeLayout, BoundaryIsMadeOnceAndShared)
{
    client.AddAttachment(writeFile(QStringLiteral("a.txt"), "abc"));
    client.AddRecipient(QStringLiteral("c@y.com"));
    client.CreateRawMessages();
    const QString boundary = client.Boundary;
    // 67 is three dashes plus a 32-character block written twice, the second copy equal to the
    // first.
    ASSERT_EQ(boundary.size(), 67);
    EXPECT_TRUE(boundary.startsWith(QStringLiteral("---")));
    EXPECT_EQ(boundary.mid(3, 32), boundary.mid(35, 32));
    // The messages for both recipients use the same boundary: the first opens its first part with
    // it, the second names it in its header.
    EXPECT_TRUE(client.RawMessage(1).contains(QStringLiteral("\r\n\r\n--") + boundary + QStringLiteral("\r\n")));
    EXPECT_TRUE(client.RawMessage(2).contains(QStringLiteral("boundary=\"") + boundary + u'"'));
    client.ClearAttachments();
    EXPECT_FALSE(built().contains(boundary)) << "no part: the plain layout, whatever Boundary holds";
}

TEST_F(MimeLayout, Base64LinesAre74Characters)
{
    // 75 bytes encode to 100 base64 characters: a 74-character line, a 26-character line, then an
    // empty piece after the closing CR LF. 111 bytes give 148 characters, exactly two full lines.
    client.AddAttachment(writeFile(QStringLiteral("75.bin"), QByteArray(75, 'x')));
    client.AddAttachment(writeFile(QStringLiteral("111.bin"), QByteArray(111, 'y')));
    client.AddAttachment(writeFile(QStringLiteral("empty.bin"), QByteArray()));
    const auto linesOf = [](const QString &part) {
        return part.mid(part.indexOf(QStringLiteral("\r\n\r\n")) + 4).split(QStringLiteral("\r\n"));
    };
    const QStringList of75 = linesOf(client.Attachment(1)->Attachment);
    ASSERT_EQ(of75.size(), 3);
    EXPECT_EQ(of75.at(0).size(), 74);
    EXPECT_EQ(of75.at(1).size(), 26);
    EXPECT_EQ(of75.at(2), QString());
    const QStringList of111 = linesOf(client.Attachment(2)->Attachment);
    ASSERT_EQ(of111.size(), 3);
    EXPECT_EQ(of111.at(0).size(), 74);
    EXPECT_EQ(of111.at(1).size(), 74);
    // An empty file leaves the part ending at the blank line after its headers, with no encoded
    // line.
    EXPECT_TRUE(client.Attachment(3)->Attachment.endsWith(QStringLiteral("filename=\"empty.bin\"\r\n\r\n")));
}

TEST_F(MimeLayout, AttachmentNameIsTheTextAfterTheLastSlash)
{
    writeFile(QStringLiteral("report.v2.pdf"), "1");
    writeFile(QStringLiteral("C:odd name.pdf"), "2");
    // A bare file name has no folder part and so, as before, an empty name.
    const QString previous = QDir::currentPath();
    // The current folder is switched so the bare name below names a file that exists; it is
    // restored at the end.
    QDir::setCurrent(dir.path());
    // Only a slash separates the name: a colon stays in it, inner dots are kept, and a path with
    // no slash gives an empty name.
    const QList<std::pair<QString, QString>> cases = {
        {dir.filePath(QStringLiteral("report.v2.pdf")), QStringLiteral("report.v2.pdf")},
        {dir.filePath(QStringLiteral("C:odd name.pdf")), QStringLiteral("C:odd name.pdf")},
        {QStringLiteral("report.v2.pdf"), QString()},
    };
    for (const auto &[path, name] : cases) {
        dvoESMTPAttachment part;
        part.FileName = path;
        part.CreateAttachment();
        EXPECT_EQ(part.ContentTypeName, name) << path.toStdString();
        EXPECT_TRUE(part.Attachment.contains(QStringLiteral("name=\"") + name + u'"'));
    }
    QDir::setCurrent(previous);
}

TEST_F(MimeLayout, ContentTypeByExtension)
{
    // Extensions match without regard to case; unknown ones such as docx fall back to
    // application/octet-stream, while cpp is text/plain.
    const QList<std::pair<QString, QString>> table = {
        {QStringLiteral("pdf"), QStringLiteral("application/x-pdf")},
        {QStringLiteral("PDF"), QStringLiteral("application/x-pdf")},
        {QStringLiteral("jpe"), QStringLiteral("image/jpeg")},
        {QStringLiteral("jpeg"), QStringLiteral("image/jpeg")},
        {QStringLiteral("PNG"), QStringLiteral("image/png")},
        {QStringLiteral("tif"), QStringLiteral("image/tiff")},
        {QStringLiteral("svg"), QStringLiteral("image/svg+xml")},
        {QStringLiteral("wmv"), QStringLiteral("video/x-ms-wmv")},
        {QStringLiteral("cpp"), QStringLiteral("text/plain")},
        {QStringLiteral("docx"), QStringLiteral("application/octet-stream")},
        {dvoESMTPAttachment::GetFileExtension(QStringLiteral("/tmp/README")), QStringLiteral("application/octet-stream")},
    };
    for (const auto &[extension, type] : table)
        EXPECT_EQ(dvoESMTPAttachment::GetContentType(extension), type) << extension.toStdString();
    // GetFileExtension returns the text after the last dot anywhere in the path, so a dot in a
    // folder name yields "b/file" and a path with no dot comes back whole.
    EXPECT_EQ(dvoESMTPAttachment::GetFileExtension(QStringLiteral("/tmp/README")), QStringLiteral("/tmp/README"));
    EXPECT_EQ(dvoESMTPAttachment::GetFileExtension(QStringLiteral("/tmp/a.b/file")), QStringLiteral("b/file"));
    EXPECT_EQ(dvoESMTPAttachment::GetFileExtension(QStringLiteral("x.tar.gz")), QStringLiteral("gz"));

    // A file whose name does not say what it holds: a picture is known by its bytes, anything else is not guessed.
    const QByteArray png = QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==");
    // Content is looked at only where the extension tells nothing: PNG bytes are found behind no
    // extension or behind .dat, plain text is left as octet-stream, and a known .gif extension
    // wins over the PNG bytes.
    const QList<std::pair<QString, QString>> files = {
        {writeFile(QStringLiteral("logo"), png), QStringLiteral("image/png")},
        {writeFile(QStringLiteral("logo.dat"), png), QStringLiteral("image/png")},
        {writeFile(QStringLiteral("notes"), "plain words"), QStringLiteral("application/octet-stream")},
        {writeFile(QStringLiteral("picture.gif"), png), QStringLiteral("image/gif")},
    };
    for (const auto &[path, type] : files) {
        dvoESMTPAttachment part;
        part.FileName = path;
        part.CreateAttachment();
        EXPECT_EQ(part.ContentType, type) << path.toStdString();
    }
}

TEST_F(MimeLayout, AFileIsEncodedOnceForEveryMessageOfTheClient)
{
    const QString pdf = writeFile(QStringLiteral("terms.pdf"), "%PDF first");
    client.AddAttachment(pdf);
    client.AddAttachmentAsInline(writeFile(QStringLiteral("logo.gif"), "GIF"), QStringLiteral("logo1"));
    // Attachment hands out a pointer the test keeps; comparing raw pointers below shows whether
    // the same encoded part is reused.
    const auto first = client.Attachment(1);
    const auto logo = client.Attachment(2);
    // The next message names the same files: the parts made for the first serve it.
    client.ClearAttachments();
    client.AddAttachment(pdf);
    client.AddAttachmentAsInline(dir.filePath(QStringLiteral("logo.gif")), QStringLiteral("logo1"));
    // Same file, same settings, unchanged contents: the parts from the first message are reused,
    // not encoded again.
    EXPECT_EQ(client.Attachment(1).get(), first.get());
    EXPECT_EQ(client.Attachment(2).get(), logo.get());
    // Other part settings make another part; a changed file is read again.
    client.ClearAttachments();
    client.AddAttachmentAsInline(dir.filePath(QStringLiteral("logo.gif")), QStringLiteral("logo2"));
    // A different Content-ID is another part setting, so a new part is made.
    EXPECT_NE(client.Attachment(1).get(), logo.get());
    // Rewriting the file with new contents makes the next AddAttachment read and encode it again.
    writeFile(QStringLiteral("terms.pdf"), "%PDF second, longer");
    client.ClearAttachments();
    client.AddAttachment(pdf);
    EXPECT_NE(client.Attachment(1).get(), first.get());
    EXPECT_TRUE(client.Attachment(1)->Attachment.contains(QString::fromLatin1(QByteArray("%PDF second, longer").toBase64())));
    EXPECT_TRUE(first->Attachment.contains(QString::fromLatin1(QByteArray("%PDF first").toBase64())))
        << "a part already handed out keeps its text";
}

TEST_F(MimeLayout, PartFailuresReachTheCaller)
{
    // A missing file throws HbqdError and adds nothing, and asking for part 1 of the empty list
    // throws too.
    EXPECT_THROW(client.AddAttachment(dir.filePath(QStringLiteral("missing.pdf"))), HbqdError);
    EXPECT_TRUE(client.Attachments().isEmpty());
    EXPECT_THROW(client.Attachment(1), HbqdError);

    dvoESMTPAttachment part;
    // With no comma the value lacks an ID and throws, but FileName and the inline disposition are
    // already set by then.
    EXPECT_THROW(part.setInlineFileName(QStringLiteral("/tmp/logo.gif")), HbqdError);
    EXPECT_EQ(part.FileName, QStringLiteral("/tmp/logo.gif"));
    EXPECT_EQ(part.ContentDisposition, QStringLiteral("inline"));
    // The value splits at commas into file and ID; a third piece is ignored and the leading blank
    // of " id1" stays.
    part.setInlineFileName(QStringLiteral("/tmp/a.gif, id1,extra"));
    EXPECT_EQ(part.ContentID, QStringLiteral(" id1")) << "pieces are not trimmed";
}

TEST_F(MimeLayout, RawMessagesAccumulateAndFilesAreReplaced)
{
    client.AddRecipient(QStringLiteral("c@y.com"));
    client.CreateRawMessages();
    client.CreateRawMessages();
    ASSERT_EQ(client.RawMessages().size(), 4);
    EXPECT_TRUE(client.RawMessage(2).contains(QStringLiteral("\r\nTo: c@y.com\r\n")));
    // Indexes are 1-based; 0 and anything past the count give an empty string rather than
    // throwing.
    EXPECT_EQ(client.RawMessage(5), QString());
    EXPECT_EQ(client.RawMessage(0), QString());

    // The output file already holds 5000 bytes, so matching the message afterwards shows the file
    // is replaced, not appended to.
    client.OutputFileName = writeFile(QStringLiteral("out.eml"), QByteArray(5000, 'z'));
    client.WriteRawMessageFile(2);
    QFile file(client.OutputFileName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Built again for the file: the same message but for its own date and ID.
    EXPECT_EQ(withoutDateAndId(QString::fromUtf8(file.readAll())), withoutDateAndId(client.RawMessage(2)));
    // Index 3 throws although RawMessages holds four, so this index does not range over the
    // accumulated list; a folder that does not exist throws as well.
    EXPECT_THROW(client.WriteRawMessageFile(3), HbqdError);
    client.OutputFileName = dir.filePath(QStringLiteral("no/such/folder/out.eml"));
    EXPECT_THROW(client.WriteRawMessageFile(1), HbqdError);
}

TEST_F(MimeLayout, LineBreaksInHeaderValuesAreRefused)
{
    // CR, LF or CR LF in the subject, the friendly name, a recipient, a custom header or the reply
    // address each stop the build.
    const QList<std::function<void(dvoESMTP &)>> injections = {
        [](dvoESMTP &c) { c.MsgSubject = QStringLiteral("Hi\r\nBcc: victim@z.com"); },
        [](dvoESMTP &c) { c.SenderFriendly = QStringLiteral("Ann\nX-Evil: 1"); },
        [](dvoESMTP &c) { c.ClearRecipients(); c.AddRecipient(QStringLiteral("b@y.com\r\nRCPT TO: <z@z.com>")); },
        [](dvoESMTP &c) { c.AddCustomHeader(QStringLiteral("X-Name: Lee\rBcc: z@z.com")); },
        [](dvoESMTP &c) { c.MsgReplyTo = QStringLiteral("r@x.com\n"); },
    };
    for (qsizetype i = 0; i < injections.size(); ++i) {
        dvoESMTP client;
        client.AddRecipient(QStringLiteral("b@y.com"));
        injections.at(i)(client);
        EXPECT_THROW(client.CreateRawMessages(), HbqdError) << i;
        // Nothing is kept from a refused build.
        EXPECT_TRUE(client.RawMessages().isEmpty()) << i;
    }
    dvoESMTPAttachment part;
    part.FileName = writeFile(QStringLiteral("a.txt"), "a");
    part.ContentID = QStringLiteral("id\r\nX-Evil: 1");
    // The attachment's Content-ID is checked the same way when the part is made.
    EXPECT_THROW(part.CreateAttachment(), HbqdError);
}

TEST(SmtpData, TheWireFormHasCrLfLinesStuffedDotsAndOneEndOfDataLine)
{
    struct Case
    {
        const char *name;
        QString text;
        QByteArray wire;
    };
    const QString longLine = QString(40, u'a') + QString::fromUtf8("é") + QString(40, u'b');
    // Every CR, LF or CR LF becomes one CR LF, a CR CR LF counting as a CR and then a CR LF, and a
    // dot starting a line is doubled. A text ending in a line end still gets CR LF before the
    // final dot, which makes an empty line, but a text already ending in CR LF, dot, CR LF gets no
    // second end.
    const Case cases[] = {
        {"empty", QString(), "\r\n.\r\n"},
        {"line ends of all three kinds", QStringLiteral("a\r\nb\nc\rd"), "a\r\nb\r\nc\r\nd\r\n.\r\n"},
        {"CR CR LF is two line ends", QStringLiteral("a\r\r\nb"), "a\r\n\r\nb\r\n.\r\n"},
        {"dots at line starts only", QStringLiteral(".a\r\n..b\r\nc.d\n.\n"), "..a\r\n...b\r\nc.d\r\n..\r\n\r\n.\r\n"},
        {"the end-of-data line is not doubled", QStringLiteral("body\r\n.\r\n"), "body\r\n.\r\n"},
        {"beyond ASCII as UTF-8, a stuffed dot before it", QStringLiteral(".\u00e9t\u00e9\r\n\u20ac"),
         "..\xc3\xa9t\xc3\xa9\r\n\xe2\x82\xac\r\n.\r\n"},
        {"a long line with a character beyond ASCII in its middle", longLine,
         QByteArray(40, 'a') + "\xc3\xa9" + QByteArray(40, 'b') + "\r\n.\r\n"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MimeText::smtpData(c.text), c.wire) << c.name;
}

// The wire form written the plainest way, character by character.
QByteArray plainWireForm(const QString &text)
{
    // Reference model for smtpData: one character at a time, with a flag for whether the next
    // character starts a line.
    QByteArray out;
    bool lineStart = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            out += "\r\n";
            // A CR followed by LF is a single line end; skipping the LF keeps it from making a
            // second one.
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            lineStart = true;
            continue;
        }
        if (lineStart && c == u'.')
            out += '.';
        lineStart = false;
        qsizetype run = 1;
        // Runs of non-ASCII UTF-16 units are converted together, so the two halves of a surrogate
        // pair reach toUtf8 in one call and become one four-byte sequence.
        if (c.unicode() >= 0x80)
            while (i + run < text.size() && text.at(i + run).unicode() >= 0x80)
                ++run;
        out += text.mid(i, run).toUtf8();
        // Steps past the run; the loop's own increment then moves to the next character.
        i += run - 1;
    }
    return out + "\r\n.\r\n";
}

TEST(SmtpData, RandomTextsGiveThePlainWireForm)
{
    const QString alphabet = QStringLiteral("ab .\r\n\u00e9\u20ac") + QString::fromUtf8("\xf0\x9f\x98\x80");
    // A fixed seed makes every run test the same texts.
    QRandomGenerator random(44);
    for (int round = 0; round < 300; ++round) {
        QString text;
        const int length = int(random.bounded(200));
        for (int i = 0; i < length; ++i) {
            // Mostly plain letters, so that whole blocks of them occur.
            const int pick = random.bounded(10) < 7 ? 0 : int(random.bounded(alphabet.size()));
            text += alphabet.at(pick);
        }
        ASSERT_EQ(MimeText::smtpData(text), plainWireForm(text)) << text.toStdString();
    }
    // Long texts, read a piece at a time: a character of two UTF-16 units and
    // a CR LF across every boundary a reader might choose, and dots after it.
    for (qsizetype at = 16 * 1024 - 3; at <= 16 * 1024 + 1; ++at) {
        const QString pair = QString(at, u'x') + QString::fromUtf8("\xf0\x9f\x98\x80") + QStringLiteral("\r\n.y");
        EXPECT_EQ(MimeText::smtpData(pair), plainWireForm(pair)) << at;
        const QString lineEnd = QString(at, u'x') + QStringLiteral("\r\n.\r\n..z");
        EXPECT_EQ(MimeText::smtpData(lineEnd), plainWireForm(lineEnd)) << at;
    }
}

} // namespace
