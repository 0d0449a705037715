#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

// Copies, restores and compacts a contact database file while other programs
// of the system may hold it open. Nothing here copies the file's bytes: a
// byte copy of a live SQLite file (with its write-ahead log beside it) can
// be torn. Copies go through SQLite's online backup API from one read
// snapshot, compaction through VACUUM INTO a work file that is then put back
// through the backup API, so every reader sees the old or the new database
// whole. Each operation opens connections of its own; the caller closes its
// shared connection first when it wants the file to itself.
//
// Every operation throws HbqdError with the reason SQLite gave.
namespace db {

// Called between steps: pages done and pages in all (both 0 while the total
// is unknown, as during a compaction). The caller may let its event loop run.
using MaintenanceProgress = std::function<void(qint64 done, qint64 total)>;

// Copies the database at source to target as one consistent snapshot, even
// while another connection writes. The copy is written beside target under a
// temporary name and moved into place only when it is whole, so a target that
// exists stays until then. The copy is readable by its owner only.
void copyDatabaseFile(const QString &source, const QString &target,
                      const MaintenanceProgress &progress = {});

// Replaces the content of the database at target (which other connections may
// hold open) with the database at source, in one write transaction.
void copyDatabaseInto(const QString &source, const QString &target,
                      const MaintenanceProgress &progress = {});

// Writes a compacted copy of the database at source to workFile, which must
// not exist (VACUUM INTO refuses a file that is not empty).
void vacuumInto(const QString &source, const QString &workFile, const MaintenanceProgress &progress = {});

// Folds the write-ahead log into the database file, so the file shows its
// real size after a compaction.
void checkpointDatabase(const QString &path);

// What a file offered as a backup of the contact database is.
enum class BackupFileKind {
    ContactDatabase, // a database with a readable contact table
    NotADatabase,    // missing, unreadable, or not a database at all
    NoContactTable,  // a database without a readable contact table
};
// Looks without changing the file (opened read-only).
BackupFileKind inspectBackupFile(const QString &path);

// Restores the database at database from the backup at source. The current
// content is first set aside in a copy beside it; when the restored database
// cannot be copied in or does not read as a contact database afterwards, the
// set-aside copy is put back and the error is thrown. Nothing is lost either
// way: if even putting it back fails, the error names the copy that is kept.
void restoreDatabase(const QString &source, const QString &database, const MaintenanceProgress &progress = {});

// Compacts the database in place: a safety copy to safetyCopy (kept), a
// compacted copy in the work file "~tmp.mdb" beside the database, that copy
// put back into the database, the work file removed. The database is never
// deleted or renamed, so a failure at any step leaves it whole.
struct CompactionFailure {
    enum Step { None = 0, SafetyCopy = 1, ClearWorkFile = 2, Compaction = 3, PutBack = 5 };
    Step step = None;
    QString reason;
    bool failed() const { return step != None; }
};
// Which step failed and why; step None on success.
CompactionFailure compactDatabase(const QString &database, const QString &safetyCopy,
                                  const MaintenanceProgress &progress = {});
// The work file of a compaction.
QString compactionWorkFile(const QString &database);

// True when both paths name one file (links and "." / ".." resolved; a path
// that does not exist yet is resolved through its folder). Paths differing
// only in letter case are different files here.
bool isSameFile(const QString &first, const QString &second);

// The safety copy a compaction leaves beside the database: the database's
// path without the extension of its file name, "-", the time as
// "yyyy-MM-dd-hhmmss" and ".bak". Only the file name's extension goes, so a
// "." in a folder name or a file name without one keeps the copy beside the
// database.
QString MakeBackupFileName(const QString &databasePath, const QDateTime &now = QDateTime::currentDateTime());

} // namespace db
