// The queue reader: a queue file of any bytes is counted and read to its end.
#include "fuzz/FuzzSupport.h"
#include "hbQDSupport/engine/qdmsgqueue.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::application();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    qdmsgqueue queue;
    queue.setMessageQueueFileName(fuzz::writeScratch(data, size));
    const qint32 counted = queue.Count();
    const qint32 skipped = queue.SkippedLines();
    if (!queue.OpenQueueRead())
        return 0;
    qint32 read = 0;
    while (queue.ReadMessage())
        ++read;
    queue.CloseQueue();
    // The count and the read must agree, and so must the skipped lines.
    if (read != counted || queue.SkippedLines() != skipped)
        __builtin_trap();
    return 0;
}
