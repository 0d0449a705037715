#include "hbQDSupport/mail/MimeText.h"

#include "hbQDSupport/core/AnsiText.h"
#include "hbQDSupport/records/hbBase64.h"

#include <QLocale>
#include <QRegularExpression>
#include <QUrl>
#include <QUuid>
#include <cstdio>
#include <cstring>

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
    // Blocks of a fixed size without an exit inside: the compiler checks a
    // block's characters together.
    constexpr qsizetype Block = 32;
    const char16_t *c = reinterpret_cast<const char16_t *>(text.utf16());
    qsizetype left = text.size();
    for (; left >= Block; left -= Block, c += Block) {
        char16_t any = 0;
        for (qsizetype i = 0; i < Block; ++i)
            any |= c[i];
        if (any > 127)
            return false;
    }
    for (; left > 0; --left, ++c)
        if (*c > 127)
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
    // Written through a pointer into room made as it is needed.
    QByteArray out(content.size() + content.size() / 32 + endOfData.size() + 1, Qt::Uninitialized);
    qsizetype used = 0;
    const auto put = [&out, &used](const char *bytes, qsizetype length) {
        if (out.size() - used < length)
            out.resize(qMax(out.size() + out.size() / 2, used + length));
        std::memcpy(out.data() + used, bytes, size_t(length));
        used += length;
    };
    // The text goes into the code page's bytes a piece at a time, so a large
    // message is never held twice; in those bytes CR, LF and "." stand for
    // themselves alone, and the lines are cut and copied whole.
    constexpr qsizetype PieceCharacters = 16 * 1024;
    bool lineStart = true;
    bool afterCr = false; // a LF right after it ends no second line
    for (qsizetype from = 0; from < content.size();) {
        qsizetype length = qMin(PieceCharacters, content.size() - from);
        if (from + length < content.size() && QChar::isHighSurrogate(content.at(from + length - 1).unicode()))
            --length; // a character is never cut in two
        const QByteArray bytes = AnsiText::encode(content.sliced(from, length));
        from += length;
        const char *p = bytes.constData();
        const char *const end = p + bytes.size();
        while (p < end) {
            if (afterCr) {
                afterCr = false;
                if (*p == '\n') {
                    ++p;
                    continue;
                }
            }
            if (*p == '\r' || *p == '\n') {
                put("\r\n", 2);
                afterCr = *p == '\r';
                lineStart = true;
                ++p;
                continue;
            }
            if (lineStart && *p == '.')
                put(".", 1);
            lineStart = false;
            const char *lineEnd = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p)));
            if (!lineEnd)
                lineEnd = end;
            if (const void *cr = std::memchr(p, '\r', size_t(lineEnd - p)))
                lineEnd = static_cast<const char *>(cr);
            put(p, lineEnd - p);
            p = lineEnd;
        }
    }
    put(endOfData.data(), endOfData.size());
    out.resize(used);
    return out;
}

QString dateValue(const QDateTime &moment)
{
    // RFC 5322's names, whatever the user's language.
    static const char *const days[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const char *const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate date = moment.date();
    const QTime time = moment.time();
    if (!date.isValid() || !time.isValid())
        return QString();
    const int offsetMinutes = moment.offsetFromUtc() / 60;
    const int magnitude = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    char text[64];
    const int length = std::snprintf(text, sizeof text, "%s, %d %s %04d %02d:%02d:%02d %c%02d%02d",
                                     days[date.dayOfWeek() - 1], date.day(), months[date.month() - 1], date.year(),
                                     time.hour(), time.minute(), time.second(), offsetMinutes < 0 ? '-' : '+',
                                     magnitude / 60, magnitude % 60);
    return QString::fromLatin1(text, qMax(0, length));
}

QString newMessageId(const QString &senderAddress, const QString &fallbackDomain)
{
    // A queue names the same sender thousands of times: its domain is worked out once.
    thread_local QString lastSender, lastFallback, domain;
    if (domain.isEmpty() || senderAddress != lastSender || fallbackDomain != lastFallback) {
        const qsizetype at = senderAddress.lastIndexOf(u'@');
        domain = at >= 0 ? asciiDomain(senderAddress.mid(at + 1)) : QString();
        if (domain.isEmpty())
            domain = asciiDomain(fallbackDomain);
        if (domain.isEmpty())
            domain = QStringLiteral("localhost");
        lastSender = senderAddress;
        lastFallback = fallbackDomain;
    }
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
