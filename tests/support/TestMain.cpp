#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Every test process gets private settings and data folders, so no test
// touches the user's files and tests never see each other's settings.
int main(int argc, char **argv)
{
    static QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toUtf8());
    qputenv("HBQD_HOME", (home.path() + QStringLiteral("/hbqd")).toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
