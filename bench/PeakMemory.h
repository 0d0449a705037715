#pragma once

#include <QFile>
#include <QtGlobal>
#include <sys/resource.h>

// The most memory this process has held so far, in bytes.
inline qint64 peakBytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_maxrss) * 1024;
}

// The same for a program a benchmark started: Linux carries the starting
// process's figure above into the program it starts, so a child reads its
// own from /proc (VmHWM, kept per program image).
inline qint64 peakBytesOfThisProgram()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return peakBytes();
    for (QByteArray line; !(line = status.readLine()).isEmpty();)
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
    return peakBytes();
}
