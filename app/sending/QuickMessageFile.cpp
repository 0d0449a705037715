#include "app/sending/QuickMessageFile.h"

#include "common/core/AppPaths.h"

#include <QFile>

namespace {

const QByteArray CrLf = QByteArrayLiteral("\r\n");

QString oneLine(const QString &value)
{
    QString line = value;
    line.remove(u'\r');
    line.remove(u'\n');
    return line.trimmed();
}

QByteArray priorityLine(const QString &priority)
{
    if (priority == QLatin1String("Low"))
        return QByteArrayLiteral("X-Priority: 5");
    if (priority == QLatin1String("Medium"))
        return QByteArrayLiteral("X-Priority: 3");
    if (priority == QLatin1String("High"))
        return QByteArrayLiteral("X-Priority: 1");
    return {};
}

bool isAscii(const QByteArray &bytes)
{
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) > 0x7F)
            return false;
    return true;
}

} // namespace

QByteArray QuickMessageFile::content() const
{
    QString body = text;
    body.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    body.replace(u'\n', QLatin1String("\r\n"));

    QByteArray headers;
    const auto add = [&headers](const QByteArray &name, const QString &value) {
        const QString line = oneLine(value);
        if (!line.isEmpty())
            headers += name + ": " + line.toUtf8() + CrLf;
    };
    add("Friendly", from);
    add("Reply-To", replyTo);
    headers += "Subject: " + oneLine(subject).toUtf8() + CrLf;
    const QByteArray priorityText = priorityLine(priority);
    if (!priorityText.isEmpty())
        headers += priorityText + CrLf;
    const QByteArray bodyBytes = body.toUtf8();

    QByteArray file = QByteArrayLiteral("[HEADER]") + CrLf;
    file += isAscii(headers) && isAscii(bodyBytes) ? QByteArrayLiteral("Content-Type: text/plain;")
                                                   : QByteArrayLiteral("Content-Type: text/plain; charset=utf-8");
    file += CrLf + headers + QByteArrayLiteral("[/HEADER]") + CrLf + bodyBytes;
    return file;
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
