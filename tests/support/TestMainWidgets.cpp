#include "tests/support/DialogScript.h"
#include "tests/support/TestEnvironment.h"

#include <QApplication>
#include <gtest/gtest.h>

// The main of the tests that run real windows: a QApplication on the
// offscreen platform, and a dialog seam that fails any test showing a box
// it did not script instead of blocking on it.
int main(int argc, char **argv)
{
    useTemporaryHome();
    QApplication app(argc, argv);
    DialogScript::installUnexpectedBoxGuard();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
