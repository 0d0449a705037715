#include "app/sources/ImportDocumentLimit.h"

#include "common/core/Settings.h"

namespace ImportDocumentLimit {

namespace {

qint64 megabytes()
{
    bool ok = false;
    qint64 value = Settings::ImportDocumentSizeLimitMB.text().trimmed().toLongLong(&ok);
    if (!ok || value <= 0)
        value = Settings::ImportDocumentSizeLimitMB.defaultValue().toLongLong();
    return qMin<qint64>(value, 1 << 20);
}

QString refusal(const QString &fileName, const QString &why)
{
    return QStringLiteral("Cannot Load File ") + fileName + QStringLiteral(".  ") + why
           + QStringLiteral(" The Limit Of ") + QString::number(megabytes())
           + QStringLiteral(" MB Set By ImportDocumentSizeLimitMB.");
}

} // namespace

qint64 bytes()
{
    return megabytes() * 1024 * 1024;
}

QString tooLargeText(const QString &fileName)
{
    return refusal(fileName, QStringLiteral("It Is Larger Than"));
}

QString expandedTooLargeText(const QString &fileName)
{
    return refusal(fileName, QStringLiteral("Its Text With Its Entities Expanded Would Be Larger Than"));
}

} // namespace ImportDocumentLimit
