#include "hbQDSupport/mail/MimeText.h"

#include "common/core/AnsiText.h"
#include "hbQDSupport/records/hbBase64.h"

#include <QLocale>
#include <QRegularExpression>
#include <QUrl>
#include <QUuid>

namespace MimeText {

namespace {

constexpr qsizetype Base64LineLength = 74;  // 76 less the CR LF
constexpr qsizetype QpLineLength = 76;
constexpr qsizetype EncodedWordBytes = 45;  // 60 Base64 characters: a word of 72
const char Hex[] = "0123456789ABCDEF";

// Calls onLine(line) for every line of text, split at CR LF, LF or CR.
template <typename Fn>
void forEachLine(const QString &text, Fn onLine)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        onLine(QStringView(text).mid(start, i - start));
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    onLine(QStringView(text).mid(start));
}

void appendQuotedPrintableLine(QString &out, const QByteArray &line)
{
    qsizetype width = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const auto b = static_cast<unsigned char>(line.at(i));
        const bool last = i + 1 == line.size();
        const bool literal = (b >= 33 && b <= 126 && b != '=') || ((b == ' ' || b == '\t') && !last);
        const qsizetype tokenWidth = literal ? 1 : 3;
        // Leave room for the "=" of a soft line break, unless this is the line's last token.
        if (width + tokenWidth > (last ? QpLineLength : QpLineLength - 1)) {
            out += QLatin1String("=\r\n");
            width = 0;
        }
        if (literal) {
            out += QLatin1Char(char(b));
        } else {
            out += QLatin1Char('=');
            out += QLatin1Char(Hex[b >> 4]);
            out += QLatin1Char(Hex[b & 15]);
        }
        width += tokenWidth;
    }
}

bool isUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// A domain that may stand after the "@" of a message ID: dot-separated
// labels of letters, digits and hyphens (RFC 5322 dot-atom, as mail
// domains write it).
bool isDomainName(const QString &domain)
{
    static const QRegularExpression name(QStringLiteral("^[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)*$"));
    return name.match(domain).hasMatch();
}

QString asciiDomain(const QString &domain)
{
    const QString trimmed = domain.trimmed();
    if (trimmed.isEmpty())
        return {};
    const QString ace = isAscii(trimmed) ? trimmed : QString::fromLatin1(QUrl::toAce(trimmed));
    return isDomainName(ace) ? ace : QString();
}

} // namespace

bool isAscii(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() > 127)
            return false;
    return true;
}

bool holdsLineBreak(const QString &text)
{
    return text.contains(u'\r') || text.contains(u'\n');
}

bool isBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}

QString base64Lines(const QByteArray &bytes)
{
    QString out;
    appendBase64Lines(out, bytes);
    return out;
}

void appendBase64Lines(QString &out, const QByteArray &bytes)
{
    // 222 bytes give 296 characters: four whole lines, so blocks of them
    // join without a line cut across two blocks.
    constexpr qsizetype BlockBytes = 222 * 256;
    const qsizetype characters = (bytes.size() + 2) / 3 * 4;
    out.reserve(out.size() + characters + (characters + Base64LineLength - 1) / Base64LineLength * 2);
    qsizetype pending = 0; // characters of the unfinished last line
    for (qsizetype at = 0; at < bytes.size(); at += BlockBytes) {
        const QByteArray encoded = hbBase64::EncodeBytes(QByteArray::fromRawData(bytes.constData() + at,
                                                                                 qMin(BlockBytes, bytes.size() - at)));
        for (qsizetype i = 0; i < encoded.size(); i += Base64LineLength) {
            const qsizetype length = qMin(Base64LineLength, encoded.size() - i);
            out += QLatin1String(encoded.constData() + i, length);
            pending = length == Base64LineLength ? 0 : length;
            if (pending == 0)
                out += QLatin1String("\r\n");
        }
    }
    if (pending > 0)
        out += QLatin1String("\r\n");
}

QString quotedPrintable(const QString &text)
{
    QString out;
    bool first = true;
    forEachLine(text, [&](QStringView line) {
        if (!first)
            out += QLatin1String("\r\n");
        first = false;
        appendQuotedPrintableLine(out, AnsiText::encode(line.toString()));
    });
    return out;
}

