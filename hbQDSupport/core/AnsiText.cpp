#include "hbQDSupport/core/AnsiText.h"

#include <QIODevice>
#include <QStringDecoder>

namespace AnsiText {

QByteArray encode(QStringView text)
{
    return text.toUtf8();
}

namespace {

// 0x80..0x9F differ from Latin-1; the five undefined codes map to themselves.
constexpr char16_t High1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The Windows-1252 byte of a character; 0 when the code page lacks it.
unsigned char windows1252Byte(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<unsigned char>(c);
    for (int i = 0; i < 32; ++i)
        if (High1252[i] == c)
            return static_cast<unsigned char>(0x80 + i);
    return 0;
}

} // namespace

QString decodeWindows1252(QByteArrayView bytes)
{
    QString out;
    out.resize(bytes.size());
    QChar *dst = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        dst[i] = (b >= 0x80 && b < 0xA0) ? QChar(High1252[b - 0x80]) : QChar(b);
    }
    return out;
}

QByteArray encodeWindows1252(QStringView text, bool *replaced)
{
    QByteArray out;
    out.reserve(text.size());
    bool any = false;
    for (const char32_t c : text.toUcs4()) {
        const unsigned char b = windows1252Byte(c);
        if (b == 0 && c != 0) {
            out += '?';
            any = true;
        } else {
            out += char(b);
        }
    }
    if (replaced)
        *replaced = any;
    return out;
}

QString decodeExternal(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (!decoder.hasError()) {
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        return text;
    }
    return decodeWindows1252(bytes);
}

QString decode(QByteArrayView bytes, Encoding encoding)
{
    return encoding == Encoding::Utf8 ? QString::fromUtf8(bytes) : decodeWindows1252(bytes);
}

void Utf8Check::feed(QByteArrayView bytes)
{
    if (m_bad)
        return;
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (m_needed > 0) {
            if (b < m_low || b > m_high) {
                m_bad = true;
                return;
            }
            --m_needed;
            m_low = 0x80;
            m_high = 0xBF;
            continue;
        }
        if (b < 0x80)
            continue;
        // The well-formed sequences of the Unicode standard (table 3-7): the
        // lead byte fixes how many follow and the range of the first of them.
        if (b >= 0xC2 && b <= 0xDF) {
            m_needed = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            m_needed = 2;
            if (b == 0xE0)
                m_low = 0xA0;
            else if (b == 0xED)
                m_high = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            m_needed = 3;
            if (b == 0xF0)
                m_low = 0x90;
            else if (b == 0xF4)
                m_high = 0x8F;
        } else {
            m_bad = true;
            return;
        }
    }
}

bool startsWithUtf8Bom(QByteArrayView bytes)
{
    return bytes.startsWith(QByteArrayView("\xEF\xBB\xBF", 3));
}

std::optional<FileText> readFileText(QIODevice &file)
{
    constexpr qint64 ChunkBytes = 64 * 1024;
    Utf8Check check;
    QByteArray chunk(ChunkBytes, Qt::Uninitialized);
    bool bom = false;
    qint64 total = 0;
    for (;;) {
        const qint64 n = file.read(chunk.data(), ChunkBytes);
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        if (total == 0)
            bom = startsWithUtf8Bom(QByteArrayView(chunk.constData(), n));
        check.feed(QByteArrayView(chunk.constData(), n));
        total += n;
    }
    FileText text;
    text.encoding = check.valid() ? Encoding::Utf8 : Encoding::Windows1252;
    text.size = total;
    text.start = text.encoding == Encoding::Utf8 && bom ? 3 : 0;
    if (!file.seek(text.start))
        return std::nullopt;
    return text;
}

} // namespace AnsiText
