#pragma once

#include <QDir>
#include <QTemporaryDir>

// Every test process gets a private home and private settings and data
// folders, so no test touches the user's files (the print system's per-user
// settings among them) and tests never see each other's settings.
inline void useTemporaryHome()
{
    static QTemporaryDir home;
    QDir(home.path()).mkpath(QStringLiteral("home"));
    qputenv("HOME", (home.path() + QStringLiteral("/home")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toUtf8());
    qputenv("HBQD_HOME", (home.path() + QStringLiteral("/hbqd")).toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}
