#pragma once

#include <QTemporaryDir>

// Every test process gets private settings and data folders, so no test
// touches the user's files and tests never see each other's settings.
inline void useTemporaryHome()
{
    static QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toUtf8());
    qputenv("HBQD_HOME", (home.path() + QStringLiteral("/hbqd")).toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}