QString headerValue(const QString &text)
{
    if (isAscii(text))
        return text;
    const QByteArray bytes = text.toUtf8();
    QString out;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = qMin(start + EncodedWordBytes, bytes.size());
        while (end < bytes.size() && isUtf8Continuation(bytes.at(end)))
            --end; // a word never splits a character
        if (!out.isEmpty())
            out += QLatin1String("\r\n ");
        out += QLatin1String("=?utf-8?B?") + QLatin1String(hbBase64::EncodeBytes(bytes.mid(start, end - start)))
               + QLatin1String("?=");
        start = end;
    }
    return out;
}

QString parameter(const QString &name, const QString &value)
{
    if (isAscii(value))
        return name + QLatin1String("=\"") + value + QLatin1Char('"');
    QString out = name + QLatin1String("*=utf-8''");
    for (char c : value.toUtf8()) {
        const auto b = static_cast<unsigned char>(c);
        if ((b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || QByteArray("-._~").contains(c)) {
            out += QLatin1Char(c);
        } else {
            out += QLatin1Char('%');
            out += QLatin1Char(Hex[b >> 4]);
            out += QLatin1Char(Hex[b & 15]);
        }
    }
    return out;
}

QString withUtf8Charset(const QString &contentType)
{
    static const QRegularExpression charsetParameter(QStringLiteral(R"(\s*;\s*charset\s*=\s*("[^"]*"|[^;\s]*))"),
                                                     QRegularExpression::CaseInsensitiveOption);
    QString type = contentType;
    type.remove(charsetParameter);
    while (!type.isEmpty() && type.back().isSpace())
        type.chop(1);
    return type + (type.endsWith(u';') ? QLatin1String(" charset=utf-8") : QLatin1String("; charset=utf-8"));
}

QByteArray smtpData(const QString &messageText)
{
    static const QLatin1String endOfData("\r\n.\r\n");
    // Read in place: a message with large attachments is not copied once more.
    const QStringView content = messageText.endsWith(endOfData) ? QStringView(messageText).chopped(endOfData.size())
                                                                 : QStringView(messageText);
    QByteArray out;
    out.reserve(content.size() + content.size() / 64 + endOfData.size() + 1);
    bool lineStart = true;
    for (qsizetype i = 0; i < content.size(); ++i) {
        const char16_t c = content.at(i).unicode();
        if (c == u'\r' || c == u'\n') {
            out += "\r\n";
            if (c == u'\r' && i + 1 < content.size() && content.at(i + 1) == u'\n')
                ++i;
            lineStart = true;
            continue;
        }
        if (lineStart && c == u'.')
            out += '.';
        lineStart = false;
        if (c < 0x80) {
            out += char(c);
            continue;
        }
        // A run of characters beyond ASCII, in the code page's bytes.
        qsizetype end = i + 1;
        while (end < content.size() && content.at(end).unicode() >= 0x80)
            ++end;
        out += AnsiText::encode(content.mid(i, end - i).toString());
        i = end - 1;
    }
    out += endOfData.data();
    return out;
}

QString dateValue(const QDateTime &moment)
{
    const QLocale c = QLocale::c();
    const int offsetMinutes = moment.offsetFromUtc() / 60;
    const int magnitude = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    return c.toString(moment, QStringLiteral("ddd, d MMM yyyy HH:mm:ss "))
           + (offsetMinutes < 0 ? u'-' : u'+')
           + QStringLiteral("%1%2").arg(magnitude / 60, 2, 10, QLatin1Char('0')).arg(magnitude % 60, 2, 10, QLatin1Char('0'));
}

QString newMessageId(const QString &senderAddress, const QString &fallbackDomain)
{
    const qsizetype at = senderAddress.lastIndexOf(u'@');
    QString domain = at >= 0 ? asciiDomain(senderAddress.mid(at + 1)) : QString();
    if (domain.isEmpty())
        domain = asciiDomain(fallbackDomain);
    if (domain.isEmpty())
        domain = QStringLiteral("localhost");
    // 122 random bits: no two messages share an ID, whichever program or run made them.
    return u'<' + QUuid::createUuid().toString(QUuid::Id128) + u'@' + domain + u'>';
}

QString bracketedContentId(const QString &contentId)
{
    if (contentId.startsWith(u'<') && contentId.endsWith(u'>') && contentId.size() >= 2)
        return contentId;
    return u'<' + contentId + u'>';
}

} // namespace MimeText
