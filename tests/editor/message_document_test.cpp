#include "editor/MessageDocument.h"
#include "hbQDSupport/core/HbqdError.h"
#include "hbQDSupport/engine/qdMessage.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The reserved lines as name: value texts.
QStringList lines(const MessageDocument::ParmList &list)
{
    QStringList out;
    for (const auto &p : list)
        out << p->Name + QStringLiteral(": ") + p->Value;
    return out;
}

MessageDocument read(const QString &fileText, MessageTexts *texts = nullptr)
{
    qdMessage message;
    message.setMessage(fileText);
    MessageDocument document;
    const MessageTexts read = document.readMessage(message);
    if (texts)
        *texts = read;
    return document;
}

TEST(MessageDocumentText, TheHeaderLinesComeInTheFileOrderAndOnlyWhenSet)
{
    struct Case {
        const char *name;
        std::function<void(MessageDocument &, MessageTexts &)> set;
        QString expected;
    };
    const Case cases[] = {
        {"a subject alone", [](MessageDocument &, MessageTexts &t) { t.Subject = QStringLiteral("Hello"); },
         QStringLiteral("[HEADER]\r\nContent-Type: text/plain;\r\nSubject: Hello\r\n[/HEADER]\r\n")},
        {"every field",
         [](MessageDocument &d, MessageTexts &t) {
             d.MailAccount = QStringLiteral("shop@x.com");
             d.ContentType = 1;
             d.ContentSensitivity = 3;
             d.ContentPriority = 5;
             d.ContentReadReceipt = 1;
             d.ReadReceiptTo = QStringLiteral("boss@x.com");
             d.AddUserDefinedHeader(QStringLiteral("X-Campaign"), QStringLiteral("Spring: 2024"));
             d.AddAttachment(QStringLiteral("/m/price list.pdf"));
             d.AddInlineAttachment(QStringLiteral("/m/logo.png,logo1"));
             d.AddMergeField(QStringLiteral("FIRST"));
             t = {QStringLiteral(" Spring offer "), QStringLiteral(" The Shop "), QStringLiteral(" reply@x.com "),
                  QStringLiteral("Dear <!--FIRST-->,\nsee you.")};
         },
         QStringLiteral("[HEADER]\r\nMailAccount: shop@x.com\r\nContent-Type: text/html;\r\nSubject: Spring offer\r\n"
                        "Friendly: The Shop\r\nReply-To: reply@x.com\r\nSensitivity: Private\r\nX-Priority: 5\r\n"
                        "Disposition-Notification-To: boss@x.com\r\nX-Campaign: Spring: 2024\r\n"
                        "Attach: /m/price list.pdf\r\nInline: /m/logo.png,logo1\r\nReplace: FIRST\r\n[/HEADER]\r\n"
                        "Dear <!--FIRST-->,\r\nsee you.")},
        {"blank boxes, a receipt address without the request",
         [](MessageDocument &d, MessageTexts &t) {
             d.ReadReceiptTo = QStringLiteral("boss@x.com");
             t = {QStringLiteral("   "), QStringLiteral("  "), QString(), QString()};
         },
         QStringLiteral("[HEADER]\r\nContent-Type: text/plain;\r\n[/HEADER]\r\n")},
        {"sensitivity normal, priority high",
         [](MessageDocument &d, MessageTexts &) {
             d.ContentSensitivity = 1;
             d.ContentPriority = 1;
         },
         QStringLiteral("[HEADER]\r\nContent-Type: text/plain;\r\nSensitivity: Normal\r\nX-Priority: 1\r\n[/HEADER]\r\n")},
    };
    for (const Case &c : cases) {
        MessageDocument document;
        MessageTexts texts;
        c.set(document, texts);
        EXPECT_EQ(document.CreateMessage(texts), c.expected) << c.name;
        EXPECT_EQ(document.Message(), c.expected) << c.name;
    }
}

TEST(MessageDocumentText, TheReservedHeadersListTheDocumentsOwnLinesInTheirOwnOrder)
{
    MessageDocument document;
    document.GetCurrentReservedHeaders({});
    EXPECT_EQ(lines(document.CurrentReservedHeaders()), QStringList{QStringLiteral("Content-Type: text/plain;")});

    document.MailAccount = QStringLiteral("shop@x.com");
    document.ContentSensitivity = 4;
    document.ContentPriority = 3;
    document.ContentReadReceipt = 1;
    document.ReadReceiptTo = QStringLiteral("boss@x.com");
    document.GetCurrentReservedHeaders({QStringLiteral("Hi"), QStringLiteral("Shop"), QStringLiteral("r@x.com"), {}});
    EXPECT_EQ(lines(document.CurrentReservedHeaders()),
              (QStringList{"MailAccount: shop@x.com", "Friendly: Shop", "Subject: Hi", "Reply-To: r@x.com",
                           "Content-Type: text/plain;", "Sensitivity: Confidential", "X-Priority: 3",
                           "Disposition-Notification-To: boss@x.com"}));
}

