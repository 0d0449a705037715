#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

// What every fuzz target shares: one application object for the process
// (settings and the event loop need it), settings and data pointed at a
// private folder, and a scratch file for inputs that must come from disk.
namespace fuzz {

inline QCoreApplication &application()
{
    static QTemporaryDir home;
    static int argc = 1;
    static char name[] = "hbqd-fuzz";
    static char *argv[] = {name, nullptr};
    static bool environment = [] {
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
        qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
        qputenv("HBQD_HOME", home.filePath(QStringLiteral("home")).toUtf8());
        return true;
    }();
    (void)environment;
    static QCoreApplication app(argc, argv);
    return app;
}

inline QString scratchPath()
{
    // In memory where the system offers it: every input is written once.
    static QTemporaryDir dir(QFile::exists(QStringLiteral("/dev/shm")) ? QStringLiteral("/dev/shm/hbqd-fuzz-XXXXXX")
                                                                        : QString());
    return dir.filePath(QStringLiteral("input"));
}

inline QString writeScratch(const uint8_t *data, size_t size)
{
    const QString path = scratchPath();
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    return path;
}

inline QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

} // namespace fuzz
