#include "hbQDSupport/db/JsonList.h"

namespace db {

QString jsonList(const QStringList &texts)
{
    qsizetype size = 2;
    for (const QString &text : texts)
        size += text.size() + 3;
    QString out;
    out.reserve(size);
    out += u'[';
    for (const QString &text : texts) {
        if (out.size() > 1)
            out += u',';
        out += u'"';
        qsizetype plain = 0; // characters from here on need no escape so far
        const QChar *chars = text.constData();
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t c = chars[i].unicode();
            if (c >= 0x20 && c != u'"' && c != u'\\')
                continue;
            out.append(chars + plain, i - plain);
            plain = i + 1;
            if (c == u'"' || c == u'\\') {
                out += u'\\';
                out += QChar(c);
            } else {
                out += QStringLiteral("\\u00");
                out += QChar(u"0123456789abcdef"[c >> 4]);
                out += QChar(u"0123456789abcdef"[c & 15]);
            }
        }
        out.append(chars + plain, text.size() - plain);
        out += u'"';
    }
    out += u']';
    return out;
}

} // namespace db
