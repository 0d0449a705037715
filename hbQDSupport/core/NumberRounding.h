#pragma once

#include <cmath>

// The old platform rounds halves to the even neighbour when it makes a whole
// number (12.5 -> 12, 13.5 -> 14); every conversion to a whole number goes
// through here so the rule holds everywhere.
inline double roundHalfEven(double value)
{
    const double r = std::round(value);
    if (std::fabs(value - std::trunc(value)) == 0.5)
        return 2.0 * std::round(value / 2.0);
    return r;
}
