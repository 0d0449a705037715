/*
 * Escapes text for URLs and reads such escapes back, for the hbURLEncode class. Encode escapes
 * every byte that AnsiText::encode gives for InputValue unless it is an ASCII letter or digit.
 * Decode rebuilds bytes from "+" and "%" escapes plus the plain runs between them, then decodes
 * those bytes as text. Both write only m_output, which OutputValue returns.
 */
#include "hbqdHTMLSupport/hbURLEncode.h"

#include "hbQDSupport/core/AnsiText.h"

#include <QByteArray>
#include <QStringDecoder>

#include <algorithm>

namespace {

bool isPlain(unsigned char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

void hbURLEncode::Encode()
{
    static const char hex[] = "0123456789ABCDEF";
    const QByteArray bytes = AnsiText::encode(InputValue);
    QByteArray out;
    // Each byte grows to at most three characters, so this one reserve covers the whole output.
    out.reserve(bytes.size() * 3);
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (isPlain(c)) {
            out.append(ch);
        } else {
            out.append('%');
            // c >> 4 picks the high half of the byte and c & 0x0F the low half: a blank, 0x20,
            // gives "%", "2", "0".
            out.append(hex[c >> 4]);
            out.append(hex[c & 0x0F]);
        }
    }
    // Every appended character is ASCII, so reading the bytes as Latin-1 loses nothing.
    m_output = QString::fromLatin1(out);
}

void hbURLEncode::Decode()
{
    QByteArray out;
    out.reserve(InputValue.size());
    qsizetype plainFrom = 0; // the characters since the last "+" or "%", copied as they stand
    // Characters typed as they stand go in as their UTF-8 bytes, so "é" and "%C3%A9" give the same
    // bytes.
    auto copyPlain = [&](qsizetype upTo) { out.append(InputValue.mid(plainFrom, upTo - plainFrom).toUtf8()); };
    qsizetype i = 0;
    while (i < InputValue.size()) {
        const QChar c = InputValue[i];
        if (c == u'+') {
            copyPlain(i);
            out.append(' ');
            plainFrom = ++i;
        } else if (c == u'%') {
            copyPlain(i);
            // The two characters after it are consumed whether or not they are digits.
            int value = 0;
            // "%4g" stops at the "g" and gives byte 4; "%G1" stops at once and gives byte 0, and
            // both characters are skipped either way.
            for (qsizetype k = i + 1; k <= i + 2 && k < InputValue.size(); ++k) {
                const int digit = InputValue[k].unicode() < 128 ? hexDigit(char(InputValue[k].unicode())) : -1;
                if (digit < 0)
                    break;
                value = value * 16 + digit;
            }
            out.append(char(value));
            // The clamp keeps a trailing "%" or "%4" from stepping past the end; plainFrom then
            // equals the size, and the last copyPlain adds nothing.
            i = std::min(i + 3, InputValue.size());
            plainFrom = i;
        } else {
            ++i;
        }
    }
    copyPlain(InputValue.size());
    // If the bytes are not valid UTF-8, as with a lone "%E9", the decoder reports an error and the
    // bytes go to decodeWindows1252 instead.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(out);
    m_output = utf8.hasError() ? AnsiText::decodeWindows1252(out) : text;
}
