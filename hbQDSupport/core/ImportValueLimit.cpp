#include "hbQDSupport/core/ImportValueLimit.h"

#include "hbQDSupport/core/Settings.h"

namespace ImportValueLimit {

qint64 defaultBytes()
{
    return Settings::ImportValueSizeLimitKB.defaultValue().toLongLong() * 1024;
}

qint64 bytes()
{
    return qMin<qint64>(Settings::positiveWholeNumber(Settings::ImportValueSizeLimitKB), qint64(1) << 30) * 1024;
}

QString holdsTooLongText(const QString &where, qint64 limitBytes)
{
    return where + QStringLiteral(" Holds A Value Longer Than The Limit Of ") + QString::number(limitBytes / 1024)
           + QStringLiteral(" KB Set By ") + Settings::ImportValueSizeLimitKB.name() + u'.';
}

QString lineHoldsTooLongText(qint64 line, const QString &file, qint64 limitBytes)
{
    return holdsTooLongText(QStringLiteral("Line ") + QString::number(line) + QStringLiteral(" Of ") + file,
                            limitBytes);
}

} // namespace ImportValueLimit
