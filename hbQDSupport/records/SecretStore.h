#pragma once

#include <QString>
#include <optional>

// Passwords the records hold, kept in the desktop's secret store (Secret
// Service through QtKeychain) under the record's key. Every call answers at
// once with "no store" where there is no desktop session. Nothing here logs a
// secret.
namespace SecretStore {

// Stores the secret of one column of one row; false when no store answered.
bool write(const QString &table, const QString &key, const QString &secret);
// The secret held for the row; nothing when no store answered or it holds none.
std::optional<QString> read(const QString &table, const QString &key);
// Forgets the row's secret (where a store answers).
void remove(const QString &table, const QString &key);

// A database file that has to hold a secret itself: the file, its journal
// files and its folder become readable by their owner only.
void protectDatabaseFile(const QString &path);

} // namespace SecretStore