TEST(MessageDocumentText, UserHeadersKeepTheirNameUpToTheColonAndReservedNamesAreKnownInAnyCase)
{
    MessageDocument document;
    document.AddUserDefinedHeader(QStringLiteral("X-Tag: ignored"), QStringLiteral(" v : w "));
    document.AddUserDefinedHeader(QStringLiteral(" X Blank "), QStringLiteral("v"));
    EXPECT_EQ(lines(document.UserDefinedHeaders()), (QStringList{"X-Tag:  v : w ", " X Blank : v"}));
    EXPECT_EQ(document.UserDefinedHeader(2)->Name, QStringLiteral(" X Blank "));
    EXPECT_THROW(document.UserDefinedHeader(3), HbqdError);

    for (const char *name : {"from", "TO", "friendly", "SUBJECT", "mailaccount", "content-TYPE", "x-priority",
                             "reply-to", "Sensitivity", "DISPOSITION-notification-TO"})
        EXPECT_TRUE(MessageDocument::IsMessageParameterReserved(QLatin1String(name))) << name;
    for (const char *name : {"Subjects", "X-Priority2", "From ", "Attach", ""})
        EXPECT_FALSE(MessageDocument::IsMessageParameterReserved(QLatin1String(name))) << name;
}

TEST(MessageDocumentReading, EachHeaderLandsInItsFieldAndLists)
{
    struct Case {
        const char *line;
        qint16 priority, sensitivity, type;
    };
    const Case cases[] = {
        {"X-Priority: 1", 1, 0, 0},      {"X-Priority: 2", 1, 0, 0},   {"X-Priority: 3.9", 3, 0, 0},
        {"X-Priority: 4", 3, 0, 0},      {"X-Priority: 5", 5, 0, 0},   {"X-Priority: abc", 5, 0, 0},
        {"X-Priority: 7", 5, 0, 0},      {"x-priority: 2 (High)", 1, 0, 0},
        {"Sensitivity: my CONFIDENTIAL memo", 0, 4, 0}, {"Sensitivity: private", 0, 3, 0},
        {"Sensitivity: Personal", 0, 2, 0},             {"Sensitivity: whatever", 0, 1, 0},
        {"Content-Type: TEXT/HTML; charset=x", 0, 0, 1}, {"Content-Type: text/plain;", 0, 0, 0},
    };
    for (const Case &c : cases) {
        const MessageDocument d =
            read(QStringLiteral("[HEADER]\r\n") + QLatin1String(c.line) + QStringLiteral("\r\n[/HEADER]\r\nbody"));
        EXPECT_EQ(d.ContentPriority, c.priority) << c.line;
        EXPECT_EQ(d.ContentSensitivity, c.sensitivity) << c.line;
        EXPECT_EQ(d.ContentType, c.type) << c.line;
        EXPECT_EQ(d.HeaderParameters().size(), 1) << c.line;
        EXPECT_TRUE(d.UserDefinedHeaders().isEmpty()) << c.line;
    }

    MessageTexts texts;
    const MessageDocument d =
        read(QStringLiteral("[HEADER]\r\nMailAccount: shop@x.com\r\nSubject: First\r\nFriendly: Shop\r\n"
                            "Reply-To: r@x.com\r\nDisposition-Notification-To: boss@x.com\r\nX-Tag: a:b\r\n"
                            "Subject: Second\r\nAttach: /a.pdf\r\nInline: /b.png,b1\r\nReplace: FIRST\r\n"
                            "[/HEADER]\r\nline 1\r\nline 2"),
             &texts);
    EXPECT_EQ(texts.Subject, QStringLiteral("Second")); // the later line wins
    EXPECT_EQ(texts.Friendly, QStringLiteral("Shop"));
    EXPECT_EQ(texts.ReplyTo, QStringLiteral("r@x.com"));
    EXPECT_EQ(texts.Body, QStringLiteral("line 1\nline 2"));
    EXPECT_EQ(d.MailAccount, QStringLiteral("shop@x.com"));
    EXPECT_EQ(d.ContentReadReceipt, 1);
    EXPECT_EQ(d.ReadReceiptTo, QStringLiteral("boss@x.com"));
    EXPECT_EQ(lines(d.MessageParameters()),
              (QStringList{"MailAccount: shop@x.com", "Subject: First", "Friendly: Shop", "Reply-To: r@x.com",
                           "Disposition-Notification-To: boss@x.com", "X-Tag: a:b", "Subject: Second"}));
    EXPECT_EQ(lines(d.HeaderParameters()), QStringList{"Disposition-Notification-To: boss@x.com"});
    EXPECT_EQ(lines(d.UserDefinedHeaders()), QStringList{"X-Tag: a:b"});
    EXPECT_EQ(lines(d.Attachments()), QStringList{"Attach: /a.pdf"});
    EXPECT_EQ(lines(d.InlineAttachments()), QStringList{"Inline: /b.png,b1"});
    EXPECT_EQ(lines(d.ReplacementFields()), QStringList{"Replace: FIRST"});
}

