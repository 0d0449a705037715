/*
 * Splits a header line at its first colon and trims only spaces from each side of the name and the
 * value.
 */
#include "hbQDSupport/engine/qdMessageParm.h"

QString qdMessageParm::trimBlanks(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == u' ')
        ++first;
    while (last > first && text[last - 1] == u' ')
        --last;
    return text.mid(first, last - first);
}

bool qdMessageParm::splitLine(const QString &line, QString &name, QString &value)
{
    // Only the first colon splits: "Reply-To: x: y" gives the name "Reply-To" and the value "x:
    // y".
    const qsizetype colon = line.indexOf(u':');
    if (colon < 0)
        return false;
    name = trimBlanks(line.left(colon));
    value = trimBlanks(line.mid(colon + 1));
    return true;
}

bool qdMessageParm::Parse()
{
    if (splitLine(FullString, Name, Value))
        return true;
    Name.clear();
    Value.clear();
    return false;
}
