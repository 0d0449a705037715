#pragma once

#include <QString>

// The programs' settings, kept the way the old platform kept its registry
// values: text values by name under a key such as
// "Software\dvoSoftware\Harborlyn Tessaline". The key's last two names give
// the settings file ($XDG_CONFIG_HOME/<organisation>/<application>.conf), so
// the three programs that use one key share one file.
//
// Value names match without regard to case. A missing key or value reads as
// empty text; a value reads back exactly as it was written, whatever its
// length or the characters in it, except that blank text is stored empty.

inline const QString HarborlynSettingsKey = QStringLiteral("Software\\dvoSoftware\\Harborlyn Tessaline");
inline const QString OtherProductSettingsKey = QStringLiteral("Software\\dvoSoftware\\Harborlyn 3.3");

QString ReadRegistryString(const QString &valueName, const QString &key);
bool WriteRegistryString(const QString &valueName, const QString &key, const QString &value);

namespace SettingsStore {
// The file that holds a key's values ("" for a key with fewer than two names).
QString fileForKey(const QString &key);
// Why the key's file cannot be read whole (it is not settings text, or it
// may not be read); empty when it reads, or does not exist. Values it holds
// then read as missing, so their defaults apply.
QString readProblem(const QString &key);
} // namespace SettingsStore