TEST(MessageDocumentReading, ABodysLineBreaksAreCrLfInTheFileAndOneBreakInTheBox)
{
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral(""), QStringLiteral("")},
        {QStringLiteral("one line"), QStringLiteral("one line")},
        {QStringLiteral("a\r\nb\r\n"), QStringLiteral("a\nb\n")},
        {QStringLiteral("\r\n\r\nx\r\n\r\n"), QStringLiteral("\n\nx\n\n")},
        {QStringLiteral("lone\rreturn\r"), QStringLiteral("lone\rreturn\r")},
        {QStringLiteral("a\r\r\nb"), QStringLiteral("a\r\nb")},
    };
    for (const auto &[file, box] : cases) {
        QString text = file;
        MessageDocument::toBoxText(text);
        EXPECT_EQ(text, box) << file.toStdString();
    }
    MessageDocument d;
    for (const auto &[file, box] : {cases[2], cases[3]})
        EXPECT_TRUE(d.CreateMessage({QString(), QString(), QString(), box}).endsWith(QStringLiteral("[/HEADER]\r\n") + file))
            << box.toStdString();
}

// The file is written piece by piece from the box's text; its bytes must be
// those of the whole text CreateMessage builds, encoded at once, wherever a
// piece ends: within a line, between the halves of a surrogate pair, at a
// lone surrogate (each becomes "?").
TEST(MessageDocumentWriting, TheFileHoldsTheTextCreateMessageBuildsInUtf8)
{
    const QString emoji = QStringLiteral("\U0001F600");
    const QString longLines = QStringLiteral("ab\u20AC") + emoji + u'\n';
    const QString cases[] = {
        QString(),
        QStringLiteral("a\nb\n"),
        QStringLiteral("\n\nx\n\n"),
        QStringLiteral("lone\rreturn\r"),
        QStringLiteral("Gr\u00FC\u00DFe \u20AC ") + emoji,
        QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b") + QChar(0xDC00) + QStringLiteral("\n") + QChar(0xD800),
        QChar(0xD800) + QStringLiteral("\n") + QChar(0xDC00),
        // Megabytes of lines, shifted so that pieces end at every place in them.
        longLines.repeated(200000),
        u'x' + longLines.repeated(200000),
        QStringLiteral("xy") + emoji.repeated(300000),
        QString(700000, u'\u20AC'),
    };
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("m.txt"));
    MessageDocument d;
    d.ContentType = 1;
    d.AddUserDefinedHeader(QStringLiteral("X-Mood"), emoji);
    for (const QString &body : cases) {
        const MessageTexts texts{QStringLiteral("Gr\u00FC\u00DFe"), QString(), QString(), body};
        ASSERT_EQ(d.writeMessageFile(path, texts), std::nullopt);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll() == d.CreateMessage(texts).toUtf8()) << body.left(20).toStdString();
    }
}

TEST(MessageDocumentReading, AFileTheEditorWroteIsWrittenBackLineForLine)
{
    const QString written =
        QStringLiteral("[HEADER]\r\nMailAccount: shop@x.com\r\nContent-Type: text/html;\r\nSubject: Grüße €\r\n"
                       "Friendly: Müller & Söhne\r\nReply-To: r@x.com\r\nSensitivity: Personal\r\nX-Priority: 1\r\n"
                       "Disposition-Notification-To: boss@x.com\r\nX-Campaign: Spring: 2024\r\nAttach: /a b.pdf\r\n"
                       "Inline: /b.png,b1\r\nReplace: FIRST\r\n[/HEADER]\r\n<p>Dear <!--FIRST--></p>\r\n\r\nend");
    MessageTexts texts;
    MessageDocument d = read(written, &texts);
    EXPECT_EQ(d.CreateMessage(texts), written);
}

} // namespace
