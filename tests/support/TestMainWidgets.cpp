#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The test main for folders whose tests drive real widgets (offscreen):
// private settings and data folders as in TestMain.cpp, and a QApplication.
int main(int argc, char **argv)
{
    static QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toUtf8());
    qputenv("HBQD_HOME", (home.path() + QStringLiteral("/hbqd")).toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
