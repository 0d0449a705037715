#pragma once

#include <QString>

// The user font every window takes when it loads (Setup > Font Name, Size):
// a chosen name and size become the user font of this run and are saved for
// the next. The size has an upper limit and no lower one.
namespace UserFontSetting {

inline constexpr double MaximumSize = 12;

// Takes the chosen font as the user font. A size above MaximumSize is reset
// to it, after an information box that says so. The size is saved as a
// number with "." whatever the locale ("10", "10.5").
void takeUserFont(const QString &name, double size);

} // namespace UserFontSetting
