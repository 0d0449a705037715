#pragma once

#include <QtGlobal>
#include <sys/resource.h>

// The most memory this process has held so far, in bytes.
inline qint64 peakBytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_maxrss) * 1024;
}
