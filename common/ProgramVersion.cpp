#include "common/ProgramVersion.h"

namespace ProgramVersion {

QString productName()
{
    return QStringLiteral(HBQD_PRODUCT_NAME);
}

int majorVersion()
{
    return HBQD_VERSION_MAJOR;
}

int minorVersion()
{
    return HBQD_VERSION_MINOR;
}

int revision()
{
    return HBQD_VERSION_REVISION;
}

QString legalCopyright()
{
    return QStringLiteral("Copyright (c) dvoSoftware. All rights reserved.");
}

QString applicationTitle()
{
    return QStringLiteral("%1 v%2.%3").arg(productName()).arg(majorVersion()).arg(minorVersion());
}

} // namespace ProgramVersion
