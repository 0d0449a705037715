#include "editor/LockKeys.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

// After Qt's headers: Xlib's macros (None, Bool, Status) would clash with them.
#include <X11/XKBlib.h>

namespace LockKeys {

namespace {

// Whether the named indicator is lit; nothing when the server has no such indicator.
std::optional<bool> indicator(Display *display, const char *name)
{
    const Atom atom = XInternAtom(display, name, True);
    if (atom == 0)
        return std::nullopt;
    int lit = 0;
    if (!XkbGetNamedIndicator(display, atom, nullptr, &lit, nullptr, nullptr))
        return std::nullopt;
    return lit != 0;
}

} // namespace

std::optional<State> read()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display *display = x11 ? x11->display() : nullptr;
    if (!display)
        return std::nullopt;
    const std::optional<bool> num = indicator(display, "Num Lock");
    const std::optional<bool> caps = indicator(display, "Caps Lock");
    if (!num || !caps)
        return std::nullopt;
    return State{*num, *caps};
}

} // namespace LockKeys
