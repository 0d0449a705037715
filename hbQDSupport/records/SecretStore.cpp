/*
 * Keeps each row's secret in the desktop secret store through QtKeychain, filed under one service
 * name with an entry named by table and key. Each public call builds its QtKeychain job on its own
 * stack and hands it to run, which waits on a local event loop until the job finishes, so callers
 * get a plain answer. protectDatabaseFile works on the file system alone and touches no store.
 */
#include "hbQDSupport/records/SecretStore.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <qt6keychain/keychain.h>

namespace {

const QString Service = QStringLiteral("Harborlyn Tessaline");

QString entryName(const QString &table, const QString &key)
{
    // Table "qdclients" and key "A1" give the entry "qdclients/A1", so rows of different tables
    // never share an entry.
    return table + u'/' + key;
}

// Runs a job to its end on a local event loop; true when the store did it.
bool run(QKeychain::Job &job, const QString &table, const QString &key)
{
    // A local event loop needs an application object; without one the job could never finish, so
    // the call answers as if no store were there.
    if (!QCoreApplication::instance())
        return false;
    // The job lives on the caller's stack, so it must not delete itself once finished.
    job.setAutoDelete(false);
    job.setKey(entryName(table, key));
    bool done = false;
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        done = true;
        loop.quit();
    });
    job.start();
    // The finished signal may already come inside start; quitting a loop that has not yet run
    // would be lost and exec would wait for ever, so exec runs only when it has not.
    if (!done)
        loop.exec();
    // Any error, a missing entry included, counts as failure, so read then gives nothing.
    return job.error() == QKeychain::NoError;
}

} // namespace

namespace SecretStore {

bool write(const QString &table, const QString &key, const QString &secret)
{
    QKeychain::WritePasswordJob job(Service);
    job.setTextData(secret);
    return run(job, table, key);
}

std::optional<QString> read(const QString &table, const QString &key)
{
    QKeychain::ReadPasswordJob job(Service);
    if (!run(job, table, key))
        return std::nullopt;
    return job.textData();
}

void remove(const QString &table, const QString &key)
{
    QKeychain::DeletePasswordJob job(Service);
    run(job, table, key);
}

void protectDatabaseFile(const QString &path)
{
    const auto ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
    // The empty suffix stands for the database file itself; only files present now are changed.
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
        if (QFile::exists(path + suffix))
            QFile::setPermissions(path + suffix, ownerOnly);
    // The folder keeps ExeOwner because the owner must be able to pass through it to reach the
    // file.
    QFile::setPermissions(QFileInfo(path).absolutePath(), ownerOnly | QFile::ExeOwner);
}

} // namespace SecretStore
