#include "editor/LockKeys.h"
#include "tests/editor/EditorFixture.h"

#include <QGuiApplication>
#include <QLabel>
#include <QTest>
#include <QtGui/qguiapplication_platform.h>

// After Qt's headers: Xlib's macros would clash with them.
#include <X11/XKBlib.h>
#include <X11/keysym.h>

namespace {

// Under an X server (the editor's tests run once more under Xvfb with the
// xcb platform) the NUM and CAPS panels follow the keyboard's locks, even
// when another program changes them.
TEST_F(EditorFixture, TheLockPanelsFollowTheKeyboardUnderX)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "only an X server tells the lock keys";
    Display *display = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->display();
    ASSERT_NE(display, nullptr);
    newFrame();
    QLabel *num = frame->panel(6);
    QLabel *caps = frame->panel(7);
    EXPECT_EQ(num->text(), QStringLiteral("NUM"));
    EXPECT_EQ(caps->text(), QStringLiteral("CAPS"));

    const unsigned capsMask = LockMask;
    const unsigned numMask = XkbKeysymToModifiers(display, XK_Num_Lock);
    ASSERT_NE(numMask, 0u);
    const auto lock = [display](unsigned mask, bool on) {
        XkbLockModifiers(display, XkbUseCoreKbd, mask, on ? mask : 0);
        XSync(display, False);
    };
    const auto shows = [](QLabel *panel, bool lit) {
        return QTest::qWaitFor([=] { return panel->isEnabled() == lit; }, 2000);
    };
    for (const bool on : {true, false}) {
        lock(capsMask, on);
        EXPECT_TRUE(shows(caps, on)) << "Caps Lock " << on;
        EXPECT_EQ(LockKeys::read()->capsLock, on);
        lock(numMask, on);
        EXPECT_TRUE(shows(num, on)) << "Num Lock " << on;
        EXPECT_EQ(LockKeys::read()->numLock, on);
    }
}

} // namespace
