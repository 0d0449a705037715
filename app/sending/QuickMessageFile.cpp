#include "app/sending/QuickMessageFile.h"

#include "hbQDSupport/core/AppPaths.h"
#include "hbQDSupport/engine/MessageFileFormat.h"

#include <QFile>

namespace {

QString oneLine(const QString &value)
{
    QString line = value;
    line.remove(u'\r');
    line.remove(u'\n');
    return line.trimmed();
}

QString priorityNumber(const QString &priority)
{
    if (priority == QLatin1String("Low"))
        return QStringLiteral("5");
    if (priority == QLatin1String("Medium"))
        return QStringLiteral("3");
    if (priority == QLatin1String("High"))
        return QStringLiteral("1");
    return {};
}

bool isAscii(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() > 0x7F)
            return false;
    return true;
}

} // namespace

QByteArray QuickMessageFile::content() const
{
    using namespace MessageFileFormat;
    QString body = text;
    body.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    body.replace(u'\n', QLatin1String("\r\n"));

    // The quick send's own order: the sender's lines before the subject.
    QList<HeaderLine> lines;
    const auto add = [&lines](const QString &name, const QString &value) {
        const QString line = oneLine(value);
        if (!line.isEmpty())
            lines.append({name, line});
    };
    add(Friendly, from);
    add(ReplyTo, replyTo);
    lines.append({Subject, oneLine(subject)});
    add(Priority, priorityNumber(priority));
    bool ascii = isAscii(body);
    for (const HeaderLine &line : std::as_const(lines))
        ascii = ascii && isAscii(line.value);
    lines.prepend({ContentType, ascii ? PlainText : QStringLiteral("text/plain; charset=utf-8")});
    return compose(lines, body).toUtf8();
}

QString QuickMessageFile::path()
{
    return AppPaths::dataFolder() + QStringLiteral("/~quick.txt");
}

bool QuickMessageFile::write() const
{
    QFile::remove(path()); // a file that could not be removed is overwritten
    QFile file(path());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray bytes = content();
    return file.write(bytes) == bytes.size() && file.flush();
}
