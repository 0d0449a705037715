/*
 * Checks that the header text MessageFileFormat writes is what qdMessage reads. A Header goes
 * through lines and compose into file text, is loaded with setMessageFileName, and is rebuilt from
 * the reader's four collections by readBack and read. Rows pin the fixed line order and the forms
 * the writer normalises, such as trimmed boxes, priority classes and an unknown sensitivity. A
 * second write of what was read must match line for line. One test feeds the lines in another
 * order, and the last checks which browse-filter entry a file name selects.
 */
#include "hbQDSupport/engine/MessageFileFormat.h"

#include "hbQDSupport/engine/qdMessage.h"
#include "tests/support/QtPrinters.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace MessageFileFormat;

namespace MessageFileFormat {
// Placed in MessageFileFormat so googletest finds it by argument-dependent lookup; a failing
// Header prints as the header text it would write, with no body.
void PrintTo(const Header &h, std::ostream *os)
{
    *os << compose(lines(h), QString()).toStdString();
}
} // namespace MessageFileFormat

namespace {

// What the reader's collections say, read back into a header.
Header readBack(const qdMessage &message)
{
    // The four collections are joined in this order and handed to read as one list of name-value
    // lines.
    QList<HeaderLine> all;
    for (const qdMessage::ParmList *list : {&message.MessageParameters(), &message.Attachments(),
                                            &message.InlineAttachments(), &message.ReplacementVariables()})
        for (const auto &parm : *list)
            all.append({parm->Name, parm->Value});
    return read(all);
}

class MessageFileRoundTrip : public ::testing::Test
{
protected:
    QString write(const QByteArray &bytes)
    {
        // The same name on every call, and Truncate empties it, so each case overwrites the file
        // the previous one wrote.
        const QString path = dir.filePath(QStringLiteral("message.txt"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }
    QTemporaryDir dir;
};

Header full()
{
    // Sets every field, so the fixed line order can be checked whole: contentType 1 writes
    // "text/html;", sensitivity 3 writes "Private", and a read-receipt flag with an address writes
    // Disposition-Notification-To.
    Header h;
    h.mailAccount = QStringLiteral("shop@example.com");
    h.contentType = 1;
    h.subject = QStringLiteral("Spring offer");
    h.friendly = QStringLiteral("The Shop");
    h.replyTo = QStringLiteral("reply@example.com");
    h.contentSensitivity = 3;
    h.contentPriority = 1;
    h.contentReadReceipt = 1;
    h.readReceiptTo = QStringLiteral("receipts@example.com");
    h.userDefinedHeaders = {{QStringLiteral("X-Campaign"), QStringLiteral("spring")},
                            {QStringLiteral("TSL-Catalog-Category"), QStringLiteral("Offers")}};
    h.attachments = {QStringLiteral("/files/a.pdf"), QStringLiteral("/files/b c.pdf")};
    h.inlineAttachments = {QStringLiteral("/img/logo.png,logo1")};
    h.replacementFields = {QStringLiteral("FIRST"), QStringLiteral("COMPANY")};
    return h;
}

} // namespace

// What the editor writes, the reader reads back: every header, in the one
// order, through the message reader's four collections.
TEST_F(MessageFileRoundTrip, WrittenHeadersReadBackThroughTheMessageReader)
{
    struct Case {
        const char *name;
        Header written;
        QString body;
        Header readAs; // the written header where it is empty
        QString text;  // the file's text, where the case fixes it
    };
    Header subjectOnly;
    subjectOnly.subject = QStringLiteral("Hello");
    Header trimmed;
    trimmed.subject = QStringLiteral("  Hi  ");
    trimmed.friendly = QStringLiteral("   ");
    Header trimmedRead;
    trimmedRead.subject = QStringLiteral("Hi");
    Header plain;
    plain.subject = QStringLiteral("S");
    // Each variant starts from plain and changes one field; the header paired with it in the table
    // is what the reader is expected to return.
    Header highTwo = plain;
    highTwo.contentPriority = 2;
    Header highOne = highTwo;
    highOne.contentPriority = 1;
    Header mediumFour = highTwo;
    mediumFour.contentPriority = 4;
    Header mediumThree = highTwo;
    mediumThree.contentPriority = 3;
    Header normal = plain;
    normal.contentSensitivity = 9;
    Header normalRead = plain;
    normalRead.contentSensitivity = 1;
    Header receiptWithoutAddress = plain;
    receiptWithoutAddress.contentReadReceipt = 1;

    const Case cases[] = {
        {"a subject alone: four lines and an empty body", subjectOnly, QString(), {},
         QStringLiteral("[HEADER]\r\nContent-Type: text/plain;\r\nSubject: Hello\r\n[/HEADER]\r\n")},
        {"every header in the fixed order", full(), QStringLiteral("<p>Hi <!--FIRST--></p>\r\n\r\n"), {},
         QStringLiteral("[HEADER]\r\nMailAccount: shop@example.com\r\nContent-Type: text/html;\r\n"
                        "Subject: Spring offer\r\nFriendly: The Shop\r\nReply-To: reply@example.com\r\n"
                        "Sensitivity: Private\r\nX-Priority: 1\r\n"
                        "Disposition-Notification-To: receipts@example.com\r\nX-Campaign: spring\r\n"
                        "TSL-Catalog-Category: Offers\r\nAttach: /files/a.pdf\r\nAttach: /files/b c.pdf\r\n"
                        "Inline: /img/logo.png,logo1\r\nReplace: FIRST\r\nReplace: COMPANY\r\n[/HEADER]\r\n"
                        "<p>Hi <!--FIRST--></p>\r\n\r\n")},
        {"boxes are written trimmed, blank ones not at all", trimmed, QStringLiteral("x"), trimmedRead, {}},
        {"priority 2 is high, written back as 1", highTwo, QStringLiteral("x"), highOne, {}},
        {"priority 4 is medium, written back as 3", mediumFour, QStringLiteral("x"), mediumThree, {}},
        {"an unknown sensitivity is normal", normal, QStringLiteral("x"), normalRead, {}},
        {"a receipt without an address is not written", receiptWithoutAddress, QStringLiteral("x"), plain, {}},
    };
    for (const Case &c : cases) {
        // lines fixes the order of the header lines, and compose wraps them in the markers and
        // appends the body.
        const QString text = compose(lines(c.written), c.body);
        // Only rows with fixed text compare it; the rest check the round trip alone.
        if (!c.text.isEmpty()) {
            EXPECT_EQ(text, c.text) << c.name;
        }
        qdMessage message;
        message.setMessageFileName(write(text.toUtf8()));
        ASSERT_FALSE(message.Error()) << c.name;
        EXPECT_EQ(message.MessageBody, c.body) << c.name;
        // A default Header in readAs means the header reads back just as written.
        const Header expected = c.readAs == Header() ? c.written : c.readAs;
        EXPECT_EQ(readBack(message), expected) << c.name;
        // Written again, the file is the same line for line.
        EXPECT_EQ(compose(lines(readBack(message)), message.MessageBody), compose(lines(expected), c.body)) << c.name;
    }
}

// The quick send writes the same names in an order of its own (the
// sender's lines before the subject, a charset on the content type when
// the text needs one); the reader takes any order.
TEST_F(MessageFileRoundTrip, AnyLineOrderReadsTheSame)
{
    Header expected;
    expected.friendly = QStringLiteral("Shop");
    expected.replyTo = QStringLiteral("r@x");
    expected.subject = QStringLiteral("Grüße");
    // The quick-send lines, with a charset on text/plain, read back as the default content type,
    // the one the first round-trip row writes as "text/plain;".
    expected.contentPriority = 3;
    const QList<HeaderLine> quickOrder{{ContentType, QStringLiteral("text/plain; charset=utf-8")},
                                       {Friendly, QStringLiteral("Shop")},
                                       {ReplyTo, QStringLiteral("r@x")},
                                       {Subject, QStringLiteral("Grüße")},
                                       {Priority, QStringLiteral("3")}};
    qdMessage message;
    // Non-ASCII text in subject and body goes out as UTF-8 and comes back unchanged.
    message.setMessageFileName(write(compose(quickOrder, QStringLiteral("Größe")).toUtf8()));
    ASSERT_FALSE(message.Error());
    EXPECT_EQ(readBack(message), expected);
    EXPECT_EQ(message.MessageBody, QStringLiteral("Größe"));
}

TEST(MessageFileBrowse, FilterFollowsTheExtensionExactly)
{
    // Index 1 is .txt, 2 is .htm or .html, even with more dots in the name, and 3 is everything
    // else. The match is case-sensitive, so .TXT and .HTML get 3; an empty name gets 3 and a bare
    // "html" gets 2.
    const QList<std::pair<QString, int>> cases{
        {QStringLiteral("/m/a.txt"), 1},  {QStringLiteral("/m/a.htm"), 2},     {QStringLiteral("/m/a.b.html"), 2},
        {QStringLiteral("/m/a.TXT"), 3},  {QStringLiteral("/m/a.HTML"), 3},    {QStringLiteral("/m/a.doc"), 3},
        {QString(), 3},                   {QStringLiteral("html"), 2},
    };
    for (const auto &[file, index] : cases)
        EXPECT_EQ(browseFilterIndex(file), index) << file.toStdString();
    // The entry is the filter text for the kind of file named.
    EXPECT_EQ(browseFilterEntry(QStringLiteral("x.htm")), QStringLiteral("HTML Files (*.htm *.html)"));
}
