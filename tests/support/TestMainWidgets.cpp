#include "TestEnvironment.h"

#include <QApplication>
#include <gtest/gtest.h>

// The main of the tests that run real widgets: a QApplication on the
// offscreen platform.
int main(int argc, char **argv)
{
    useTemporaryHome();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
