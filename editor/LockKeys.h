#pragma once

#include <optional>

// Num Lock and Caps Lock as the keyboard's indicators show them. Only an X
// server (XWayland too) tells a program; under Wayland itself, or with no
// display, nothing is known.
namespace LockKeys {

struct State {
    bool numLock = false;
    bool capsLock = false;
};

// The indicators now; nothing where the platform cannot tell.
std::optional<State> read();

} // namespace LockKeys
