#include "common/core/ImportValueLimit.h"

#include "common/core/Settings.h"

namespace ImportValueLimit {

qint64 defaultBytes()
{
    return Settings::ImportValueSizeLimitKB.defaultValue().toLongLong() * 1024;
}

qint64 bytes()
{
    bool ok = false;
    const qint64 kilobytes = Settings::ImportValueSizeLimitKB.text().trimmed().toLongLong(&ok);
    if (!ok || kilobytes <= 0)
        return defaultBytes();
    return qMin<qint64>(kilobytes, qint64(1) << 30) * 1024;
}

QString holdsTooLongText(const QString &where, qint64 limitBytes)
{
    return where + QStringLiteral(" Holds A Value Longer Than The Limit Of ") + QString::number(limitBytes / 1024)
           + QStringLiteral(" KB Set By ") + Settings::ImportValueSizeLimitKB.name() + u'.';
}

} // namespace ImportValueLimit
