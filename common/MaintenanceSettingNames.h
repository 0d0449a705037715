#pragma once

#include <QString>

// The names of the settings that the database maintenance and the first-run
// installation keep under the program's settings key, declared in one place.
namespace SettingNames {

// The full path of the last copy Backup made; Restore proposes it.
inline const QString LastBackup = QStringLiteral("LastBackup");
// "Y" once the sample messages are installed.
inline const QString RunOnce = QStringLiteral("runonce");

} // namespace SettingNames
