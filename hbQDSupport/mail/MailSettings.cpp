/*
 * Turns the mail settings into the values the transport asks for, reading each setting again on
 * every call.
 */
#include "hbQDSupport/mail/MailSettings.h"

#include "common/core/Settings.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// A blank, unreadable or non-positive value means the default.
qint64 megabytes(const SettingValue<QString> &setting)
{
    // The cap of 1,048,576 MB keeps the product within 2^40 bytes, so qint64 cannot overflow; for
    // example, 25 gives 26,214,400 bytes.
    return qMin<qint64>(Settings::positiveWholeNumber(setting), 1 << 20) * 1024 * 1024;
}

} // namespace

namespace MailSettings {

bool clearTextLoginAllowed(const QString &host)
{
    const QString value = Settings::ClearTextLoginServers.value();
    const QString wanted = host.trimmed();
    // A blank host never matches, even if the list has blank entries.
    if (wanted.isEmpty())
        return false;
    static const QRegularExpression separators(QStringLiteral("[,;]"));
    // Commas and semicolons both separate names, and empty entries are dropped, so "a.example;
    // B.example;" still matches "b.example".
    const QStringList names = value.split(separators, Qt::SkipEmptyParts);
    for (const QString &name : names)
        if (name.trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

qint64 attachmentLimitBytes()
{
    return megabytes(Settings::AttachmentSizeLimitMB);
}

qint64 messageFileLimitBytes()
{
    return megabytes(Settings::MessageFileSizeLimitMB);
}

} // namespace MailSettings
