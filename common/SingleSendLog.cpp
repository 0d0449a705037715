#include "common/SingleSendLog.h"

#include "common/GeneralModule.h"
#include "hbQDSupport/core/Settings.h"

#include <QFile>
#include <QFileInfo>

namespace SingleSendLog {

QString line(const QString &email, const QString &messageFile, const QDateTime &sent)
{
    // The log counts whole seconds: a send within the first second of a day is at midnight.
    const QTime time = sent.time();
    const bool midnight = time.hour() == 0 && time.minute() == 0 && time.second() == 0;
    const QString format = midnight ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("yyyy-MM-dd HH:mm:ss");
    return u'"' + email + QStringLiteral("\",\"") + messageFile + QStringLiteral("\",#") + sent.toString(format)
           + QStringLiteral("#\r\n");
}

QString path()
{
    const QString stored = Settings::SingleSendLog.text();
    if (!stored.trimmed().isEmpty())
        return stored;
    const QString defaultPath = GetFolderPart(Settings::Data.value()) + QStringLiteral("/singlesend.log");
    Settings::SingleSendLog.setValue(defaultPath);
    return defaultPath;
}

bool append(const QString &email, const QString &messageFile, const QDateTime &sent)
{
    const QString file = path();
    // A path that names a folder, a pipe or a device is not a log: writing
    // to a pipe nobody reads would hang the window that sends.
    const QFileInfo info(file);
    if (info.exists() && !info.isFile())
        return false;
    QFile log(file);
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const QByteArray bytes = line(email, messageFile, sent).toUtf8();
    return log.write(bytes) == bytes.size() && log.flush();
}

} // namespace SingleSendLog
