#include "app/sources/ImportDocumentLimit.h"

#include "hbQDSupport/core/Settings.h"

namespace ImportDocumentLimit {

namespace {

qint64 megabytes()
{
    return qMin<qint64>(Settings::positiveWholeNumber(Settings::ImportDocumentSizeLimitMB), 1 << 20);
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
