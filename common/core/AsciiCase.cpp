#include "common/core/AsciiCase.h"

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

} // namespace AsciiCase
