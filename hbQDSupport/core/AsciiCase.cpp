#include "hbQDSupport/core/AsciiCase.h"

#include <cstring>

namespace AsciiCase {

// Folds to upper case: the keys looked up most (record IDs) are upper-case
// hex already and come back shared, without a copy.
QString fold(const QString &text)
{
    const QChar *begin = text.constData();
    const QChar *end = begin + text.size();
    const QChar *first = begin;
    while (first != end && !(first->unicode() >= u'a' && first->unicode() <= u'z'))
        ++first;
    if (first == end)
        return text;
    QString out = text;
    for (QChar *c = out.data() + (first - begin), *stop = out.data() + out.size(); c != stop; ++c) {
        const char16_t u = c->unicode();
        if (u >= u'a' && u <= u'z')
            *c = QChar(u - (u'a' - u'A'));
    }
    return out;
}

bool equal(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    // Texts equal as they stand are the common case: one block compare.
    if (std::memcmp(a.data(), b.data(), size_t(a.size()) * sizeof(QChar)) == 0)
        return true;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x == y)
            continue;
        if (x >= u'a' && x <= u'z')
            x -= u'a' - u'A';
        if (y >= u'a' && y <= u'z')
            y -= u'a' - u'A';
        if (x != y)
            return false;
    }
    return true;
}

// Texts equal once folded differ at most in bit 0x20 of their letters: the
// hash leaves that bit of every unit out, four units at a time.
size_t hash(QStringView text, size_t seed)
{
    constexpr quint64 caseBits = 0x0020002000200020ULL;
    constexpr quint64 mix = 0x9E3779B97F4A7C15ULL;
    quint64 h = seed ^ (quint64(text.size()) * mix);
    const auto *p = reinterpret_cast<const char *>(text.utf16());
    qsizetype left = text.size();
    for (; left >= 4; left -= 4, p += 8) {
        quint64 w;
        std::memcpy(&w, p, 8);
        h = (h ^ (w & ~caseBits)) * mix;
        h ^= h >> 29;
    }
    if (left > 0) {
        quint64 w = 0;
        std::memcpy(&w, p, size_t(left) * 2);
        h = (h ^ (w & ~caseBits)) * mix;
        h ^= h >> 29;
    }
    // Every bit of the text reaches the low bits, which pick a table's bucket.
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDULL;
    h ^= h >> 33;
    return size_t(h);
}

} // namespace AsciiCase
