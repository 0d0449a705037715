#include "hbQDSupport/core/CaseFold.h"

#include <QChar>
#include <QHash>

namespace CaseFold {

namespace {

// The highest code point that has a case (Adlam ends below it).
constexpr char32_t LastCased = 0x1FFFF;

// Folded code point -> every non-ASCII code point folding to it. Made once:
// walking the code points with case costs about a millisecond.
const QMultiHash<char32_t, char32_t> &foldClasses()
{
    static const QMultiHash<char32_t, char32_t> classes = [] {
        QMultiHash<char32_t, char32_t> map;
        for (char32_t c = 0x80; c <= LastCased; ++c) {
            if (QChar::isSurrogate(c))
                continue;
            const char32_t f = foldCodePoint(c);
            if (f != c || QChar::toUpper(c) != c)
                map.insert(f, c);
        }
        return map;
    }();
    return classes;
}

} // namespace

char32_t foldCodePoint(char32_t c)
{
    if (c < 0x80)
        return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
    const char32_t f = QChar::toCaseFolded(c);
    return f < 0x80 ? c : f;
}

char32_t codePointAt(QStringView text, qsizetype at, qsizetype *units)
{
    const QChar c = text[at];
    if (c.isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate()) {
        if (units)
            *units = 2;
        return QChar::surrogateToUcs4(c, text[at + 1]);
    }
    if (units)
        *units = 1;
    return c.unicode();
}

bool isAscii(QStringView text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

QString fold(QStringView text)
{
    QString out;
    out.reserve(text.size());
    if (isAscii(text)) {
        for (QChar c : text)
            out += QChar(char16_t(foldCodePoint(c.unicode())));
        return out;
    }
    for (qsizetype at = 0, units = 0; at < text.size(); at += units) {
        const char32_t f = foldCodePoint(codePointAt(text, at, &units));
        if (QChar::requiresSurrogates(f)) {
            out += QChar(QChar::highSurrogate(f));
            out += QChar(QChar::lowSurrogate(f));
        } else {
            out += QChar(char16_t(f));
        }
    }
    return out;
}

bool equal(QStringView a, QStringView b)
{
    return a.size() == b.size() && fold(a) == fold(b);
}

bool startsWith(QStringView text, QStringView prefix)
{
    // Folding keeps every code point's length, so the prefix's length holds.
    return text.size() >= prefix.size() && fold(text.first(prefix.size())) == fold(prefix);
}

QList<char32_t> variantsOf(char32_t c)
{
    const char32_t f = foldCodePoint(c);
    QList<char32_t> variants = foldClasses().values(f);
    if (!variants.contains(c))
        variants << c;
    if (f != c && foldCodePoint(f) == f && !variants.contains(f))
        variants << f;
    std::sort(variants.begin(), variants.end());
    return variants;
}

} // namespace CaseFold
