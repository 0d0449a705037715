#include "hbQDSupport/mail/MailSettings.h"

#include "common/SettingsStore.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// A blank, unreadable or non-positive value means the default.
qint64 megabytes(const QString &name, qint64 defaultMB)
{
    bool ok = false;
    const qint64 value = ReadRegistryString(name, HarborlynSettingsKey).trimmed().toLongLong(&ok);
    return (ok && value > 0 ? qMin<qint64>(value, 1 << 20) : defaultMB) * 1024 * 1024;
}

} // namespace

namespace MailSettings {

bool clearTextLoginAllowed(const QString &host)
{
    QString value = ReadRegistryString(ClearTextLoginServersName, HarborlynSettingsKey);
    if (value.isEmpty())
        value = ClearTextLoginServersDefault;
    const QString wanted = host.trimmed();
    if (wanted.isEmpty())
        return false;
    static const QRegularExpression separators(QStringLiteral("[,;]"));
    const QStringList names = value.split(separators, Qt::SkipEmptyParts);
    for (const QString &name : names)
        if (name.trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

qint64 attachmentLimitBytes()
{
    return megabytes(AttachmentLimitName, AttachmentLimitDefaultMB);
}

qint64 messageFileLimitBytes()
{
    return megabytes(MessageFileLimitName, MessageFileLimitDefaultMB);
}

} // namespace MailSettings
