#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The message file, written and read here alone: the line "[HEADER]", one
// "Name: value" line per header, the line "[/HEADER]", then the body to the
// end of the file. Writers end every line with CR LF; the reader also takes
// LF alone, ignores text before "[HEADER]", skips lines without a colon and
// compares names without regard to case. The message reader (qdMessage)
// splits and parses through it, the quick send and the editor compose
// through it, so a header name is spelt once.
namespace MessageFileFormat {

inline const QString HeaderStart = QStringLiteral("[HEADER]");
inline const QString HeaderEnd = QStringLiteral("[/HEADER]");

// The header names as the writers spell them.
inline const QString MailAccount = QStringLiteral("MailAccount");
inline const QString ContentType = QStringLiteral("Content-Type");
inline const QString Subject = QStringLiteral("Subject");
inline const QString Friendly = QStringLiteral("Friendly");
inline const QString ReplyTo = QStringLiteral("Reply-To");
inline const QString Sensitivity = QStringLiteral("Sensitivity");
inline const QString Priority = QStringLiteral("X-Priority");
inline const QString ReadReceiptTo = QStringLiteral("Disposition-Notification-To");
inline const QString Attach = QStringLiteral("Attach");
inline const QString Inline = QStringLiteral("Inline");
inline const QString Replace = QStringLiteral("Replace");

// The values of the "Content-Type" line the editor and the quick send write.
inline const QString PlainText = QStringLiteral("text/plain;");
inline const QString HtmlText = QStringLiteral("text/html;");

struct HeaderLine {
    QString name;
    QString value;
    bool operator==(const HeaderLine &) const = default;
};

// The text of a file: the markers, one line per header in the given order,
// then the body as it is. Every line ends with CR LF; nothing follows the body.
QString compose(const QList<HeaderLine> &lines, const QString &body);

// A file's text cut at its first "[/HEADER]" (any case). header is the text
// before it, from after a "[HEADER]" when there is one, with a CR LF added;
// body is what follows the line break after the marker (the rest of the
// marker's line is dropped). Without the marker, header is empty and the
// whole text is the body.
struct Parts {
    QString header;
    QString body;
};
Parts split(const QString &text);
// The same, the body taken out of the text itself rather than copied: a
// reader that has no use for the whole text saves a copy of megabytes.
Parts split(QString &&text);

// The header text's lines that hold a colon: name and value split at the
// first colon, blanks around each removed. Lines end with CR LF or LF alone.
QList<HeaderLine> headerLines(const QString &header);

// Where the reader puts a line: "Attach", "Inline" and "Replace" have
// collections of their own, every other name is a message parameter.
enum class LineKind { Parameter, Attachment, InlineAttachment, Replacement };
LineKind kindOf(const QString &name);
// True for a "Subject" line (any case): the one parameter whose value is the
// message's own text, so its merge markers are filled as the body's are.
bool isSubjectLine(const QString &name);

// What a message's header says, as the editor keeps it, and the one order in
// which it is written: MailAccount, Content-Type, Subject, Friendly,
// Reply-To, Sensitivity, X-Priority, Disposition-Notification-To, the
// user-defined lines, Attach, Inline, Replace.
struct Header {
    QString mailAccount;         // written when not blank
    int contentType = 0;         // 1: HTML, else plain text
    QString subject;             // written trimmed, when not blank
    QString friendly;            // likewise
    QString replyTo;             // likewise
    int contentSensitivity = 0;  // 0 none, 1 normal, 2 personal, 3 private, 4 confidential
    int contentPriority = 0;     // 0 none, 1 high, 3 medium, 5 low
    int contentReadReceipt = 0;  // 1 or more: a receipt to readReceiptTo, when that is not blank
    QString readReceiptTo;
    QList<HeaderLine> userDefinedHeaders;
    QStringList attachments;       // file paths
    QStringList inlineAttachments; // a file path, a comma, the content ID
    QStringList replacementFields; // merge field names
    bool operator==(const Header &) const = default;
};

// The header's lines in the order above.
QList<HeaderLine> lines(const Header &header);
// The header the lines say. Names match without regard to case; of a name
// given twice the later line wins. "X-Priority": the number the value starts
// with, fraction dropped: 1 or 2 is high, 3 or 4 medium, anything else low.
// "Sensitivity": "Confidential", else "Private", else "Personal" anywhere in
// the value, anything else normal. "Content-Type": HTML when the value holds
// "text/html". Every name the header does not know is user-defined.
Header read(const QList<HeaderLine> &lines);

// The file dialog's filter for message files (text, HTML, every file), and
// the entry (1 to 3) it starts on for a file: by its extension, letter case
// counting, so ".txt" is 1, ".htm" and ".html" 2, anything else 3.
QString browseFilter();
int browseFilterIndex(const QString &file);
QString browseFilterEntry(const QString &file);

} // namespace MessageFileFormat
