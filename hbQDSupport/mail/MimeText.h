#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// The encodings a message needs on its way to the wire: Base64 lines,
// quoted-printable, RFC 2047 encoded-words and RFC 2231 parameters for text
// that is not ASCII, the SMTP data form (CR LF line ends, dot-stuffing), and
// the values of the Date and Message-ID lines every message carries.
namespace MimeText {

bool isAscii(const QString &text);
bool holdsLineBreak(const QString &text);
// Empty or only blanks.
bool isBlank(const QString &text);

// Base64 text cut into lines of 74 characters, each followed by CR LF.
QString base64Lines(const QByteArray &bytes);
// The same lines appended to out, encoded a block at a time (a large file
// never stands in memory as one more whole copy).
void appendBase64Lines(QString &out, const QByteArray &bytes);

// The UTF-8 bytes of text as quoted-printable, lines ended by CR LF whatever
// line ends the text had, none longer than 76 characters.
QString quotedPrintable(const QString &text);

// A header value: ASCII unchanged, anything else as UTF-8 "B" encoded-words
// folded onto continuation lines.
QString headerValue(const QString &text);

// A MIME parameter: name="value" for ASCII, name*=utf-8''percent-encoded otherwise.
QString parameter(const QString &name, const QString &value);

// A content type with charset=utf-8 declared (an earlier charset replaced),
// "text/html;" becoming "text/html; charset=utf-8".
QString withUtf8Charset(const QString &contentType);

// The bytes that follow DATA: the message with CR LF line ends, every line
// that begins with "." given one more, ended by the end-of-data line.
// A text that already ends with the end-of-data line is not ended twice.
QByteArray smtpData(const QString &messageText);

// The RFC 5322 date of a moment with its zone: "Tue, 4 Mar 2025 14:03:09 +0100".
QString dateValue(const QDateTime &moment);

// A new message identifier, "<32 hex digits@domain>", unique per call. The
// domain is that of senderAddress (the text after its last "@", in ASCII
// form); when that is not a usable domain, fallbackDomain, else "localhost".
QString newMessageId(const QString &senderAddress, const QString &fallbackDomain);

// A content ID as the Content-ID line writes it: in angle brackets, which
// are added when the text does not already stand in them.
QString bracketedContentId(const QString &contentId);

} // namespace MimeText
