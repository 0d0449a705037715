#include "hbQDSupport/core/DroppedAddresses.h"

#include "hbQDSupport/core/AnsiText.h"

namespace DroppedAddresses {
namespace {

bool isAddressChar(char c)
{
    return (c >= '0' && c <= '9') || (c >= '@' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' || c == '.'
        || c == '_';
}

} // namespace

QString senderAddress(const QString &dropped)
{
    // Programs here hand over text with LF line ends; a CR LF text reads the same.
    QString text = dropped;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const qsizetype blankLine = text.indexOf(QStringLiteral("\n\n"));
    if (blankLine < 0)
        return QString();
    const QString header = text.left(blankLine);
    const qsizetype from = header.indexOf(QStringLiteral("From:"), 0, Qt::CaseInsensitive);
    if (from < 0)
        return QString();
    const qsizetype lineEnd = header.indexOf(QLatin1Char('\n'), from);
    if (lineEnd < 0)
        return QString();
    const qsizetype valueStart = from + 5;
    const QString value = header.mid(valueStart, lineEnd - valueStart);
    QString address = value;
    const qsizetype close = value.indexOf(QLatin1Char('>'));
    if (close > 0) {
        const qsizetype open = value.indexOf(QLatin1Char('<'));
        if (open > close)
            return QString();
        address = value.mid(open + 1, close - open - 1); // open is -1 without "<"
    }
    address = address.trimmed();
    return address.contains(QLatin1Char('@')) ? address : QString();
}

QStringList scanAddresses(const QString &text)
{
    const QByteArray bytes = AnsiText::encode(text);
    const qsizetype length = bytes.size();
    QStringList found;
    for (qsizetype i = 0; i < length; ++i) {
        if (bytes[i] != '@')
            continue;
        qsizetype start = i;
        while (start > 0 && isAddressChar(bytes[start - 1]))
            --start;
        qsizetype end = i;
        while (end + 1 < length && isAddressChar(bytes[end + 1]))
            ++end;
        found.append(QString::fromLatin1(bytes.mid(start, end - start + 1)));
        i = end + 1; // the loop's step moves on to two bytes after the address
    }
    return found;
}

QStringList extractAddresses(const QString &text)
{
    const QString sender = senderAddress(text);
    if (!sender.isEmpty())
        return {sender};
    return scanAddresses(text);
}

} // namespace DroppedAddresses
